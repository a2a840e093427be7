// The main window's side of the service panel: what the panel reaches of the link, the threads
// and the window (ServicePanelHost), the service menus "Opcje" and "Funkcje", the key sequences
// typed anywhere on the window (FormKeyPress), Esc on the panel, and the calibration form.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>

#include "app/runs/ModeSequences.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/ServicePage.h"
#include "app/rules/ServicePanel.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_settings.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_service.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/ComDrv32.h"
#include "instrument/LinkPort.h"
#include "instrument/PointAcceptance.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/UOdczyt.h"
#include "app/dialogs/Unit_Kalibracja.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

// Each call is a one-line forward into the window's parts. The adapter is made once, on demand, by
// AsServicePanelHost.
class TMainForm::Parts::ServicePanelHostAdapter final : public ServicePanelHost {
public:
    explicit ServicePanelHostAdapter(TMainForm& f) : f_(f) {}

    void SendCommand(uint8_t byte) override { f_.Link().SendHeadCommand(byte); }
    // The head port's own lock is handed out, so the panel's sends and the link's sends share one
    // mutex.
    std::recursive_mutex& SendLock() override { return f_.Link().HeadPort().SendLock(); }
    instrument::ReadingSession& Session() override { return f_.Threads().Session(); }
    instrument::LinkEvents& ThreadEvents() override { return f_.Threads().Events(); }
    instrument::HeadLinkState& LinkState() override { return f_.Threads().LinkState(); }
    uint8_t ReadPort(uint16_t port) override { return f_.Link().HeadPort().InPort(port); }
    bool SerialLink() const override { return f_.Link().HeadPort().SerialChosen(); }
    bool ServicePageShown() const override { return f_.ServicePageShown(); }
    void SetStatusText(const QString& text) override { f_.Link().SetStatusText(text); }
    void ShowMessage(const QString& text) override { ::ShowMessage(text); }
    bool ReadingThreadRunning() override { return f_.Reading().Thread().Running(); }
    // The generation is incremented before the start, so each new reading thread gets a fresh
    // number: generation 4 starts the thread with 5.
    void StartReadingThread() override { f_.Reading().StartThread(++f_.Threads().Session().ReadingThreadGeneration); }
    bool MeteoThreadRunning() override { return f_.Reading().MeteoRunning(); }
    void StartMeteoThread() override { f_.Reading().StartMeteoThread(); }
    bool ProgramLoaderRunning() override { return f_.Threads().LoaderRunning(); }
    void StartProgramLoader() override { f_.Loader().StartProgramLoad(); }
    bool BiosReaderRunning() override { return f_.Threads().BiosTextRunning(); }
    void StartBiosReader() override { f_.Loader().StartBiosTextRead(); }
    void DisconnectAndClose() override { f_.DisconnectAndClose(); }
    void RestartCounting() override { modes::RestartCounting(f_.ModeHost()); }
    void ShowPageBeforeService() override { f_.ServicePanel().ShowPageBeforeService(); }
    void OpenCalibrationForm() override { f_.ServicePanel().kalibracja1Click(); }
    void ChooseInterface(int mode) override { f_.Link().ChooseInterface(uint8_t(mode)); }
    void ConnectPort() override { f_.Link().ConnectPort(); }
    void DisconnectPort() override { f_.Link().DisconnectPort(); }
    // The index is cast straight to the baud-rate enum, so the panel's indices must follow the
    // enum's order.
    void SetPortSpeed(uint8_t speedIndex) override { f_.Link().Port().SetComPortSpeed(TComPortBaudRate(speedIndex)); }
    void SetDtr(bool on) override { f_.Link().Port().ToggleDTR(on); }
    // The index is stored first, because the reapplication reads all meteo choices from the
    // settings.
    void SetMeteoAveraging(int index) override {
        f_.Settings().MeteoAveragingIndex = index;
        f_.ApplyMeteoChoices();
    }
    void ApplyMeteoChoices() override { f_.ApplyMeteoChoices(); }
    void SetBigErrorWarning(bool on) override { f_.Settings().BigErrorWarning = on; }
    void SetSystemXY(bool on) override { f_.Settings().SystemXY = on; }
    void SetMoveThreshold(int threshold) override {
        // The run parts exist only once a run or its page has been prepared.
        if (f_.parts_->runs) f_.Acceptance().settings.moveThreshold = threshold;
    }
    // Both gauge limits are reapplied from the settings after either one changes.
    void SetSignalGaugeMax(uint8_t level) override {
        f_.Settings().SignalGaugeMax = level;
        f_.SetGaugeLimits();
    }
    void SetSignalGaugeMin(uint8_t level) override {
        f_.Settings().SignalGaugeMin = level;
        f_.SetGaugeLimits();
    }
    // An empty string from the save means success. Otherwise the error is shown with the settings
    // file's path.
    void SaveSettings() override {
        if (const QString e = f_.StoredSettings().SaveStoredSettings(); !e.isEmpty())
            MessageDlg(SettingsNotSavedMessage(platform::appRegistry().filePath(), e), TMsgDlgType::mtError, mbOK);
    }
    void LoadSettings() override { f_.StoredSettings().LoadStoredSettings(); }

private:
    TMainForm& f_;
};

