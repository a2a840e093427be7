#pragma once
// Shared set-up of the link tests: a link, its state and events of the test's own, and a parser
// sink that records what the window would show.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <vector>

#include "instrument/KalibracjaFile.h"
#include "instrument/LinkEvents.h"
#include "instrument/LinkPort.h"
#include "instrument/MemoryFifo.h"
#include "instrument/OdczytMeteo.h"
#include "instrument/ReadingSession.h"
#include "instrument/SerialFrameParser.h"
#include "platform/Sync.h"
#include "support/InstrumentSinkDoubles.h"

class RecordingSink : public testsupport::SerialFrameSinkDouble {
public:
    bool servicePage = false, trace = false, zeeman = false, calibrationOpen = false, alignmentOn = false;
    std::map<instrument::LinkList, QStringList> lists;
    QStringList status;
    int flagShows = 0, meteoBlinks = 0, beeps = 0, alignmentEnabled = 0, fftDone = 0;
    std::vector<std::array<int32_t, 6>> targets, xyShown;
    std::vector<std::pair<int32_t, int32_t>> calibration;
    std::vector<int32_t> fftSamples = std::vector<int32_t>(kFftSampleCount, 0);
    bool withFftBuffer = true;
    int32_t lastGauge = -1;

    bool ServicePageShown() override { return servicePage; }
    bool ServiceTraceOn() override { return trace; }
    bool ZeemanTestOn() override { return zeeman; }
    bool CalibrationFormOpen() override { return calibrationOpen; }
    bool AlignmentViewOn() override { return alignmentOn; }
    int ListCount(instrument::LinkList l) override { return lists[l].size(); }
    void AddListLine(instrument::LinkList l, const QString& s) override { lists[l].append(s); }
    void DeleteOldestLines(instrument::LinkList l, int n) override { lists[l].erase(lists[l].begin(), lists[l].begin() + n); }
    void ShowFlagBits() override { ++flagShows; }
    void BlinkMeteoLabels() override { ++meteoBlinks; }
    void SetStatusText(const QString& t) override { status.append(t); }
    void Beep() override { ++beeps; }
    void EnableAlignment() override { ++alignmentEnabled; }
    void ShowCalibrationOffsets(int32_t x, int32_t y) override { calibration.push_back({x, y}); }
    void DrawAlignmentTarget(int32_t a, int32_t b, int32_t c, int32_t d, uint8_t e, uint8_t f) override {
        targets.push_back({a, b, c, d, e, f});
    }
    void ShowXyValues(int32_t a, int32_t b, int32_t c, int32_t d, uint8_t e, uint8_t f) override {
        xyShown.push_back({a, b, c, d, e, f});
    }
    int32_t* FftSampleBuffer() override { return withFftBuffer ? fftSamples.data() : nullptr; }
    void SetFftGauge(int32_t c) override { lastGauge = c; }
    void FftTransferComplete() override { ++fftDone; }
};

class LinkGlobalsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A reading thread runs: bytes go to the frame state machine.
        session.ReadingStopped = false;
        session.SignalMonitorStopped = false;
    }

    // The link state and the last environment words back to their start values (between cases).
    void ResetLinkAndMeteo() {
        link.Reset();
        link.StoreMeteoRaw({});
    }

    // The events the parser under test sets, as the link's thread owner would hand them.
    instrument::LinkEvents events;
    platform::ManualResetEvent& sample = events.SampleEvent;
    platform::ManualResetEvent& meteo = events.MeteoDataEvent;
    platform::ManualResetEvent& comCheck = events.ComCheckEvent;
    platform::ManualResetEvent& programLoad = events.ProgramLoadEvent;
    // The reading's state that the parser, the loader and the port search are handed.
    instrument::ReadingSession session;
    // The head's calibration the parsers under test read their detector offsets from.
    TCalibrationData calibration;
    // What the link heard and where the parser stands, as the link's owner would hand it (and
    // the link a test chooses over it reads).
    instrument::HeadLinkState link;
    // The link to the head that the parts under test are handed: none chosen until a test
    // chooses one (over `link`).
    instrument::LinkPort linkPort;
};

inline std::vector<uint32_t> drain(TMemoryFifo& f) {
    std::vector<uint32_t> out;
    while (!f.Empty()) out.push_back(f.Get());
    return out;
}
