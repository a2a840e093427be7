/*
 * Adapts the main window to the mode sequences, the signal monitor and the link status window.
 * MainFormModeHost forwards shared thread state to the window's LinkThreads and document fields by
 * reference. It hands page views out directly and sends thread and timer work through
 * ModeHostCalls. MainFormKomunikatySink answers the link status window: some requests go through
 * the host, and mode-specific steps go to LinkStatusCalls after its own common steps.
 * ShowSignalGauge keeps a progress bar in range and colours it by its percentage.
 */
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PositioningPageRequests.h"

#include "app/pages/AngularPageRequests.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_link.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/SharedGlobals.h"
#include "instrument/MemoryFifo.h"
#include "instrument/RawConversion.h"
#include "instrument/SerialFrameParser.h"
#include "foundations/MeasurementModes.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QColor>
#include <QPalette>
#include <QProgressBar>
#include <algorithm>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QScrollBar>
#include <QStackedWidget>

MainFormModeHost::MainFormModeHost(TMainForm& form, ModeHostCalls& calls) : f_(form), calls_(calls) {}

// Each accessor asks the window anew on every call; nothing is cached in the host.
instrument::ReadingSession& MainFormModeHost::Session() { return f_.Threads().Session(); }
instrument::LinkEvents& MainFormModeHost::ThreadEvents() { return f_.Threads().Events(); }
instrument::HeadLinkState& MainFormModeHost::LinkState() { return f_.Threads().LinkState(); }
instrument::LinkPort& MainFormModeHost::HeadPort() const { return f_.Link().HeadPort(); }
const SettingValues& MainFormModeHost::Values() { return f_.Settings(); }
// A reference into the document, so a mode sequence writes the document's field directly.
uint8_t& MainFormModeHost::MeasurementModeField() { return f_.Document().MeasurementMode; }
modes::PrecisionTable& MainFormModeHost::DisplayPrecisionField() { return f_.Document().DisplayPrecision; }
uint8_t& MainFormModeHost::DisplayLengthUnitField() { return f_.Document().DisplayLengthUnit; }
uint8_t& MainFormModeHost::DisplayVelocityUnitField() { return f_.Document().DisplayVelocityUnit; }

bool MainFormModeHost::ResolutionButtonVisible() const {
    return f_.PositioningRequests().ResolutionSwitchShown();
}

bool MainFormModeHost::Resolution10() const { return f_.Document().Resolution10; }
int MainFormModeHost::StraightnessMethod() const { return f_.Settings().StraightnessMethod; }
int MainFormModeHost::MainPage() const { return int(f_.ShownPage()); }
// The number is converted to the window's page enumeration without a range check here.
void MainFormModeHost::ShowMainPage(int page) { f_.ShowPage(::MainPage(page)); }

void MainFormModeHost::SetWindowCaption(const QString& caption) { f_.setWindowTitle(caption); }

void MainFormModeHost::HideTopLevelMenus() {
    // Every action of every menu bar under the window is hidden; the bars themselves stay.
    for (QMenuBar* bar : f_.findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) a->setVisible(false);
}

MainFormModeHost::MenuTicks MainFormModeHost::Ticks() const {
    const MainMenuCommands& c = f_.Commands();
    // Read at call time, so the ticks reflect the menu as it stands now.
    return {c.MenuItemWartosczadana->isChecked(), c.MenuItemTabelkaOdchylek->isChecked(),
            c.MenuItemKatCalkowity->isChecked(), c.ReczneZaliczeniePunktu->isChecked(),
            c.Automatyczny1->isChecked()};
}

void MainFormModeHost::EnableStartCommand() { f_.Commands().Start1->setEnabled(true); }

modes::ReadoutPageView& MainFormModeHost::Readout() { return f_.Readout().ModeView(); }
modes::PositioningPageView& MainFormModeHost::Linear() { return f_.PositioningRequests().ModeView(); }
modes::VelocityPageView& MainFormModeHost::Velocity() { return f_.Velocity().ModeView(); }
modes::AngularPageView& MainFormModeHost::Angular() { return f_.Angular().ModeView(); }
modes::VibrationPageView& MainFormModeHost::Vibration() { return f_.FftAnalysis().ModeView(); }

void MainFormModeHost::CreateReadingThread(uint64_t generation) {
    calls_.CreateReadingThread(generation);
}

void MainFormModeHost::StartSignalMonitor() {
    calls_.StartSignalMonitor(*this);
}

