#pragma once
// The main window as a shell: its life cycle, menus, notebook, the measurement document and the
// settings, the link and the threads' owner, and the wiring of its parts. Its methods
// and parts are spread over the shell's files by area; shell/README.md lists them.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "app/dialogs/HelpWindow.h"
#include "app/rules/ChoiceNames.h"
#include "app/rules/MainMenuCommands.h"
#include "app/rules/Measurement.h"
#include "app/rules/LinkState.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/StartupMessages.h"
#include "app/rules/ServicePanel.h"
#include "app/rules/Settings.h"
#include "app/pages/TablePage.h"
#include "app/shell/Unit_glowny_rules.h"
#include "app/shell/Unit_glowny_types.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/PomiarCol.h"
#include "foundations/ProgramMessages.h"
#include "instrument/KalibracjaFile.h"
#include "foundations/MeasurementModes.h"

class QAction;
class QProgressBar;
class QStackedWidget;
class AlignmentPage;
class AngularPageRequests;
class EnvironmentPanel;
class FlatnessPageRequests;
class LinkStatusCalls;
class LiveReadoutPageRequests;
class MainFormModeHost;
class MainMenuPage;
class ModeHostCalls;
class PositioningPageRequests;
class PositioningRun;
class RecordingSource;
class ServicePage;
class ServicePanelHost;
class StartPage;
class StraightnessRun;
class TKomunikaty;
class TMachineTable;
class VelocityPageRequests;
class VibrationPageRequests;
struct PointStoreBinding;
enum class LanguageChange;
namespace evaluation {
class PointStore;
}
namespace instrument {
class PointAcceptance;
}

