// The main window's creation and destruction, its translated captions and the readings it takes
// at start-up (calibration file, machine names, gauge limits).
#include <utility>

#include "app/rules/AlignmentTarget.h"
#include "app/dialogs/HelpWindow.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/DeviationGrids.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_options.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_settings.h"
#include "app/pages/MainMenuPage.h"
#include "app/pages/StartPage.h"
#include "instrument/LinkPort.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/pages/AlignmentPage.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/rules/UDataModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstring>

#include "app/dialogs/Unit_Komunikaty.h"
#include "app/dialogs/rejstracja.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/FormTranslation.h"
#include "foundations/widgets/HeadList.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "foundations/widgets/MessageDlg.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/Transl.h"
#include "app/dialogs/Unit_Kalibracja.h"
#include "instrument/KalibracjaFile.h"
#include "foundations/MeasurementModes.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"
#include "platform/Sync.h"

namespace {

constexpr int kHelpCalibration = 133;
// Decimals of the live readout with 10 nm resolution (index 8 is not used).
constexpr std::array<uint8_t, 10> kDisplayPrecision10nm = {6, 3, 5, 2, 7, 4, 5, 4, 0, 2};
constexpr int kFlatnessLineSlots = 16;

QString fixedText(double v, int precision, int decimals) {
    return foundations::formatFixed(v, precision, decimals, foundations::systemDecimalSeparator());
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), parts_(std::make_unique<Parts>()) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Veldrasta"));
    BuildMainMenu();
    StartView = new StartPage(this);
    MakeTypePages();
    TableView = new TablePage(this, *this);
    ServiceView = new ServicePage(AsServicePanelHost(), this);
    AlignmentView = new AlignmentPage(this);
    BuildPages();
    link_ = std::make_unique<LinkParts>(*this);
    TypePages().ConnectTypePages();
    ConnectRunPages();
    RunControl().ConnectRunControl();
    TypePages().ConnectPageEntry();
    ConnectMeasurementFiles();
    PositioningView->ConnectResults();
    MenuView->Connect();
    FlatnessView->Connect();
    ReadoutPage->Connect();
    VelocityView->Connect();
    EnvironmentView->Connect();
    PositioningView->Connect();
    ConnectParameterSummary();
    ConnectExport();
    VibrationView->Connect();
    ConnectPrinting();
    AngularView->Connect();
    ConnectMenuCommands();
    Options().Connect();
    PositioningView->ConnectTwoAxisReview();
    ConnectServicePanel();
    FormCreate();
    shownMessages_ = CurrentMessageTexts();  // what the captions were just built from
    TranslateForm(this);  // as every form, once its controls exist
    // Made after the window's contents, as the program made it after the window.
    parts_->linkStatus = std::make_unique<TKomunikaty>(Reading().LinkStatusSink());
    setLanguageChangedHandler([this](LanguageChange c) { LanguageChanged(c); });
}

TMainForm::~TMainForm() {
    setLanguageChangedHandler({});
    FormDestroy();
    parts_->linkStatus.reset();  // before the reading parts, which hold its sink
}

TKomunikaty& TMainForm::LinkStatus() { return *parts_->linkStatus; }

TMachineTable& TMainForm::MachineTable() { return *parts_->dataModule.TableMachines; }

QString TMainForm::CalibrationFilePath() const { return Document().ProgramDir + QString::fromLatin1(kCalibrationFileName); }

