// The window's side of the mode host and of the link status window: the reading and
// environment threads, the link watchdog, the setup picture, and what "&Pomiar" and
// "&Główne Menu" do on each page after a stop.
#include <QProgressBar>

#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/runs/StraightnessRun.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/Unit_glowny_runs.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_service.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/dialogs/rejstracja.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/shell/Unit_glowny_types.h"
#include "foundations/SharedGlobals.h"
#include "instrument/UOdczytSample.h"

// Forwards each ModeHostCalls call to the part of the window that owns it. The adapter holds
// nothing but a reference to the window, so every call reads the window's state at the time it is
// made.
class TMainForm::Parts::ModeHostCallsAdapter final : public ModeHostCalls {
public:
    explicit ModeHostCallsAdapter(TMainForm& f) : f_(f) {}

    void CreateReadingThread(uint64_t generation) override { f_.Reading().StartThread(generation); }
    void RestartMeteoReading() override { f_.Reading().RestartMeteo(); }
    void SetLinkWatchdogEnabled(bool on) override { f_.Link().SetWatchdogEnabled(on); }
    void ShowSetupPicture() override { f_.TypePages().ShowSetupPicture(); }
    // The signal source is made anew at each call from the threads' events, the link state and the
    // link's head port, then handed with the sink to the threads' monitor.
    void StartSignalMonitor(ISignalMonitorSink& sink) override {
        f_.Threads().StartSignalMonitor(MakeLinkSignalSource(f_.Threads().Events(), f_.Threads().LinkState(),
                                                                             f_.Link().HeadPort()), sink);
    }

private:
    TMainForm& f_;
};

// Turns the link status window's requests into the window's own steps. The uint8_t mode picks what
// a stop, or a return to the menu, does on that page.
class TMainForm::Parts::LinkStatusCallsAdapter final : public LinkStatusCalls {
public:
    explicit LinkStatusCallsAdapter(TMainForm& f) : f_(f) {}

    // Mode 0 re-enables the controls and redraws the positioning background, and modes 2 and 3 end
    // the run. Mode 5 ends the FFT acquisition. Any other mode, 1 and 4 among them, does nothing
    // here.
    void RestartMeasurementPage(uint8_t mode) override {
        switch (mode) {
        case 0:
            f_.Runs().EnableControlsAfterMeasurement();
            f_.TypePages().ShowPositioningBackground();
            break;
        case 2:
        case 3: f_.Runs().EndMeasurementRun(); break;
        case 5: f_.FftAnalysis().EndAcquisition(); break;
        default: break;
        }
    }
    void ReturnToMainMenu(uint8_t mode) override {
        switch (mode) {
        case 0:
        case 2:
        case 3:
        case 4: f_.StraightnessControl().ExitMeasurementMode(); break;
        case 5:
            // The acquisition is ended before the FFT menu click, so the menu is entered with no
            // acquisition running.
            f_.FftAnalysis().EndAcquisition();
            f_.FftAnalysis().FFTGMenuClick();
            break;
        default: break;
        }
    }
    // Without a recording window the error row is dropped.
    void AddRecordingErrorRow() override {
        if (f_.parts_->FRejestracja) f_.parts_->FRejestracja->AddErrorRow();
    }
    void EnterServicePanel() override { f_.ServicePanel().EnterServicePanel(); }
    void SetLinkWatchdogEnabled(bool on) override { f_.Link().SetWatchdogEnabled(on); }
    bool ReopenFailedLink() override { return f_.Link().ReopenFailedLink(); }
    void ShowTypeGaugeLevel(int level) override {
        // The gauge is picked by its object name. An empty name for the mode matches no gauge, and
        // null entries in the list are skipped.
        const QString name = instrument::SignalGaugeForMode(f_.Document().MeasurementMode);
        for (QProgressBar* g : f_.SignalGauges())
            if (g && !name.isEmpty() && g->objectName() == name) f_.ModeHost().ShowSignalLevel(g, level);
    }
    QString CommandLineParameter() const override { return f_.Document().CommandLineFile; }
    void OpenCommandLineFile(int mode, const QString& path) override { f_.Files().OpenCommandLineFile(mode, path); }

private:
    TMainForm& f_;
};

// Made on the first request and kept in parts_, so each later call returns the same adapter.
ModeHostCalls& TMainForm::AsModeHostCalls() {
    if (!parts_->modeHostCalls) parts_->modeHostCalls = std::make_shared<Parts::ModeHostCallsAdapter>(*this);
    return *parts_->modeHostCalls;
}

LinkStatusCalls& TMainForm::AsLinkStatusCalls() {
    if (!parts_->linkStatusCalls) parts_->linkStatusCalls = std::make_shared<Parts::LinkStatusCallsAdapter>(*this);
    return *parts_->linkStatusCalls;
}