class TMainForm : public QMainWindow,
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

    // --- the measurement: every type's data, the calibration and the values that go with them ---
    Measurement& Document() { return document_; }
    const Measurement& Document() const { return document_; }
    // The settings that go with it.
    TSettings& Settings() { return document_.Settings; }
    const TSettings& Settings() const { return document_.Settings; }

    // Where the calibration file is looked for (ProgramDir + "Kalibracja.dat").
    QString CalibrationFilePath() const;


    // --- pages ---
    // The notebook's page shown (the start picture until the notebook is built), and showing one.
    MainPage ShownPage() const;
    void ShowPage(MainPage page);

    // The pages and the environment panel beside the measurement pages.
    StartPage& Start() { return *StartView; }
    MainMenuPage& MainMenu() { return *MenuView; }
    EnvironmentPanel& Environment() { return *EnvironmentView; }
    LiveReadoutPageRequests& Readout() { return *ReadoutPage; }
    // What the window asks of the positioning and straightness page.
    PositioningPageRequests& PositioningRequests() { return *PositioningView; }
    VelocityPageRequests& Velocity() { return *VelocityView; }
    AngularPageRequests& Angular() { return *AngularView; }
    FlatnessPageRequests& Flatness() { return *FlatnessView; }
    VibrationPageRequests& FftAnalysis() { return *VibrationView; }
    // What the main menu page's link state line is made from.
    app::LinkStateInput CurrentLinkState() const;
    // The seven signal-level gauges, in SetGaugeLimits' order.
    std::array<QProgressBar*, 7> SignalGauges() const;

    // --- link to the head (Unit_glowny_link.h) ---
    class LinkParts;
    LinkParts& Link() { return *link_; }
    // --- stored settings, with the controls that show them (Unit_glowny_settings.h) ---
    class StoredSettingsParts;
    StoredSettingsParts& StoredSettings();
    // The machine table (its data module is made with the window); opening it in the program
    // folder (a missing file gives an empty table).
    TMachineTable& MachineTable();
    void OpenMachineTable();
    // The beam-alignment target of the live readout page from the two-axis detector: the beam
    // at (x, y) and at (x + deltaX, y + deltaY), each spot red while its level is 10 or less.
    void DrawAlignmentTarget(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, int32_t levelBlue,
                             int32_t levelRed);
    // Starts the interface start-up when the window is first shown.
    void StartInterfaceStartup();
    // Asked before the window closes; false keeps it open.
    bool FormCloseQuery();
    // Frees the vibration sample and spectrum buffers.
    void FreeVibrationBuffers();

    // The owner of the link's threads: every kind is made and started there (made on first use
    // at start-up, gone at FormDestroy).
    LinkThreads& Threads();
    // The owner's shutdown order: no thread started any more, the loader told to end, the stop
    // flags and quit events set, then waiting (processing events) until every thread has ended
    // or `timeoutMs` has passed; true when all have ended.
    bool StopThreadsAndWait(int timeoutMs = 5000);
    // From the start of the shutdown order: an ending thread reports nothing and starts no other.
    bool ThreadsStopping() const;

    // Headings of the two deviation grids.
    void SetGridHeadings();

    // --- measurement type pages (Unit_glowny_types.cpp) ---
    // What the type pages call of other parts of the window: the window's own calls, or the
    // stand-in a test has set.
    TypePageCalls& TypeCalls();
    TypePageCalls& AsTypePageCalls();
    // Tests stand in for the calls; null gives the window's own back.
    void SetTypeCalls(TypePageCalls* calls) { typeCallsStandIn_ = calls; }
    // The type pages' commands, entries and pictures (Unit_glowny_types.h).
    class TypePageParts;
    TypePageParts& TypePages();
    // The point store over this window's charts and deviation grids (made on first use).
    evaluation::PointStore& Points();
    // The point store with the page charts and grids it is bound to (made with Points()).
    PointStoreBinding& PointStoreParts() { return *pointStoreParts_; }

    // --- positioning, straightness and flatness runs (Unit_glowny_runs.h) ---
    // The acceptance engine, the run controls and their views, made on first use.
    struct RunParts;
    RunParts& Runs();
    instrument::PointAcceptance& Acceptance();
    PositioningRun& PositioningControl();
    StraightnessRun& StraightnessControl();
    void ConnectRunPages();
    // Both value axes of wykres scale automatically (after a file is loaded, two-axis review).
    void SetChartAxesAutomatic();
    // The ".dt2" file a positioning cycle is inserted from; empty when the dialog was cancelled.
    QString ChooseInsertFile();

    // --- live reading: the reading and environment threads' side (Unit_glowny_reading.h) ---
    class ReadingParts;
    ReadingParts& Reading();
    // A changed environment choice to a running thread (nothing before the reading parts exist).
    void ApplyMeteoChoices();
    // The host of the mode sequences (the one the runs use).
    MainFormModeHost& ModeHost();

    // --- the link status window; its and the mode host's calls (Unit_glowny_shellcalls.cpp) ---
    TKomunikaty& LinkStatus();
    ModeHostCalls& AsModeHostCalls();
    LinkStatusCalls& AsLinkStatusCalls();

    // --- service panel, key sequences and the calibration form (Unit_glowny_service.h) ---
    ServicePage& Service() { return *ServiceView; }
    class ServicePanelParts;
    ServicePanelParts& ServicePanel();
    // The service menus' commands, the panel's connections and the window's key preview.
    void ConnectServicePanel();

    // --- dialog and view commands of the menus (Unit_glowny_commands.cpp) ---
    void ConnectMenuCommands();

    // --- measured-cycles table and default point lists (Unit_glowny_table.cpp) ---
    // "Tabela Pomiarów": the current positioning cycle on the table page.
    void TabelaPomiarowClick();
    TablePage& Table() { return *TableView; }
    void ReturnFromTable() override;

    // --- the recording window's view of the window (Unit_glowny_recording.cpp) ---
    RecordingSource& AsRecordingSource();

    // --- firmware loader and BIOS text (Unit_glowny_loader.h) ---
    class LoaderParts;
    LoaderParts& Loader();
    // The service panel is the page shown.
    bool ServicePageShown() const;
    // --- configuration, units and resolution (Unit_glowny_options.h) ---
    class OptionsParts;
    OptionsParts& Options();

    // --- run control: the save question, the run commands of the menus, the measurement
    // header (Unit_glowny_control.h) ---
    class RunControlParts;
    RunControlParts& RunControl();

    // --- measurement files: open, save, recent files, command line (Unit_glowny_files.h) ---
    // Takes the command line's file (construction).
    void ConnectMeasurementFiles();
    struct FileParts;
    FileParts& Files();
    // The document's saved flags of the data the window holds (DataSaved, VelocityDataSaved, ...).
    struct SavedData& Saved();
    // The page of the type after a load: the loaded data shown, or the failure's resets.
    void ShowLoadedMeasurement(int mode, bool ok);
    // The target points editor on TargetPoints with the start point; true on OK.
    bool EditPositioningTargetPoints();
    // StraightnessPoints := the mean of the second-axis cycles (CyclesY); nothing while empty.
    void AverageXYCycles();
    // The straightness charts and labels from StraightnessPoints.
    void PlotStraightnessPoints();

    // --- the positioning page's results and summary (Unit_glowny_summary.h) ---
    class SummaryParts;
    SummaryParts& Summary();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The measurement; declared first, so the parts that hold its collections go before it.
    Measurement document_;
    std::shared_ptr<PointStoreBinding> pointStoreParts_;

    // Unit_glowny_summary.cpp: "Wszyskie cykle", the perpendicularity command and the angular
    // and live readout start points.
    void ConnectParameterSummary();
    // Unit_glowny_export.cpp: "&Eksport", the current type's data as a text file.
    void ConnectExport();
    void Eksport1Click();
    // Unit_glowny_print.cpp: "&Drukuj" and "Podgląd wydruku", the report of the type and page on
    // screen, printed after the printer set-up or previewed.
    void ConnectPrinting();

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
    VibrationPageRequests* VibrationView = nullptr;
    AngularPageRequests* AngularView = nullptr;
    FlatnessPageRequests* FlatnessView = nullptr;
    AlignmentPage* AlignmentView = nullptr;
    EnvironmentPanel* EnvironmentView = nullptr;

    std::unique_ptr<LinkParts> link_;
    bool destroyed_ = false;
    ScreenAdjustment lastScreenAdjustment_;  // as the last AdjustToScreen applied it
    bool headLinkEnded_ = false;
    bool shownOnce_ = false;
    // The start-up's messages (the calibration file, the loader's errors) wait for its end.
    StartupMessages startupMessages_;
    void ShowQueuedStartupMessages();
    // The link's threads and their events, and what the threads are wired to (which outlives
    // them).
    class LinkThreadWiringAdapter;
    std::shared_ptr<LinkThreadWiringAdapter> threadWiring_;
    std::unique_ptr<LinkThreads> threads_;
    TypePageCalls* typeCallsStandIn_ = nullptr;

    // The window's parts and the adapters through which its pages, dialogs and threads call it,
    // each made on first use (Unit_glowny_parts.h).
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