void TMainForm::FormCreate() {
    Document().FirstSheetNumber = 1;
    Document().SheetCount = 0;
    BuildLanguageMenu(commands_.Jezyk1);

    Link().CreateObjects();
    // Every collection starts empty; the flatness map has its line slots from the start.
    Measurement& m = Document();
    for (TCykl* c : {&m.PositioningCycles, &m.CyclesY, &m.FlatnessLines}) c->Clear();
    for (TPunkt* p : {&m.TargetPoints, &m.AngularTargetPoints, &m.StraightnessPoints, &m.ForwardStats,
                      &m.BackwardStats, &m.AngularPoints})
        p->Clear();
    m.VelocitySamples.Clear();
    for (int i = 0; i < kFlatnessLineSlots; ++i) m.FlatnessLines.Add();
    // The point store's series join the page charts now, over these collections: the stored
    // settings say which of them show.
    Points();

    TranslateCaptions();
    AdjustToScreen();

    Document().ProgramDir = platform::programDirectory();
    if (!Document().ProgramDir.endsWith(u'/')) Document().ProgramDir += u'/';

    Service().ShowWavelength(fixedText(Document().Calibration.LaserWavelength * 1e9, 9, 6));
    Service().ShowWollaston(fixedText(41.42, 5, 2));
    Document().DisplayPrecision = kDisplayPrecision10nm;
    Document().DisplayLengthUnit = 0;

    SettingsCorrections corrections = StoredSettings().LoadStoredSettings();
    for (SettingsCorrection& c : SetDefaultDirectories(Settings(), Document().ProgramDir)) corrections.push_back(std::move(c));
    // The angular list returns at every start; with the targets from the list the settings have
    // read both lists already.
    if (!Settings().PointsFromList) StoredSettings().LoadDefaultPointLists(StoredSettingsParts::DefaultLists::Angular);
    LoadRecentFiles(platform::appRegistry(), Settings());
    StoredSettings().ShowStartupDamage();
    Service().ShowProgramFolder(Document().ProgramDir);

    ShowPage(MainPage::Wstep);
    Threads().Session().TextLineMode = false;
    Document().SkipSamples = 0;

    // The link's threads, their events and the link state were made with the link (the window's
    // LinkParts); the frame parser (Link().CreateObjects()) sets SampleEvent and MeteoDataEvent
    // once the serial link opens.
    Threads().Session().ReadingStopped = true;
    Threads().Events().MeteoStopped = true;
    Threads().Session().SignalMonitorStopped = true;

    if (Link().HeadPort().SerialChosen()) {
        ReadoutPage->SetMessage(Msg("stBrakInterfejs"));
        Service().ShowFlagPage(true);
        Link().OpenSerialLink();
        Threads().LinkState().PendingReply = 3;
    } else {
        Service().ShowFlagPage(false);
        ReadoutPage->SetMessage(Msg("stBarkKarty"));
        Threads().MakeCardSemaphore();
    }

    ReadoutPage->ShowReadoutPage(0);
    Environment().ChooseSteel();
    PositioningView->ClearValueLabels();

    SetGaugeLimits();

    Threads().LinkState().InterfaceError = false;
    Saved() = SavedData{};
    Threads().Session().WaitingForLaser = true;

    ReadLaserCalibration();
    // Said once, at start: the service panel's reading of the settings corrects them silently.
    if (!corrections.empty()) startupMessages_.Show(SettingsCorrectionsMessage(corrections), TMsgDlgType::mtWarning);

    PositioningView->SplitResultsColumns();
    PositioningView->UseSmallStatusFont();
    AngularView->UseSmallStatusBar();

    SetGridHeadings();

    DrawAlignmentTarget(0, 0, 1000, 2000, 25, 25);

    OpenMachineTable();
    FillMachineCombo();
}

void TMainForm::SetGridHeadings() {
    PositioningView->ShowGridHeadings(Document().PointColumnCaption);
    AngularView->ShowDeviationHeadings(Document().PointColumnCaption);
}

void TMainForm::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // With the targets from the list the settings write both default lists; the angular list is
    // kept in any case.
    const bool listsWithSettings = Commands().PunktyZListy->isChecked();
    StoredSettings().SaveStoredSettings();
    // The program is closing: settings that could not be written are said, not lost silently.
    if (const QString e = SaveRecentFiles(platform::appRegistry(), Settings()); !e.isEmpty())
        MessageDlg(SettingsNotSavedMessage(platform::appRegistry().filePath(), e), TMsgDlgType::mtError, mbOK);
    if (!listsWithSettings) StoredSettings().SaveDefaultPointLists(StoredSettingsParts::DefaultLists::Angular);

    // The threads end before anything they share goes away.
    EndHeadLink();

    Link().FreeObjects();

    // The link reads the link state that the threads' owner holds: it lets go of it first.
    Link().Release();
    threads_.reset();  // the events, the semaphore and the link state, once nothing can use them
    FreeVibrationBuffers();
    MachineTable().Close();
}

