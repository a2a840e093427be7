#pragma once
// Test doubles of the instrument layer's sinks: every call a test does not care about is
// answered and otherwise ignored. Tests derive from them and record what they check.
#include <memory>
#include <optional>

#include "instrument/LadowanieProgramu.h"
#include "instrument/LinkPort.h"
#include "instrument/OdczytMeteo.h"
#include "instrument/OdczytSygnaluPomiarowego.h"
#include "instrument/ReadingSession.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/UCheckCom.h"
#include "instrument/UOdczyt.h"
#include "instrument/UOdczytB.h"
#include "app/dialogs/Unit_Komunikaty.h"

namespace testsupport {

class LinkSinkDouble : public instrument::LinkSink {
public:
    void SetCommandReadyColour(uint32_t) override {}
    void SetStatusText(const QString&) override {}
    void ShowMessage(const QString&) override {}
};

class LoadProgramSinkDouble : public instrument::LoadProgramSink {
public:
    void AddMessageLine(const QString&) override {}
    void ShowErrorBox(const QString&) override {}
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void ShowCommandError() override {}
    bool ServicePageShown() override { return false; }
    bool SerialPortOpen() override { return false; }
    void Reconnect(uint8_t) override {}
    void RememberBaudRates(uint8_t, uint8_t) override {}
    void ReportLoadEnd(bool, const QString&) override {}
};

class BiosTextSinkDouble : public instrument::BiosTextSink {
public:
    void ClearList(instrument::LinkList) override {}
    void AddListLine(instrument::LinkList, const QString&) override {}
};

class MeteoThreadSinkDouble : public instrument::MeteoThreadSink {
public:
    void ShowServiceChannel(int, int32_t) override {}
    void ShowServiceRawValues(const instrument::MeteoWords&) override {}
    void MeteoThreadEnded(uint64_t) override {}
};

class SignalSourceDouble : public ISignalSource {
public:
    void BeginMonitoring() override {}
    bool FollowsReadiness() const override { return false; }
};

class SerialFrameSinkDouble : public instrument::SerialFrameSink {
public:
    bool ServicePageShown() override { return false; }
    bool ServiceTraceOn() override { return false; }
    bool ZeemanTestOn() override { return false; }
    bool CalibrationFormOpen() override { return false; }
    bool AlignmentViewOn() override { return false; }
    int ListCount(instrument::LinkList) override { return 0; }
    void AddListLine(instrument::LinkList, const QString&) override {}
    void DeleteOldestLines(instrument::LinkList, int) override {}
    void ShowFlagBits() override {}
    void BlinkMeteoLabels() override {}
    void SetStatusText(const QString&) override {}
    void Beep() override {}
    void EnableAlignment() override {}
    void ShowCalibrationOffsets(int32_t, int32_t) override {}
    void DrawAlignmentTarget(int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) override {}
    void ShowXyValues(int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) override {}
    int32_t* FftSampleBuffer() override { return nullptr; }
    void SetFftGauge(int32_t) override {}
    void FftTransferComplete() override {}
};

class CheckComSinkDouble : public instrument::CheckComSink {
public:
    void UpdateProgress(int32_t) override {}
    void SearchEnded(instrument::CheckComOutcome, uint8_t) override {}
};

// The port search's thread owner for a dialog under test: one search at a time, kept until its
// dialog goes.
class PortSearchThreadsDouble : public instrument::PortSearchThreads {
public:
    PortSearchThreadsDouble()
        : session_(ownSession_), events_(ownEvents_), link_(ownLink_), linkPort_(ownLinkPort_) {}
    // The searches tell this session's reading to stop (the parser under test reads it), wait
    // on these events (the parser under test sets them), set this link state's reply and try
    // the ports on this link's serial port.
    PortSearchThreadsDouble(instrument::ReadingSession& session, instrument::LinkEvents& events,
                            instrument::HeadLinkState& link, instrument::LinkPort& linkPort)
        : session_(session), events_(events), link_(link), linkPort_(linkPort) {}
    // A search still under way ends before the session and the events it uses go.
    ~PortSearchThreadsDouble() override { search.reset(); }
    bool StartPortSearch(instrument::CheckComSink& owner, instrument::LoaderSpeeds speeds,
                         instrument::CheckComTimings timings) override {
        search.reset();
        search = std::make_unique<instrument::TCheckCom>(owner, session_, events_, link_, linkPort_, speeds, timings);
        owner_ = &owner;
        ++starts;
        search->Resume();
        return true;
    }
    void AskPortSearchToEnd(instrument::CheckComSink& owner) override {
        if (search && owner_ == &owner) search->Terminate();
    }
    void EndPortSearch(instrument::CheckComSink& owner) override {
        if (owner_ == &owner) search.reset();
    }
    std::unique_ptr<instrument::TCheckCom> search;
    int starts = 0;

private:
    instrument::CheckComSink* owner_ = nullptr;
    instrument::ReadingSession ownSession_;
    instrument::ReadingSession& session_;
    instrument::LinkEvents ownEvents_;
    instrument::LinkEvents& events_;
    instrument::HeadLinkState ownLink_;
    instrument::HeadLinkState& link_;
    instrument::LinkPort ownLinkPort_;
    instrument::LinkPort& linkPort_;
};

class ReadingLinkDouble : public instrument::ReadingLink {
public:
    // The link the thread reads: the card's unless a test chooses the serial link.
    bool serial = false;
    bool SerialLink() override { return serial; }
    std::optional<uint8_t> ReadDataByte() override { return std::nullopt; }
    void SetHeadStatus(uint8_t, uint8_t) override {}
    uint8_t SerialSignalLevel() override { return 0; }
    bool TakeRemoteEvent() override { return false; }
    void ResetHeadFlags() override {}
};

class ReadingSinkDouble : public instrument::ReadingSink {
public:
    void PrepareSerialReading() override {}
    void ProcessSample(int32_t) override {}
    void DrainFifo() override {}
    void ShowStatus(uint8_t) override {}
    void ReadingEnded(uint64_t) override {}
};

class KomunikatySinkDouble : public IKomunikatySink {
public:
    instrument::ReadingSession session;
    instrument::ReadingSession& Session() override { return session; }
    instrument::HeadLinkState link;
    instrument::HeadLinkState& LinkState() override { return link; }
    // The link to the head the window's calls go through: none chosen unless a test chooses one.
    mutable instrument::LinkPort headPort;
    instrument::LinkPort& HeadPort() const override { return headPort; }
    void AddRecordingErrorRow() override {}
    void ShowWaitingForLaser() override {}
    bool ReopenFailedLink() override { return true; }
    void EnterServicePanel() override {}
    void SetMainWindowEnabled(bool) override {}
    void ShowTypeGaugeLevel(int) override {}
    void SetStatusText(const QString&) override {}
    void ShowErrorMessage(const QString&) override {}
    void AppendServiceLog(const QString&) override {}
    int MainPage() const override { return 0; }
    void ShowMainPage(int) override {}
    QString CommandLineParameter() const override { return {}; }
    void OpenCommandLineFile(int, const QString&) override {}
};

// A link status sink whose head and window calls all do nothing: no mode, no monitor, no thread.
class QuietKomunikatySink : public KomunikatySinkDouble {
public:
    uint8_t MeasurementMode() const override { return 10; }
    bool ResolutionOffered() const override { return false; }
    void StartSignalMonitor() override {}
    void CreateReadingThread(uint64_t) override {}
    void RestartCounting() override {}
    void RestartMeasurementPage(uint8_t) override {}
    void ReturnToMainMenu(uint8_t) override {}
    void SetLinkWatchdogEnabled(bool) override {}
};

}  // namespace testsupport
