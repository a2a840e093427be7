// What the recording window reads of the main window: the live readout, the environment
// labels, the value collection and the document's saved flags.
#include <QLabel>

#include "app/pages/EnvironmentPanel.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/dialogs/rejstracja.h"

// Answers the recording window's reads through the main window's parts. One instance is made
// lazily by AsRecordingSource.
class TMainForm::Parts::RecordingSourceAdapter final : public RecordingSource {
public:
    explicit RecordingSourceAdapter(TMainForm& f) : f_(f) {}
    double ShownValue() const override { return f_.Readout().ReadingValue(); }
    int ShownDecimals() const override { return f_.Readout().ReadingPrecision(); }
    RecordingEnvironment EnvironmentTexts() const override {
        return f_.Environment().ShownReadings();
    }
    TVelValue& Samples() override { return f_.Document().VelocitySamples; }
    SavedData& Saved() override { return f_.Saved(); }
    instrument::ReadingSession& Session() override { return f_.Threads().Session(); }
    // Registers the open recording window in the window's parts.
    void RecordingWindowOpened(TFRejestracja& window) override { f_.parts_->FRejestracja = &window; }
    // Clears the pointer only when it still names the closing window, so a newer registered window
    // stays.
    void RecordingWindowClosed(TFRejestracja& window) override {
        if (f_.parts_->FRejestracja == &window) f_.parts_->FRejestracja = nullptr;
    }

private:
    TMainForm& f_;
};

// Made once and then kept in parts_ for later calls.
RecordingSource& TMainForm::AsRecordingSource() {
    if (!parts_->recordingSource) parts_->recordingSource = std::make_shared<Parts::RecordingSourceAdapter>(*this);
    return *parts_->recordingSource;
}