bool TMainForm::StopThreadsAndWait(int timeoutMs) {
    return threads_ ? threads_->Stop(timeoutMs) : true;
}

bool TMainForm::ThreadsStopping() const { return !threads_ || threads_->Stopping(); }

void TMainForm::TranslateCaptions() {
    const QString cap = Msg("stCap");
    static const char* const captionKeys[6] = {"StCapPoz", "StCapPred", "StCapProsto",
                                                "StCapMapa", "stCapPodzKat", "stCapFFT"};
    static const char* const filterKeys[6] = {"stPlikiPoz", "stPlikiPred", "stPlikiProsto",
                                               "stPlikiMapa", "stPlikiPodzKat", "stPlikiFFT"};
    for (int i = 0; i < 6; ++i) {
        Document().ModeCaptions[i] = cap + QStringLiteral(" - ") + Msg(captionKeys[i]);
        Document().ModeFilters[i] = Msg(filterKeys[i]) + QStringLiteral(" (*%s)|*%s|") + Msg("stAllFiles") +
                         QStringLiteral(" (*.*)|*.*");
    }
    Document().Names.StatisticsMethodNames = {Msg("stMPK"), Msg("stMNK"), Msg("stBrak")};
    Document().Names.RotationDirectionNames = {Msg("stLewo"), Msg("stPrawo")};
    Document().Names.FftSignalNames = {Msg("stDystans"), Msg("stPredkosc"), Msg("stPrzyspieszenie")};
    Document().Names.FftOutputNames = {Msg("stAmplituda"), Msg("stFaza"), Msg("stCzescRze"), Msg("stCzescUro")};

    EnvironmentView->TranslateCaptions();
    VelocityView->TranslateCaptions();
    FlatnessView->TranslateCaptions();
    PositioningView->TranslateCaptions(Document().Resolution10);
    Document().PointColumnCaption = Msg("stPunkt");
    Document().DistanceColumnCaption = Msg("stDystans");
    if (PositioningView->GridHeadingsShown()) SetGridHeadings();  // after creation: follow the language
}

void TMainForm::LanguageChanged(LanguageChange change) {
    const MessageTexts before = std::exchange(shownMessages_, CurrentMessageTexts());
    const QString title = windowTitle();  // the form's own caption replaces it below
    TranslateForm(this);
    TranslateCaptions();
    VelocityView->UpdateVelocityUnitCaptions();
    FollowLanguageOnPages(before, title);
    // From the menu as from the options: the whole program speaks the new language at once.
    TranslateForm(&LinkStatus());
}

int TMainForm::CurrentHelpContext() const {
    return PageHelpContext(ShownPage(), Document().MeasurementMode);
}

void TMainForm::FollowLanguageOnPages(const MessageTexts& before, const QString& title) {
    setWindowTitle(RetranslateWindowTitle(title, before, shownMessages_));
    RetranslateRunTimeTexts(this, before, shownMessages_);
    // Figures the window wrote once, with the new language's separator.
    Service().ShowWavelength(fixedText(Document().Calibration.LaserWavelength * 1e9, 15, 6));
    Service().ShowWollaston(fixedText(41.42, 5, 2));
    // What the open page builds from its state is built again: the summary, the results.
    const MainPage page = ShownPage();
    if (page == MainPage::Pozycjonowanie || page == MainPage::PodzialyKatowe) {
        Summary().RefreshParameterSummary();
        if (Document().MeasurementMode == kModePositioning) Summary().FillPositioningResults();
    }
}