namespace {

// The window previews every key typed on it or on its controls (the key still goes on to the
// control): the two key sequences, and Esc on the service panel.
class ServiceKeys final : public QObject {
public:
    // Parented to the window, the filter object is deleted with it.
    explicit ServiceKeys(TMainForm& f) : QObject(&f), f_(f) {}

protected:
    // The filter is installed on the application, so it sees every event; the checks below narrow
    // it to keys for this window.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        // Keys for widgets of other top-level windows are ignored.
        if (w->window() != &f_) return false;
        // A key travels from the focused control up to the window; it counts once, where it
        // starts.
        QWidget* focus = QApplication::focusWidget();
        // Focus inside the window: only the event at the focused widget counts, not its copies
        // passed up to parents. No focus there: only the event delivered to the window itself
        // counts.
        const bool start = focus && f_.isAncestorOf(focus) ? w == focus : w == &f_;
        if (!start) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Esc on the service panel is consumed, so no control receives it.
        if (k->key() == Qt::Key_Escape && f_.ShownPage() == MainPage::Serwis) {
            f_.ServicePanel().LeaveServicePanel();
            return true;
        }
        // Only the first character of the key's text is fed; keys without text, such as arrows or
        // modifiers, never reach the matcher. Returning false lets the key go on to the control.
        if (!k->text().isEmpty()) f_.ServicePanel().FormKeyPress(k->text().at(0));
        return false;
    }

private:
    TMainForm& f_;
};

}  // namespace

ServicePanelHost& TMainForm::AsServicePanelHost() {
    // Made once, on first request, and kept in the window's parts.
    if (!parts_->servicePanelHost) parts_->servicePanelHost = std::make_shared<Parts::ServicePanelHostAdapter>(*this);
    return *parts_->servicePanelHost;
}

// Each call adds the menu entries and installs another application-wide filter, so this is to run
// once.
void TMainForm::ConnectServicePanel() {
    QMenu* options = Commands().Opcje1->menu();
    QMenu* functions = Commands().Funkcje1->menu();
    // Captions are UTF-8 for their Polish letters; the object names are Latin-1.
    auto add = [](QMenu* m, const char* name, const char* caption, bool checkable) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    QAction* loop = add(options, "petlaprzyodczycieFLAG", "pętla przy odczycie FLAG", true);
    QAction* calibration = add(options, "kalibracja1", "Kalibracja", false);
    functions->addSection(QStringLiteral("Zeeman test"));
    QAction* zeemanOn = add(functions, "ZeemanTestON", "ON", true);
    QAction* zeemanOff = add(functions, "ZeemanTestOFF", "OFF", true);
    // OFF starts checked, so the Zeeman test is shown off until chosen.
    zeemanOff->setChecked(true);
    ServiceView->Connect(zeemanOn, zeemanOff, loop, calibration);
    qApp->installEventFilter(new ServiceKeys(*this));
}