void MainFormModeHost::RestartMeteoReading() {
    calls_.RestartMeteoReading();
}

void MainFormModeHost::ClearFifo() {
    // With no FIFO on the link, nothing is cleared.
    if (f_.Link().Fifo()) f_.Link().Fifo()->Clear();
}

void MainFormModeHost::SetLinkWatchdogEnabled(bool on) {
    calls_.SetLinkWatchdogEnabled(on);
}

void MainFormModeHost::EnableMenuItemsByTag(const TTagSet& tags, bool on) { f_.EnableMenuItemsByTag(tags, on); }

void MainFormModeHost::ShowSetupPicture() {
    calls_.ShowSetupPicture();
}

int MainFormModeHost::SignalThreshold() const { return f_.Service().SignalThreshold(); }
MonitoredPage MainFormModeHost::ShownPage() const { return MonitoredPageOf(MainPage()); }

// Pages 2, 3, 4, 5 and 9 have warm-up controls; any other page gives null. The one member warmUp_
// is rewritten on each call, so the returned pointer shows the page asked for last.
IWarmUpView* MainFormModeHost::ShownPageWarmUp() {
    switch (MainPage()) {
    case 2: warmUp_ = WarmUpControlsView(f_.Readout().SignalWarmUpControls()); break;
    case 3: warmUp_ = WarmUpControlsView(f_.PositioningRequests().SignalWarmUpControls()); break;
    case 4: warmUp_ = WarmUpControlsView(f_.Velocity().SignalWarmUpControls()); break;
    case 5: warmUp_ = WarmUpControlsView(f_.Angular().SignalWarmUpControls()); break;
    case 9: warmUp_ = WarmUpControlsView(f_.FftAnalysis().SignalWarmUpControls()); break;
    default: return nullptr;
    }
    return &warmUp_;
}

void MainFormModeHost::RunShownPageStart() {
    // The routine is chosen from the page number shown at this moment.
    modes::RunStartRoutine(*this, modes::StartRoutineForPage(MainPage()));
}

ILinkStatusView* MainFormModeHost::LinkStatusWindow() { return &f_.LinkStatus(); }

void MainFormModeHost::ShowSignalLevel(QProgressBar* gauge, int level) { ShowSignalGauge(gauge, level); }

void MainFormModeHost::AppendSignalLine(const QString& line) {
    f_.Service().AddSignalLine(line);
}