void TMainForm::ReadLaserCalibration() {
    const bool loaded = ::ReadLaserCalibration(Document().ProgramDir, Document().Calibration);
    if (!loaded) {
        startupMessages_.Show(CalibrationMissingMessage(), TMsgDlgType::mtError, kHelpCalibration);
        // Without calibration the sensors cannot be read: the values entered by hand are used.
        Environment().SensorsOffForCalibration();
    }
    Service().ShowLaserName(Document().Calibration.LaserName);
    Service().ShowWavelength(fixedText(Document().Calibration.LaserWavelength * 1e9, 15, 6));
}

void TMainForm::FillMachineCombo() {
    const TMachineTable& table = MachineTable();
    const QStringList names = table.Active() ? table.Names() : QStringList();
    PositioningView->ShowMachines(names, MachineComboIndex(names, PositioningView->ChosenMachine()));
}

void TMainForm::SetGaugeLimits() {
    for (QProgressBar* g : SignalGauges()) {
        if (!g) continue;
        g->setMaximum(Settings().SignalGaugeMax);
        g->setMinimum(Settings().SignalGaugeMin);
    }
}

void TMainForm::AdjustToScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->geometry();
    AdjustToScreen(r.width(), r.height());
}

void TMainForm::AdjustToScreen(int w, int h) {
    lastScreenAdjustment_ = AdjustToScreenRule(w, h);
    MenuView->AdjustToScreen(lastScreenAdjustment_.scale);
}

void TMainForm::DisconnectAndClose() {
    // The link stays while the closing question may still keep the window; a window that
    // closes ends the link itself, after the head's reset.
    close();
}

void TMainForm::EndHeadLink() {
    if (headLinkEnded_) return;
    headLinkEnded_ = true;
    // An acquisition still open tells the head its end while the link is there; a recording
    // window still open ends its recording while the reading session is there.
    if (VibrationView) VibrationView->EndAcquisition();
    delete parts_->FRejestracja;
    // A thread ending now could still send a byte; the reset must come after it.
    StopThreadsAndWait();
    Link().SendHeadCommand(HeadCommand::ResetFifo);
    Link().CloseSerialLink();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    e->accept();
    // The program ends with this window: the head is left at once, and the link status window
    // and the help go with it, so that neither keeps the program running without it.
    EndHeadLink();
    LinkStatus().hide();
    CloseHelpWindow();
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        StartInterfaceStartup();
    }
}

// ---- seams: each stands for a part that is wired in here when it is in the program ----

void TMainForm::OpenMachineTable() {
    TMachineTable& t = MachineTable();
    t.SetDatabaseName(Document().ProgramDir);
    // Without the table the program goes on; only the machine limits are missing.
    if (!t.Open()) MessageDlg(MachineTableErrorMessage(t.LastError()), TMsgDlgType::mtError, mbOK);
}

void TMainForm::DrawAlignmentTarget(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, int32_t levelBlue,
                                    int32_t levelRed) {
    Readout().DrawAlignmentTarget(alignment::TargetFor(x, y, deltaX, deltaY, levelBlue, levelRed));
}

void TMainForm::StartInterfaceStartup() {
    // The interface's program is checked (and loaded when it does not run) while the start
    // picture shows; the loader's end, through the link status window, opens the main menu.
    startupMessages_.BeginStartup();
    StartView->BeginStartupProgress();
    Loader().StartProgramLoad();
}

void TMainForm::ShowQueuedStartupMessages() {
    startupMessages_.EndStartup();
    StartView->EndStartupProgress();
    MenuView->ShowLinkState();
    startupMessages_.ShowQueued();
}

bool TMainForm::FormCloseQuery() {
    if (Threads().Session().VelocityRunning || Threads().Session().MeasurementRunning) {
        ShowMessage(Msg("stZakoncz"));
        return false;
    }
    // A cancelled or failed save keeps the window, and the data, as Cancel does.
    if (!RunControl().SaveOrDiscardChanges(Document().MeasurementMode)) return false;
    modes::StopReading(ModeHost());
    return true;
}

void TMainForm::FreeVibrationBuffers() {
    if (VibrationView) VibrationView->FreeVibrationBuffers();
}
