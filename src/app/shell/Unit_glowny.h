#pragma once
// The main window as a shell: its life cycle, menus, notebook, the collections and settings the
// measurements share, the link and the threads' owner, and the wiring of its parts. Its methods
// and parts are spread over the shell's files by area; shell/README.md lists them.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/dialogs/HelpWindow.h"
#include "app/rules/MainMenuCommands.h"
#include "app/rules/LinkState.h"
#include "app/shell/LinkThreads.h"
#include "app/rules/ServicePanel.h"
#include "app/rules/Settings.h"
#include "app/pages/TablePage.h"
#include "app/shell/Unit_glowny_rules.h"
#include "app/shell/Unit_glowny_types.h"
#include "evaluation/CompensationTables.h"
#include "evaluation/PositioningStats.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/PomiarCol.h"
#include "foundations/ProgramMessages.h"
#include "platform/widgets/Chart.h"
#include "instrument/LadowanieProgramu.h"
#include "instrument/UOdczytB.h"
#include "foundations/MeasurementModes.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMessageBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableWidget;
class QTimer;
class QToolButton;
class QSpinBox;
class TCommPortDriver;
enum TComPortNumber : uint8_t;
enum TComPortBaudRate : uint8_t;
class TMemoryFifo;
namespace instrument {
struct MeteoThreadSettings;
struct EnvironmentReadings;
class SerialFrameParser;
enum class LinkKind : uint8_t;
class TOdczyt;
}
class MainFormModeHost;
class MainFormKomunikatySink;
class ModeHostCalls;
class LinkStatusCalls;
namespace platform {
class CardPorts;
class TChart;
class TPoint3DSeries;
}
class TDisplay;
class RecordingSource;
class LiveReadoutPageRequests;
class MainMenuPage;
class PositioningPageRequests;
class StartPage;
class ServicePage;
class ServicePanelHost;
class TKalibracja;
class VelocityPageRequests;
class VibrationPage;
class AngularPageRequests;
class AlignmentPage;
class FlatnessPage;
class EnvironmentPanel;
class THeaderListbox;
class TRealSpinEdit;
struct PointStoreBinding;
class PositioningRun;
class StraightnessRun;
namespace instrument {
class PointAcceptance;
}
namespace evaluation {
class PointStore;
}
enum class LanguageChange;
namespace summary {
struct SummaryInput;
}