void ShowSignalGauge(QProgressBar* g, int value) {
    if (!g) return;
    // A progress bar ignores a value outside its range: a weak signal would leave the bar
    // standing at the last strong level.
    g->setValue(std::clamp(value, g->minimum(), g->maximum()));
    const int span = g->maximum() - g->minimum();
    // The percentage of the bar's span, after clamping: with range 0 to 200 and value 50, (50 − 0)
    // × 100 / 200 = 25. An empty span gives 0 and avoids dividing by zero.
    const int percent = span > 0 ? (g->value() - g->minimum()) * 100 / span : 0;
    const uint32_t c = instrument::SignalGaugeColour(percent);  // 0x00BBGGRR
    QPalette p = g->palette();
    // Red is taken from the lowest byte and blue from the third, turning the BBGGRR value into
    // Qt's red, green, blue order.
    p.setColor(QPalette::Highlight, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    g->setPalette(p);
}

namespace {

// The pointer to member picks which command of the menu to enable or disable.
void enableCommand(TMainForm& f, QAction* MainMenuCommands::*command, bool on) { (f.Commands().*command)->setEnabled(on); }

void velocityRunOff(TMainForm& f) {
    // Clears the velocity run flag, then shows the velocity page stopped and hides the readout's
    // run panel.
    f.Threads().Session().VelocityRunning = false;
    f.Velocity().ShowRunStopped();
    f.Readout().ShowRunPanel(false);
}

}  // namespace

MainFormKomunikatySink::MainFormKomunikatySink(TMainForm& form, MainFormModeHost& host, LinkStatusCalls& calls)
    : f_(form), host_(host), calls_(calls) {}

uint8_t MainFormKomunikatySink::MeasurementMode() const { return f_.Document().MeasurementMode; }
instrument::ReadingSession& MainFormKomunikatySink::Session() { return f_.Threads().Session(); }
instrument::HeadLinkState& MainFormKomunikatySink::LinkState() { return f_.Threads().LinkState(); }
instrument::LinkPort& MainFormKomunikatySink::HeadPort() const { return f_.Link().HeadPort(); }

bool MainFormKomunikatySink::ResolutionOffered() const {
    return host_.ResolutionButtonVisible() && host_.Resolution10();
}

void MainFormKomunikatySink::StartSignalMonitor() { host_.StartSignalMonitor(); }
void MainFormKomunikatySink::CreateReadingThread(uint64_t g) { host_.CreateReadingThread(g); }
void MainFormKomunikatySink::RestartCounting() { modes::RestartCounting(host_); }

void MainFormKomunikatySink::AddRecordingErrorRow() {
    calls_.AddRecordingErrorRow();
}

// Modes 0 and 2 to 5 do their common steps here and then go on to calls_. Mode 1 does only the
// velocity steps. Modes 6 to 9 only clear the FIFO, and any other mode does nothing.
void MainFormKomunikatySink::RestartMeasurementPage(uint8_t mode) {
    switch (mode) {
    case 0:
        f_.PositioningRequests().DisableNextCycle();
        break;
    case 1:
        velocityRunOff(f_);
        break;
    case 2:
    case 3:
        f_.Threads().Session().MeasurementRunning = false;
        f_.PositioningRequests().ShowRunStopped();
        break;
    case 4:
        f_.Threads().Session().MeasurementRunning = false;
        f_.Angular().ShowRunStopped();
        break;
    case 5:
        f_.Threads().Session().MeasurementRunning = false;
        break;
    default:
        if (mode >= 6 && mode <= 9) host_.ClearFifo();
        return;
    }
    if (mode != 1) calls_.RestartMeasurementPage(mode);
}

void MainFormKomunikatySink::ReturnToMainMenu(uint8_t mode) {
    // The velocity mode is handled fully here: Start enabled, Stop disabled, run switched off,
    // then the velocity return. Modes 6 to 9 use the common return, and every other mode goes to
    // calls_.
    if (mode == kModeVelocity) {
        enableCommand(f_, &MainMenuCommands::Start1, true);
        enableCommand(f_, &MainMenuCommands::Stop1, false);
        velocityRunOff(f_);
        modes::ReturnToMainMenuFromVelocity(host_);
    } else if (mode >= 6 && mode <= 9) {
        modes::ReturnToMainMenu(host_);
    } else {
        calls_.ReturnToMainMenu(mode);
    }
}

void MainFormKomunikatySink::ShowWaitingForLaser() {
    f_.Velocity().DisableStartButton();
    f_.Readout().ShowReadoutPage(1);
}

void MainFormKomunikatySink::SetLinkWatchdogEnabled(bool on) {
    calls_.SetLinkWatchdogEnabled(on);
}

bool MainFormKomunikatySink::ReopenFailedLink() { return calls_.ReopenFailedLink(); }

void MainFormKomunikatySink::EnterServicePanel() {
    calls_.EnterServicePanel();
}

void MainFormKomunikatySink::SetMainWindowEnabled(bool on) {
    // Not the window itself: the link status window may be its child and would go grey too.
    if (QWidget* c = f_.centralWidget()) c->setEnabled(on);
    if (QMenuBar* m = f_.menuBar()) m->setEnabled(on);
}

void MainFormKomunikatySink::ShowTypeGaugeLevel(int level) {
    calls_.ShowTypeGaugeLevel(level);
}

void MainFormKomunikatySink::SetStatusText(const QString& text) {
    // The positioning page gets the text first; when it reports it showed it, the status bar keeps
    // its message.
    if (f_.PositioningRequests().ShowStatusMessage(text)) return;
    if (QStatusBar* bar = f_.statusBar()) bar->showMessage(text);
}

void MainFormKomunikatySink::ShowErrorMessage(const QString& text) {
    // An error dialog with a single OK button.
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

void MainFormKomunikatySink::AppendServiceLog(const QString& text) {
    // Goes to the service panel's PSListBox2 list.
    f_.Service().AddListLine(instrument::LinkList::PSListBox2, text);
}

int MainFormKomunikatySink::MainPage() const { return host_.MainPage(); }
void MainFormKomunikatySink::ShowMainPage(int page) { host_.ShowMainPage(page); }

QString MainFormKomunikatySink::CommandLineParameter() const {
    return calls_.CommandLineParameter();
}

void MainFormKomunikatySink::OpenCommandLineFile(int mode, const QString& path) {
    calls_.OpenCommandLineFile(mode, path);
}
