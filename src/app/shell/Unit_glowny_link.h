#pragma once
// The main window's sinks of the link layer and the frame parser (private to the window).
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/pages/LiveReadoutPage.h"
#include "app/pages/ServicePage.h"
#include "app/shell/Unit_glowny.h"
#include "app/pages/VibrationPage.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/MemoryFifo.h"
#include "instrument/SerialFrameParser.h"
#include "platform/CardPorts.h"

// What the command layer shows: the busy message and the status texts.
class TMainForm::MainLinkSink : public instrument::LinkSink {
public:
    explicit MainLinkSink(TMainForm& f) : f_(f) {}
    void SetCommandReadyColour(uint32_t colour) override { f_.Service().SetCommandReadyColour(colour); }
    void StopLinkWatchdog() override { f_.SetLinkWatchdogEnabled(false); }
    void SetStatusText(const QString& text) override { f_.SetLinkStatusText(text); }
    void ShowMessage(const QString& text) override { ::ShowMessage(text); }

private:
    TMainForm& f_;
};

// What the serial frame parser asks and shows.
class TMainForm::MainFrameSink : public instrument::SerialFrameSink {
public:
    explicit MainFrameSink(TMainForm& f) : f_(f) {}
    bool ServicePageShown() override { return f_.ShownPage() == MainPage::Serwis; }
    bool ServiceTraceOn() override { return f_.Service().TraceOn(); }
    bool ZeemanTestOn() override { return f_.Service().ZeemanTestOn(); }
    void ShowFlagBits() override { f_.Service().ShowFlagBits(); }
    void BlinkMeteoLabels() override { f_.Service().BlinkMeteoLabels(); }
    void ShowCalibrationOffsets(int32_t x, int32_t y) override { f_.ShowCalibrationOffsets(x, y); }
    void ShowXyValues(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        f_.Service().ShowXyValues(ax, ay, dx, dy, px, py);
    }
    bool CalibrationFormOpen() override { return ::CalibrationFormOpen; }
    bool AlignmentViewOn() override { return f_.Readout().AlignmentChecked(); }
    int ListCount(instrument::LinkList list) override { return f_.Service().ListCount(list); }
    void AddListLine(instrument::LinkList list, const QString& line) override {
        f_.Service().AddListLine(list, line);
    }
    void DeleteOldestLines(instrument::LinkList list, int n) override { f_.Service().DeleteOldestLines(list, n); }
    void SetStatusText(const QString& text) override { f_.SetLinkStatusText(text); }
    void Beep() override { QApplication::beep(); }
    void EnableAlignment() override {
        f_.Readout().EnableAlignment();
        f_.Service().TickSystemXY();
    }
    void DrawAlignmentTarget(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        f_.DrawAlignmentTarget(ax, ay, dx, dy, px, py);
    }
    int32_t* FftSampleBuffer() override { return f_.FftAnalysis().FftTransferBuffer(); }
    void SetFftGauge(int32_t count) override { f_.FftAnalysis().FftTransferProgress(count); }
    void FftTransferComplete() override { f_.FftAnalysis().FftTransferEnded(); }

private:
    TMainForm& f_;
};