class TMainForm : public QMainWindow,
                  public TSettings,
                  public instrument::LoadProgramSink,
                  public instrument::BiosTextSink,
                  public TablePageCalls,
                  public HelpContextSource {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- life cycle (Unit_glowny.cpp) ---
    void FormCreate();
    void FormDestroy();
    void TranslateCaptions();
    void ReadLaserCalibration();
    void FillMachineCombo();
    void SetGaugeLimits();
    void AdjustToScreen();
    void AdjustToScreen(int screenWidth, int screenHeight);
    void DisconnectAndClose();
    // How every ending leaves the head: the threads end, the head gets the reset 'R' as the
    // last byte it hears (its count stream stops, so the next start finds it answering), then
    // the serial port closes. Once; closing the window and destroying it both come here.
    void EndHeadLink();
    // The language service calls this after a language change: the window, the link status
    // window and what the open page shows follow at once.
    void LanguageChanged(LanguageChange change);
    // F1: the help page of the open notebook page.
    int CurrentHelpContext() const override;

    // --- main menu (Unit_glowny_menu.cpp) ---
    void EnableMenuItemsByTag(const TTagSet& tags, bool flag);
    void ShowMenuItemsByTag(const TTagSet& tags, bool flag);
    // The menu commands and the charts' pop-up commands.
    const MainMenuCommands& Commands() const { return commands_; }
    static int TagOf(const QAction* action);

    // --- owned objects ---
    std::unique_ptr<TCykl> PositioningCycles;
    std::unique_ptr<TPunkt> TargetPoints;
    std::unique_ptr<TPunkt> AngularTargetPoints;
    std::unique_ptr<TPunkt> StraightnessPoints;
    std::unique_ptr<TCykl> CyclesY;
    std::unique_ptr<TPunkt> ForwardStats;
    std::unique_ptr<TPunkt> BackwardStats;
    std::unique_ptr<TCykl> FlatnessLines;
    std::unique_ptr<TPunkt> AngularPoints;
    std::unique_ptr<TVelValue> VelocitySamples;

    // --- fields ---
    QString ProgramDir;  // program folder, with "/" at the end
    std::array<QString, 6> ModeCaptions;
    std::array<QString, 6> ModeFilters;  // each still holds two "%s" for the extension
    std::array<uint8_t, 10> DisplayPrecision{};
    QString PointColumnCaption, DistanceColumnCaption;
    int32_t FirstSheetNumber = 1;
    int32_t SheetCount = 0;
    uint8_t DisplayLengthUnit = 0;
    uint8_t DisplayVelocityUnit = 0;
    uint8_t MeasurementMode = kModeNone;
    int32_t SkipSamples = 0;
    bool Resolution10 = false;
    int32_t FilterThreshold = 8;  // raw counts of the reading's filter (128 at 10 nm)
    // Where the calibration file is looked for (ProgramDir + "Kalibracja.dat").
    QString CalibrationFilePath() const;

    // The compensation table's format, system, axis and base point, as last chosen.
    evaluation::CompTableChoice CompTableChoice;

    // --- pages ---
    // The notebook's page shown (the start picture until the notebook is built), and showing one.
    MainPage ShownPage() const;
    void ShowPage(MainPage page);

    // The start picture and the main menu page.
    StartPage& Start() { return *StartView; }
    MainMenuPage& MainMenu() { return *MenuView; }
    // What the main menu page's link state line is made from.
    app::LinkStateInput CurrentLinkState() const;

    // The environment panel beside the measurement pages.
    EnvironmentPanel& Environment() { return *EnvironmentView; }

    // The live readout page.
    LiveReadoutPageRequests& Readout() { return *ReadoutPage; }

    // What the window asks of the positioning and straightness page.
    PositioningPageRequests& PositioningRequests() { return *PositioningView; }

    // The velocity page.
    VelocityPageRequests& Velocity() { return *VelocityView; }

    // The angular page.
    AngularPageRequests& Angular() { return *AngularView; }

    // What the environment thread reads each round: the averaging choice and the service
    // panel's change threshold (Unit_glowny_reading.cpp); ApplyMeteoChoices hands a changed
    // choice to a running thread.
    const instrument::MeteoThreadSettings& MeteoThreadChoices();
    void ApplyMeteoChoices();

    // The flatness page.
    FlatnessPage& Flatness() { return *FlatnessView; }

    // The vibration page.
    VibrationPage& FftAnalysis() { return *VibrationView; }

    // The seven signal-level gauges, in SetGaugeLimits' order.
    std::array<QProgressBar*, 7> SignalGauges() const;

    // --- link to the head (Unit_glowny_link.h) ---
    class LinkParts;
    LinkParts& Link() { return *link_; }
    // Reads and writes the registry settings and the lists that go with them
    // (Unit_glowny_settings.cpp), with the controls that show them.
    // The settings read and shown; returns the stored values that were out of range.
    SettingsCorrections LoadStoredSettings();
    // Writes the settings file; empty result when it holds everything, else the reason.
    QString SaveStoredSettings();
    void SettingsToControls();
    void ControlsToSettings();
    // Opens the machine table in the program folder (a missing file gives an empty table).
    void OpenMachineTable();
    // Names of the machine table, first record to last.
    QStringList MachineNames() const;
    // Chart titles and axis titles.
    enum class ChartAxis { Left, Bottom };
    // (any widget; only a chart takes them)
    void SetChartTitle(QWidget* chart, const QString& title);
    void SetChartAxisTitle(QWidget* chart, ChartAxis axis, const QString& title);
    // The bottom axis counts points (whole-number ticks) or shows a distance or an angle.
    static void SetPointNumberAxis(QWidget* chart, bool byNumber);
    static QString ChartTitle(const QWidget* chart);
    static QString ChartAxisTitle(const QWidget* chart, ChartAxis axis);
    // The beam-alignment target of the live readout page from the two-axis detector: the beam
    // at (x, y) and at (x + deltaX, y + deltaY), each spot red while its level is 10 or less.
    void DrawAlignmentTarget(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, int32_t levelBlue,
                             int32_t levelRed);
    // Starts the interface start-up when the window is first shown.
    void StartInterfaceStartup();
    // Asked before the window closes; false keeps it open.
    bool FormCloseQuery();
    // Frees the vibration sample and spectrum buffers; closes the machine table.
    void FreeVibrationBuffers();
    void CloseMachineTable();

    // The owner of the link's threads: every kind is made and started there (made on first use
    // at start-up, gone at FormDestroy).
    LinkThreads& Threads();
    // The owner's shutdown order: no thread started any more, the loader told to end, the stop
    // flags and quit events set, then waiting (processing events) until every thread has ended
    // or `timeoutMs` has passed; true when all have ended.
    bool StopThreadsAndWait(int timeoutMs = 5000);
    // From the start of the shutdown order: an ending thread reports nothing and starts no other.
    bool ThreadsStopping() const;

    // The adjustment applied by the last AdjustToScreen.
    ScreenAdjustment LastScreenAdjustment;
    // Headings of the two deviation grids.
    void SetGridHeadings();

    // --- measurement type pages (Unit_glowny_types.cpp) ---
    // What the type pages call of other parts of the window: the window's own calls, or the
    // stand-in a test has set.
    TypePageCalls& TypeCalls();
    TypePageCalls& AsTypePageCalls();
    // Tests stand in for the calls; null gives the window's own back.
    void SetTypeCalls(TypePageCalls* calls) { typeCallsStandIn_ = calls; }
    int32_t DeviationGridWidth = 0;
    void ConnectTypePages();
    void BitBtnpozycjonowanieClick();
    void Otworz1Click();
    void Zapisz1Click();
    void PunktyZListyClick();
    bool ShowPositioningResults();
    void Stop1Click();
    void StopPoKazdymCyklu1Click();
    bool ShowSetupPicture();
    void SendValueToExcel(uint8_t digits, double value);
    void EnterServicePanel();
    void HideServiceMenus();
    void DisableLinearStart();
    // The reading of a page that is entered: at once with a ready head, else the signal monitor
    // (the start disabled until the head is ready); the environment reading runs either way.
    void StartPageReading(bool velocity);
    void ShowPositioningOnEnd();
    // The point store over this window's charts and deviation grids (made on first use).
    evaluation::PointStore& Points();
    std::shared_ptr<PointStoreBinding> PointStoreParts;
    // The positioning chart's background of the cycle pattern (PositioningMethod); a missing
    // picture is said as the set-up picture's is.
    void ShowPositioningBackground();
    // A missing picture: a message box the first time in a run (`said` then set), a status-bar
    // line on later visits.
    void SayMissingPicture(bool& said, const QString& text);

    // --- positioning, straightness and flatness runs (Unit_glowny_runs.cpp) ---
    // The acceptance engine, the run controls and their views, made on first use.
    struct RunParts;
    RunParts& Runs();
    instrument::PointAcceptance& Acceptance();
    PositioningRun& PositioningControl();
    StraightnessRun& StraightnessControl();
    void ConnectRunPages();
    // Acceptance settings from the window's settings (before a run or cycle starts).
    void ApplyAcceptanceSettings();
    // The shared start and stop of the run pages (ButtonPozStart and the menu's "Start").
    void Start1Click();
    void RestartPositioningRun();
    void StartPositioningCycle();
    void SaveBackupCopy();
    void FinishPositioningMeasurement();
    void EnableControlsAfterMeasurement();
    void EndMeasurementRun();
    void StoreFlatnessLine();
    // Both value axes of wykres scale automatically (after a file is loaded, two-axis review).
    void SetChartAxesAutomatic();
    // The ".dt2" file a positioning cycle is inserted from; empty when the dialog was cancelled.
    QString ChooseInsertFile();

    // --- live reading (Unit_glowny_reading.cpp) ---
    // The host of the mode sequences (the one the runs use).
    MainFormModeHost& ModeHost();
    // The reading thread, its sinks and the link status window's sink, made on first use.
    struct ReadingParts;
    ReadingParts& Reading();
    // The environment values and the air correction, kept by the environment thread's side of
    // the window (made with the reading parts).
    instrument::EnvironmentReadings& EnvironmentState();
    instrument::TOdczyt& ReadingThread();
    MainFormKomunikatySink& KomunikatySink();
    // Hands the link status window this window's sink (start-up, once the link status window
    // exists).
    void ConnectReading();
    // A reading thread of this generation for the current mode; the environment reading again.
    void StartReadingThread(uint64_t generation);
    void RestartMeteoReading();

    // --- calls of the mode host and the link status window (Unit_glowny_shellcalls.cpp) ---
    ModeHostCalls& AsModeHostCalls();
    LinkStatusCalls& AsLinkStatusCalls();

    // --- service panel, key sequences and the calibration form (Unit_glowny_service.cpp) ---
    ServicePage& Service() { return *ServiceView; }
    // The service menus' commands, the panel's connections and the window's key preview.
    void ConnectServicePanel();
    // A key typed anywhere on the window: the service and calibration sequences.
    void FormKeyPress(QChar key);
    void LeaveServicePanel();
    // The calibration form, modal; while it is open the frame parser and the environment
    // thread show into it.
    void kalibracja1Click();
    bool CalibrationFormShown() const { return CalibrationForm != nullptr; }
    void ShowCalibrationOffsets(int32_t x, int32_t y);
    void ShowCalibrationCounts(const std::array<int32_t, 6>& counts);
    // The environment thread on its own (the service panel's "Odczyt Meteo", the calibration
    // form's "&Start"): no switch-on byte.
    bool MeteoReadingRunning();
    void StartMeteoThread();

    // --- dialog and view commands of the menus (Unit_glowny_commands.cpp) ---
    void ConnectMenuCommands();
    void TabelaKompensacji1Click();
    void Generujtras1Click();
    void ImportDanychClick();
    void Widok3D1Click();
    void Dopuszczalnebdy1Click();
    void DlugoscpodstawkiClick();
    void Oprogramie1Click();
    void Spistreciiindex1Click();
    void OY1Click();
    void Skalaosiprdkoci1Click();
    void Skalaosiczasu1Click();
    // "Kreślone parametry" of the positioning chart's pop-up and ButtonKresParametry of the
    // results: the choice of plotted characteristics.
    void Parametry1Click();
    void Kopiujdoschowka1Click();

    // --- measured-cycles table and default point lists (Unit_glowny_table.cpp) ---
    // "Tabela Pomiarów": the current positioning cycle on the table page.
    void TabelaPomiarowClick();
    TablePage& Table() { return *TableView; }
    void ReturnFromTable() override;
    // "defp.dtp" and "defp.dtk" beside the program: read with the settings, written with them.
    void LoadDefaultPointLists();
    void SaveDefaultPointLists();
    // The damage the start found in the settings file, the language file and the data folders.
    void ShowStartupDamage();

    // --- the recording window's view of the window (Unit_glowny_recording.cpp) ---
    RecordingSource& AsRecordingSource();

    // --- firmware loader and BIOS text (Unit_glowny_loader.cpp) ---
    // Starts the loader at BaudRateIndex/AltBaudRateIndex through the threads' owner, unless one
    // runs.
    void StartProgramLoad();
    // Pauses and poll counts of the loader (tests shorten them before the window is shown).
    instrument::LoaderTimings ProgramLoadTimings;
    // Reads the card's start-up text into the service lists (after a BIOS reset).
    void StartBiosTextRead();
    void AddMessageLine(const QString& line) override;
    void ShowErrorBox(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetProgress(int percent) override;
    void ShowCommandError() override;
    bool ServicePageShown() override;
    bool SerialPortOpen() override;
    void Reconnect(uint8_t speedIndex) override;
    void RememberBaudRates(uint8_t mainIndex, uint8_t altIndex) override;
    void ReportLoadEnd(bool failed) override;
    void LoaderEnded(const instrument::LoadResult& result) override;
    void ClearList(instrument::LinkList list) override;
    void AddListLine(instrument::LinkList list, const QString& line) override;
    // --- configuration, units, service captions, serial speed (Unit_glowny_options.cpp) ---
    void ConnectOptions();
    // "Ko&nfiguracja" (fromBitButton: the main menu page's button opens on "Interfejs") and
    // "Edycja > Konfiguracja" (the page of the current measurement type).
    void BitBtnKonfiguracjaClick(bool fromBitButton);
    // Start points, their unit labels, the position chart's axis title and the readout unit
    // follow LengthUnit; then ApplyDisplayUnit.
    void ApplyLengthUnit();
    // The live readout's unit label and decimals by the readout unit and DisplayPrecision.
    void ApplyDisplayUnit();
    // After the dialog's OK: the port choice and sensor ticks shown, the hand-entry fields in
    // the new units, the page of the current measurement type brought up to date.
    void ShowOptionChoices();
    void RefreshPageAfterOptions();
    // The port component as it was before the configuration's port search.
    struct SavedSerialLink {
        TComPortNumber port{};
        TComPortBaudRate speed{};
        bool open = false;
    };
    void SettleSerialLink(const SavedSerialLink& saved, bool keepFound);
    // 10 nm <-> 100 nm (BRozdziel): the head's resolution byte, the readout decimals and the
    // filter's threshold follow.
    void BRozdzielClick();

    // --- run control (Unit_glowny_control.cpp) ---
    // Asked before the current mode's data are discarded: 2 Cancel, 6 Yes (save), 7 No.
    int AskSaveChanges();
    // Before a mode's data are discarded: the save question; Yes saves (a save that did not
    // happen keeps the data), No marks them saved. True when the caller may go on.
    bool SaveOrDiscardChanges(int mode);
    // Builds and connects this area's controls and timers (construction).
    void ConnectRunControl();
    // The target points of the positioning or angular run, and the measurement header.
    void PunktyPozycjonowania1Click();
    void Danemaszyny1Click();
    void ReczneZaliczeniePunktuClick();
    void Automatyczny1Click();
    void BitBtnProstolinowoscClick();
    // The environment readings or hand entries and today's date into the measurement header.
    void FillHeaderEnvironment();

    // --- page entry: the reading and the signal monitor of each page (Unit_glowny_entry.cpp) ---
    // Connects the point source commands (construction).
    void ConnectPageEntry();
    // A page waits for the laser: the signal monitor starts the page's reading once it is ready.
    void StartPageSignalMonitor();
    // "Punkty z listy" and "Punkty generowane automatycznie": one tick, mirrored in PointsFromList.
    void ConnectPointSourceCommands();
    void Puntyautomatycznie1Click();

    // --- measurement files of the window: open, save, caption, recent files, command line
    // (Unit_glowny_files.cpp) ---
    // Takes the command line's file (construction).
    void ConnectMeasurementFiles();
    // The document behind the file commands, with the bodies the window keeps nowhere else (the
    // vibration samples) and the measurement header; made on first use.
    struct FileParts;
    FileParts& Files();
    // The header of the current measurement: the bytes at the head of its file, edited by the
    // machine data form, filled with the environment when a run starts.
    struct TMeasurementHeader& MeasurementHeader();
    // The document's saved flags of the data the window holds (DataSaved, VelocityDataSaved, ...).
    struct SavedData& Saved();
    // The raw vibration samples of the ".dt7" file (32768 bytes).
    QByteArray& FftSamples();
    // Open and save commands for a file type (0..5); true when a file was loaded or written. A
    // cancelled dialog, a Cancel to the save question, or a save that did not happen leaves
    // everything as it was and answers false.
    bool OpenMeasurement(int mode);
    bool SaveMeasurement(int mode, bool askHeader = true);
    // Reads a file of the given type and shows it on its page; false (with the message) when it
    // cannot be read.
    bool LoadMeasurementFile(const QString& fileName, int mode);
    // The page of the type after a load: the loaded data shown, or the failure's resets.
    void ShowLoadedMeasurement(int mode, bool ok);
    // The recent-file list of a file type, and the "Plik1" commands showing it.
    TRecentFileList& RecentFiles(int mode);
    void AddRecentFile(int mode, const QString& fileName);
    void UpdateRecentFilesMenu(int mode);
    // A recent-file command: the run guard, the save question, then the file.
    void File01Click(const QString& fileName);
    // The first command-line argument: a measurement file to open when the interface is ready.
    QString CommandLineFile;
    // Opens the page of the type (its main-menu button), then the file.
    void OpenCommandLineFile(int mode, const QString& path);
    // The target points editor on TargetPoints with the start point; true on OK.
    bool EditPositioningTargetPoints();
    // StraightnessPoints := the mean of the second-axis cycles (CyclesY); nothing while empty.
    void AverageXYCycles();
    // The straightness charts and labels from StraightnessPoints.
    void PlotStraightnessPoints();

    // --- the positioning page's results and summary (Unit_glowny_results.cpp,
    // Unit_glowny_summary.cpp) ---
    // The run in PositioningCycles evaluated and its characteristics drawn by the positioning
    // page; with `recompute` the means and the deviations are computed and its results list
    // filled first.
    void EvaluatePositioning(bool recompute);
    // The positioning page's results list again for its chosen standard and machine.
    void FillPositioningResults();
    // The summary of the current mode: the positioning page's, or the angular page's own; on the
    // positioning page the earlier cycles follow "Wszyskie cykle".
    void RefreshParameterSummary();
    // The positioning page's status bar summary: the parameters the next positioning,
    // straightness or flatness line run will be made with (page entries, option changes, a
    // loaded file).
    void ShowMeasurementParameters();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Unit_glowny_summary.cpp: what the positioning page's summary is made from (the settings and
    // the menu commands it names), "Wszyskie cykle" and the perpendicularity command.
    void ConnectParameterSummary();
    summary::SummaryInput ParameterSummaryInput() const;
    void WszyskieCykle1Click();
    void ProstopadloscClick();
    // Unit_glowny_export.cpp: "&Eksport", the current type's data as a text file.
    void ConnectExport();
    void Eksport1Click();
    // Unit_glowny_print.cpp: "&Drukuj" and "Podgląd wydruku", the report of the type and page on
    // screen, printed after the printer set-up or previewed.
    void ConnectPrinting();
    void Drukuj1Click();
    void Podgladwydruku1Click();
    class PrintHostAdapter;

    // Unit_glowny.cpp: what the pages show in the language just left, into the new one.
    void FollowLanguageOnPages(const MessageTexts& before, const QString& title);
    MessageTexts shownMessages_;  // the message texts the window's run-time texts were built from

    // Unit_glowny_menu.cpp
    void BuildMainMenu();
    MainMenuCommands commands_;
    // Unit_glowny_pages.cpp
    void BuildPages();
    QStackedWidget* NotebookMainForm = nullptr;

    StartPage* StartView = nullptr;
    MainMenuPage* MenuView = nullptr;
    LiveReadoutPageRequests* ReadoutPage = nullptr;
    // The live readout, velocity, angular, flatness and vibration pages made with their calls
    // (Unit_glowny_pagecalls.cpp).
    void MakeTypePages();
    PositioningPageRequests* PositioningView = nullptr;
    VelocityPageRequests* VelocityView = nullptr;
    TablePage* TableView = nullptr;
    ServicePage* ServiceView = nullptr;
    ServicePanelHost& AsServicePanelHost();
    service::KeySequenceMatcher KeySequences;
    // The page and caption the service panel was entered from.
    MainPage SavedServicePage = MainPage::MenuGlowne;
    QString SavedServiceCaption;
    TKalibracja* CalibrationForm = nullptr;
    VibrationPage* VibrationView = nullptr;
    AngularPageRequests* AngularView = nullptr;
    FlatnessPage* FlatnessView = nullptr;
    AlignmentPage* AlignmentView = nullptr;
    EnvironmentPanel* EnvironmentView = nullptr;

    std::unique_ptr<LinkParts> link_;
    bool destroyed_ = false;
    bool headLinkEnded_ = false;
    bool shownOnce_ = false;
    // Until the interface start-up has ended, its messages (the calibration file, the loader's
    // errors) wait, so they come on the main menu rather than over the start picture.
    bool startupRunning_ = true;
    struct StartupMessage {
        QString text;
        TMsgDlgType type;
        int helpContext;
    };
    std::vector<StartupMessage> startupMessages_;
    void ShowStartupMessage(const QString& text, TMsgDlgType type, int helpContext = 0);
    void ShowQueuedStartupMessages();
    // The link's threads and their events, and what the threads are wired to (which outlives
    // them).
    class LinkThreadWiringAdapter;
    std::shared_ptr<LinkThreadWiringAdapter> threadWiring_;
    std::unique_ptr<LinkThreads> threads_;
    TypePageCalls* typeCallsStandIn_ = nullptr;
    // A warning said once a run: the set-up picture, the chart background, the spreadsheet link.
    bool SetupPictureWarned = false;
    bool BackgroundPictureWarned = false;
    bool SpreadsheetTransferWarned = false;
    // Damaged default lists that could not be copied aside: never written over.
    bool keepDamagedPositioningList_ = false;
    bool keepDamagedAngularList_ = false;

    // The window's parts and the adapters through which its pages, dialogs and threads call it
    // (each defined in the file of its area): a part keeps its own state, an adapter implements
    // one interface by forwarding to the window.
    std::shared_ptr<RunParts> runs_;
    std::shared_ptr<ReadingParts> reading_;
    std::shared_ptr<FileParts> files_;
    class MainMenuCallsAdapter;
    class PositioningPageCallsAdapter;
    class EnvironmentPanelCallsAdapter;
    class ServicePanelHostAdapter;
    class TypePageCallsAdapter;
    struct PageCallsAdapters;  // the live readout, velocity, angular, flatness and vibration pages'
    class ModeHostCallsAdapter;
    class LinkStatusCallsAdapter;
    class RecordingSourceAdapter;
    class OptionsDialogHostAdapter;
    std::shared_ptr<MainMenuCallsAdapter> mainMenuCalls_;
    std::shared_ptr<PositioningPageCallsAdapter> positioningPageCalls_;
    std::shared_ptr<EnvironmentPanelCallsAdapter> environmentPanelCalls_;
    std::shared_ptr<ServicePanelHostAdapter> servicePanelHost_;
    std::shared_ptr<TypePageCallsAdapter> typePageCalls_;
    std::shared_ptr<PageCallsAdapters> pageCalls_;
    std::shared_ptr<ModeHostCallsAdapter> modeHostCalls_;
    std::shared_ptr<LinkStatusCallsAdapter> linkStatusCalls_;
    std::shared_ptr<RecordingSourceAdapter> recordingSource_;
    std::shared_ptr<OptionsDialogHostAdapter> optionsDialogHost_;
};

extern TMainForm* MainForm;