void TMainForm::ServicePanelParts::FormKeyPress(QChar key) {
    // One character at a time; the matcher's result alone decides whether the service panel or the
    // calibration form opens.
    switch (KeySequences.Feed(key)) {
    case service::KeySequenceMatcher::Result::Service: EnterServicePanel(); break;
    case service::KeySequenceMatcher::Result::Calibration: kalibracja1Click(); break;
    case service::KeySequenceMatcher::Result::None: break;
    }
}

void TMainForm::ServicePanelParts::LeaveServicePanel() { f_.ServiceView->LeaveServicePanel(); }

// True only while the form exists and its own open flag is set.
bool TMainForm::ServicePanelParts::CalibrationFormReading() const {
    return CalibrationForm && CalibrationForm->CalibrationFormOpen;
}

void TMainForm::ServicePanelParts::kalibracja1Click() {
    // While exec runs, a second call, such as the calibration sequence typed again, returns here.
    if (CalibrationForm) return;  // one form; it is modal
    TKalibracja form(f_.Document().Calibration, f_.Threads().Events(), &f_);
    CalibrationForm = &form;
    // "&Start" on the form: the environment thread shows its raw values there.
    QObject::connect(&form, &TKalibracja::meteoReadingRequested, &f_, [this] {
        // The environment thread is started only if it is not already running.
        if (!f_.Reading().MeteoRunning()) f_.Reading().StartMeteoThread();
    });
    form.exec();
    // The form lives on this stack frame, so the pointer is cleared once exec returns. The two
    // Show calls below then do nothing instead of reaching a destroyed form.
    CalibrationForm = nullptr;
}

// No-op while no calibration form is open.
void TMainForm::ServicePanelParts::ShowCalibrationOffsets(int32_t x, int32_t y) {
    if (CalibrationForm) CalibrationForm->ShowDetectorPosition(x, y);
}

// No-op while no calibration form is open.
void TMainForm::ServicePanelParts::ShowCalibrationCounts(const std::array<int32_t, 6>& counts) {
    if (CalibrationForm) CalibrationForm->ShowMeteoCounts(counts);
}

// Returning when already on the panel keeps the saved page and caption; otherwise leaving would
// return to the panel itself.
void TMainForm::ServicePanelParts::EnterServicePanel() {
    if (f_.ShownPage() == MainPage::Serwis) return;
    SavedServicePage = f_.ShownPage();
    SavedServiceCaption = f_.windowTitle();
    f_.ShowPage(MainPage::Serwis);
    // The title is the program caption, " - ", then the translated service caption.
    f_.setWindowTitle(Msg("stCap") + QStringLiteral(" - ") +
                   TranslateString(QStringLiteral("stCapSerwis"), QStringLiteral("Panel serwisowy")));
    for (QAction* menu : {f_.commands_.Opcje1, f_.commands_.Funkcje1}) menu->setVisible(true);
    f_.Service().RefreshFlagView();
    f_.Service().Entered();
    if (f_.Link().HeadPort().SerialChosen()) f_.Threads().LinkState().ReceiveState = 1;
}

void TMainForm::ServicePanelParts::HideServiceMenus() {
    for (QAction* menu : {f_.commands_.Opcje1, f_.commands_.Funkcje1}) menu->setVisible(false);
}

// The menus are hidden first, then the page and caption saved on entry come back. Leaving with Esc
// reaches here through the service view.
void TMainForm::ServicePanelParts::ShowPageBeforeService() {
    HideServiceMenus();
    f_.ShowPage(SavedServicePage);
    f_.setWindowTitle(SavedServiceCaption);
}

// Made once, on first use; the key filter, the adapter and the frame callbacks all reach the panel
// through here.
TMainForm::ServicePanelParts& TMainForm::ServicePanel() {
    if (!parts_->servicePanel) parts_->servicePanel = std::make_shared<ServicePanelParts>(*this);
    return *parts_->servicePanel;
}
