#pragma once
// The positioning and straightness page ("Pozycjonowanie", page 3) of the main window. It owns
// the page's controls: the chart wykres with the second-axis chart WykresOsY, the measured and
// target readouts, the straightness and two-axis readouts, the signal gauges, the deviation
// table GridOdchylka, the results panel (standard, machine, results list), the reversal and
// acceptance labels, the resolution switch, the run's button pages NotebookButton with the
// waiting time of automatic acceptance, the prompts over the chart and the status bar
// StatusBar1. It builds them and holds the page's handlers: the run's start, stop and way back,
// the end-of-run, review and results buttons (the run's steps are PositioningRun's), the manual
// acceptance, the waiting time of automatic acceptance with its two timers and the prompts over
// the chart on a straightness line, the chart's x axis choice and the standard and machine
// choice of the results. It shows the run's results (PositioningPage_results.cpp) and keeps the
// status bar summary, the chart's zero line, the start point edit and the readouts' digit switch
// (PositioningPage_summary.cpp). It reaches the rest of the window through PositioningPageCalls;
// the window reaches it only through PositioningPageRequests.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/pages/PositioningPageRequests.h"
#include "app/rules/MainMenuCommands.h"
#include "app/runs/ModePageViews.h"
#include "app/rules/Settings.h"
#include "evaluation/MeasurementHeader.h"
#include "evaluation/PositioningStats.h"
#include "instrument/LinkPort.h"
#include "instrument/ReadingSession.h"

class QComboBox;
class QFrame;
class QLabel;
class QPainter;
class QPoint;
class QRect;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;
class TCykl;
class TMachineTable;
class TPunkt;
class PositioningRun;
class PositioningRunView;
class StraightnessRunView;
class PointStorePlotMaker;
struct WarmUpControls;
class TDisplay;
class THeaderListbox;
class TRealSpinEdit;
namespace summary {
struct SummaryInput;
}
namespace pagecontrols {
class PanelStatusBar;
}
namespace platform {
class TChart;
class TLineSeries;
}
namespace evaluation {
struct StraightnessPlot;
struct StraightnessPlotOptions;
}

// What the positioning page asks of the window.
class PositioningPageCalls {
public:
    virtual ~PositioningPageCalls() = default;
    // The chart's pop-up menu was asked for at this point of the screen.
    virtual void ChartMenuRequested(const QPoint& globalPos) = 0;
    // The positioning run's control.
    virtual PositioningRun& Run() = 0;
    // The window's setting values: the length unit and the start points.
    virtual SettingValues& Values() = 0;
    // The reading's shared state (whether a run is under way, ...).
    virtual instrument::ReadingSession& Session() = 0;
    // "&Start" / "&Stop", as the menu's "Start".
    virtual void StartOrStop() = 0;
    // "&Główne Menu": the measuring page is left (after its save question).
    virtual void LeaveMeasurementPage() = 0;
    // The inspector (or the end of the waiting time) accepts the current point.
    virtual void AcceptPoint() = 0;
    // The results by standard of the run ("&Raport" of the review page).
    virtual void ShowResults() = 0;
    // 10 nm <-> 100 nm.
    virtual void ToggleResolution() = 0;
    // The pop-up menu's x axis commands ticked: by distance or by point number.
    virtual void TickXAxisChoice(bool byDistance) = 0;
    // The results evaluated again with the new x values; the current cycle drawn again.
    virtual void RedrawResults() = 0;
    virtual void RedrawCurrentCycle() = 0;
    virtual int CycleCount() = 0;
    // Automatic acceptance is chosen ("&Automatyczny"); points accepted on the current line.
    virtual bool AutomaticAccept() = 0;
    virtual int AcceptedPointCount() = 0;

    // What the run views ask of the rest of the window (PositioningPage_runs.cpp).
    // The menu commands, and the commands of a set of Tags enabled or shown.
    virtual const MainMenuCommands& Commands() = 0;
    virtual void EnableMenuItemsByTag(const TTagSet& tags, bool on) = 0;
    virtual void ShowMenuItemsByTag(const TTagSet& tags, bool on) = 0;
    // The point store: the positioning chart and table emptied, the cycles drawn, one cycle
    // (1-based) shown, the straightness points evaluated and drawn.
    virtual void ResetPositioningChart() = 0;
    virtual void PlotPositioningCycles() = 0;
    virtual void ShowPositioningCycle(int cycle) = 0;
    virtual void PlotStraightness() = 0;
    // The chart's background picture of the cycle pattern (a missing picture is said).
    virtual void ShowPositioningBackground() = 0;
    // The reversal error of the current cycle; none when it has none.
    virtual std::optional<QString> BacklashCaption() = 0;
    // Through the mode sequences: counting from zero (the raw count too), the head's flags, the
    // reading stopped, the caption, the readout panels of a positioning run shown or hidden.
    virtual void RestartCounting() = 0;
    virtual void ResetHeadFlags() = 0;
    virtual void StopReading() = 0;
    virtual void UpdateCaption() = 0;
    virtual void ShowPositioningPanels() = 0;
    virtual void HidePositioningPanels() = 0;
    // The end of a positioning run: the panels again (with a head), the mode's caption.
    virtual void ShowPositioningOnEnd() = 0;
    virtual void ShowModeCaption() = 0;
    // 2 Cancel, 6 Yes, 7 No; saving the current mode's measurement (false: cancelled or failed).
    virtual int AskSaveChanges() = 0;
    virtual bool SaveMeasurement() = 0;
    virtual TMeasurementHeader MeasurementHeader() = 0;
    virtual void FillHeaderEnvironment() = 0;
    // The ".dt2" file a cycle is inserted from; empty when the dialog was cancelled.
    virtual QString ChooseInsertFile() = 0;
    // The link: a command byte to the head, the interface's data-error flag, the watchdog.
    virtual void SendHeadCommand(uint8_t byte) = 0;
    virtual bool DataErrorActive() = 0;
    virtual void SetLinkWatchdogEnabled(bool on) = 0;
    // The link to the head, whose differences the runs go through.
    virtual instrument::LinkPort& HeadPort() = 0;
    // The flatness page: the map built from the lines, "&Nowa Mapa" offered, the recent files.
    virtual void BuildFlatnessMap() = 0;
    virtual void EnableNewMap() = 0;
    virtual void ShowRecentFlatnessFiles() = 0;
    virtual void ShowMainPage(int page) = 0;

    // What the results, the summary and the start point ask of the window
    // (PositioningPage_results.cpp, PositioningPage_summary.cpp).
    // The positioning run and its statistics by point, forward and backward, as last evaluated.
    virtual const TCykl& Cycles() = 0;
    virtual const TPunkt& ForwardStats() = 0;
    virtual const TPunkt& BackwardStats() = 0;
    // The machine table, whose limits the results by standard mark.
    virtual const TMachineTable& MachineTable() = 0;
    // What the status bar summary is made from: the settings and the menu commands it names.
    virtual summary::SummaryInput ParameterSummaryInput() = 0;

    // --- the two-axis review (PositioningPage_twoaxis.cpp) ---
    // The second-axis cycles of a run with the two-axis detector, and the straightness points
    // (their mean goes there).
    virtual const TCykl& SecondAxisCycles() = 0;
    virtual TPunkt& StraightnessPoints() = 0;
    // How straightness points are plotted under the current settings and measurement mode.
    virtual evaluation::StraightnessPlotOptions StraightnessPlotSettings() = 0;
    // The point store's straightness series from `plot`: the horizontal plane, and the vertical
    // one with `bothPlanes`.
    virtual void FillStraightnessSeries(const evaluation::StraightnessPlot& plot, bool bothPlanes) = 0;
    // The point store fits its line through the second-axis points shown.
    virtual void FitXYCycleLine() = 0;
    // The reversal error of positioning cycle `cycle` (1-based), none when it has none.
    virtual std::optional<QString> CycleBacklashCaption(int cycle) = 0;
};

// Why a run without the XY detector's data has no two-axis review, and which option records them.
QString NoTwoAxisDataText();

class PositioningPage final : public QObject, public PositioningPageRequests, public modes::PositioningPageView {
public:
    PositioningPage(QObject* owner, PositioningPageCalls& calls);

    QWidget* Build();

    // --- handlers ---
    void ButtonPozStartClick();
    void ButtonPozMainMenuClick();
    void ButtonZaliczeniePunktuClick();
    void ZakonczeniePozNastepnyClick();
    void ZakonczeniePozPowtorzClick();
    void ZakonczeniePozPrzegladajClick();
    void ZakonczeniePozRaportClick();
    void ZakonczeniePozKoniecClick();
    void ButtonPozNastepnyClick();
    void ButtonPozPoprzedniClick();
    void ButtonPozUsunClick();
    void ButtonPozWstawClick();
    void ButtonPozPoprzednieClick();
    void ButtonRaportPoprzednieClick();
    void ButtonPozRaportClick();
    void ButtonKresParametryClick();
    void BRozdzielClick();
    void ComboBoxNormaChange();
    // The waiting time of automatic acceptance: the bar's position, tenths of a second.
    void ScrollBar16Change();
    // 100 ms while the axis stands on a straightness line: the point is accepted when the
    // waiting time has passed.
    void TimerZaliczeniePunktuTimer();
    // 500 ms after a point was accepted: the prompt to move the reflector on.
    void TimerProstoliniowosc1Timer();
    void SetAcceptTimerEnabled(bool on);
    // The acceptance wait counts from nothing again.
    void RestartAcceptWait() { AcceptWaitTicks = 0; }
    // Ticks of TimerZaliczeniePunktu so far in the current wait.
    uint8_t AcceptWaitTickCount() const { return AcceptWaitTicks; }
    void SetMoveTimerEnabled(bool on);
    bool AcceptTimerActive() const;
    bool MoveTimerActive() const;
    void SetStartPointEnabled(bool on);

    // --- what the window asks of the page (PositioningPageRequests) ---
    // The start (PositioningPage.cpp, _results, _twoaxis, _summary, _window).
    void Connect() override;
    void ConnectResults() override;
    void ConnectTwoAxisReview() override;
    void ConnectSummary() override;
    void ConnectDigitSwitch() override;
    void ClearValueLabels() override;
    void SplitResultsColumns() override;
    void UseSmallStatusFont() override;
    void ShowGridHeadings(const QString& pointCaption) override;
    bool GridHeadingsShown() const override;
    void InstallGridDrawing(int32_t& widthSeen, const QLabel* fontSource) override;
    QProgressBar* PositioningGauge() const override { return GaugePozycjonowanie; }
    QProgressBar* StraightnessGauge() const override { return GaugeProsto; }
    void BindPointStore(PointStorePlotMaker& make) override;
    // The language and the stored choices (PositioningPage_window.cpp).
    void TranslateCaptions(bool resolution10) override;
    void ShowResolution(bool tenNm) override;
    bool ResolutionSwitchShown() const override;
    void ShowMachines(const QStringList& names, int current) override;
    void ShowResultsChoice(int standard, const QString& machine) override;
    QString ChosenMachine() const override;
    int ChosenStandard() const override;
    void ShowPlottedCharacteristics(const PlottedCharacteristics& shown) override;
    PlottedCharacteristics PlottedCharacteristicsShown() const override;
    void SetWaitingTime(int tenths) override;
    int WaitingTime() const override;
    // The page entered and the view menu (PositioningPage_runs.cpp, _window).
    void ShowPositioningEntry(bool byPointNumber) override;
    void ShowStraightnessEntry(int method) override;
    void HideStraightnessReadouts() override;
    void ShowSecondAxisChart(bool on) override;
    void DisableStart(bool straightnessLine) override;
    bool StartEnabled() const override;
    void ShowAcceptButton(bool on) override;
    void ShowAutomaticAcceptance(bool automatic) override;
    void HideValueLabels() override;
    void HideBacklashLine() override;
    void ShowChartBackground(const QString& path) override;
    void ShowTargetPanel(bool on) override;
    void ShowDeviationGrid(bool on) override;
    void Numerpunktu1Click() override;
    void Dystans1Click() override;
    void ShowXAxisTitle(const QString& title) override;
    void ChooseCharacteristics() override;
    void CopyChart() override;
    void EditValueAxisScale() override;
    void SetChartAxesAutomatic() override;
    // The run (PositioningPage.cpp, _runs): the run views are the page's controls, and the rest
    // of the window through PositioningPageCalls.
    PositioningRunView& RunView() override;
    StraightnessRunView& StraightnessView() override;
    void ShowRunButtons(const PositioningRun& run) override;
    void ShowInWindow(bool on) override;
    void ShowAccepted(bool on) override;
    void ShowTarget(double mm) override;
    void ShowMeasuredPosition(double v) override;
    void ShowStraightnessValue(double v) override;
    void ShowStraightnessUnit(const QString& unit) override;
    void ShowDetector(double x, double y) override;
    void ShowStraightnessInfo(const QString& text) override;
    void ShowUpperPrompt(const QString& text) override;
    void HideUpperPrompt() override;
    void StartMoveHint() override;
    void DropZeroLineEnd() override;
    void DisableNextCycle() override;
    void ShowRunStopped() override;
    bool ShowStatusMessage(const QString& text) override;
    WarmUpControls SignalWarmUpControls() const override;
    modes::PositioningPageView& ModeView() override { return *this; }
    void ShowRunningButtons() override;
    void SetBackCaption(const QString& text) override;
    void SetChartTitle(const QString& title) override;
    // The results, the summary and the start point (PositioningPage_results.cpp, _summary).
    void ShowResultsLayout() override;
    void ShowResultsTitle() override;
    bool ShowsResults() const override;
    void ShowEvaluatedRun(bool refill) override;
    void FillResults() override;
    void ShowParameterSummary() override;
    void ShowStartPoint() override;
    void EnterStartPoint(double shown) override;
    // A run loaded or imported (PositioningPage_window.cpp, _twoaxis).
    void SetDeleteCycleEnabled(bool on) override;
    void ShowCycleBacklash(const std::optional<QString>& caption) override;
    void ShowLoadedRun() override;
    void ShowImportedRun(const std::optional<QString>& backlash) override;
    bool ShowsTwoAxisReview() const override;
    bool ShowsStraightnessLine() const override;
    void RedrawTwoAxisReview() override;
    // The second-axis cycles of a positioning run hold their positions in mm (the run's
    // targets), drawn as they are whatever the length unit.
    void PlotStraightnessOf(const TPunkt& points, bool bothPlanes, bool positionsInMm = false) override;
    // What printing reads (PositioningPage_results.cpp).
    const platform::TChart& ChartToPrint() const override;
    const platform::TChart& SecondAxisChartToPrint() const override;
    int ButtonPageShown() const override;
    QString ChosenStandardName() const override;
    QStringList ResultRows() const override;
    QString BacklashText() const override;
    QString SecondAxisErrorText() const override;

    // --- what the mode sequences show before a linear reading (PositioningPageView; also
    // ShowAcceptButton and ShowAutomaticAcceptance above) ---
    void ShowPositioningReadouts(bool targetShown, bool deviationTableShown) override;
    void HidePositioningReadouts() override;
    void ShowStraightnessReadouts() override;
    void HideStraightnessGauge() override;
    void ShowStartButton() override;
    void EnableStart() override;

    // --- the two-axis review (PositioningPage_twoaxis.cpp) ---
    // The second-axis cycle of the current cycle on both straightness charts; nothing without
    // second-axis cycles.
    void BPomiaryXYClick();
    void sbXYFirstClick();
    void sbXYPoprzedniClick();
    void sbXYNastepnyClick();
    void sbXYLastClick();
    // The mean of the second-axis cycles.
    void bRaoprtXYClick();
    // Back to the positioning review.
    void BPowrotDoPozClick();
    void Button4Click();
    // The positioning review's first and last cycle, with its reversal error.
    void sbFirstCycleClick();
    void sbLastCycleClick();
    // The zero line across WykresOsY while its value axis includes 0.
    void WykresOsYBeforeDrawAxes();
    // The results list's columns as wide as their headings and widest texts need, sharing the
    // rest of the list; the list asks the layout for at least their sum.
    void FitResultsColumns();

protected:
    // PunktStartowy: the whole text selected on entry, the value formatted on leaving, the
    // stored value shown when the page comes up.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class RunViews;
    RunViews* runViews_ = nullptr;  // a child of the page, made on first use
    // PunktStartowy's text into StartPoint (mm).
    void PunktStartowyChange();
    void wykresBeforeDrawAxes();
    void UpDown1Click();
    platform::TLineSeries* LiniaZera = nullptr;
    TRealSpinEdit* PunktStartowy = nullptr;
    QLabel* Label68 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    // One cell of ListboxWyniki: the value column red when the row's value is over its limit.
    void ListboxWynikiDrawCell(int index, int col, QPainter* p, const QRect& rect, bool selected);
    // The chart's series points, refilled on every evaluation (buffers kept).
    std::vector<evaluation::SeriesValues> SeriesBuffers;

    // Second-axis cycle c (1-based, kept within the cycles) on both straightness charts.
    void ShowXYCycle(int cycle);
    // The review's axis titles on both straightness charts.
    void ShowTwoAxisTitles();
    // The review shows the mean of the cycles rather than one cycle.
    bool twoAxisMeanShown_ = false;
    void ShowPositioningCycleWithBacklash(int cycle);
    QPushButton* BPomiaryXY = nullptr;  // review page
    QPushButton* BProst2 = nullptr;     // end-of-run page
    QToolButton* sbFirstCycle = nullptr;
    QToolButton* sbLastCycle = nullptr;
    QToolButton* sbXYFirst = nullptr;
    QToolButton* sbXYPoprzedni = nullptr;
    QToolButton* sbXYNastepny = nullptr;
    QToolButton* sbXYLast = nullptr;
    QLabel* lOpisXY = nullptr;
    QPushButton* bRaoprtXY = nullptr;
    QPushButton* BPowrotDoPoz = nullptr;
    QPushButton* Button4 = nullptr;
    platform::TLineSeries* LiniaZeraOsy = nullptr;

    // The prompts over the chart and the straightness unit.
    void BuildPrompts();
    // The prompts just above and just below the chart's middle.
    void PlacePrompts();
    // A run button's handler: the run's step, then the buttons follow its state.
    void RunStep(void (PositioningRun::*step)());
    void ChooseXAxis(bool byDistance);
    // The readouts column as wide as the results need while they show.
    void FitSideToResults();

    PositioningPageCalls& calls_;
    QTimer* TimerZaliczeniePunktu = nullptr;
    QTimer* TimerProstoliniowosc1 = nullptr;
    // Ticks of TimerZaliczeniePunktu in the current wait for a point.
    uint8_t AcceptWaitTicks = 0;
    // Ticks of TimerProstoliniowosc1 since the last accepted point.
    uint8_t MoveHintTicks = 0;
    platform::TChart* wykres = nullptr;
    platform::TChart* WykresOsY = nullptr;
    QWidget* PanelWykresyProsto = nullptr;
    TDisplay* DispWarMierzona = nullptr;
    TDisplay* DispWarZadana = nullptr;
    QFrame* PanelWarMierzona = nullptr;
    QFrame* PanelWarZadana = nullptr;
    QFrame* PanelWarProsto = nullptr;
    QFrame* PanelWarProstoY = nullptr;
    QFrame* Panel2OsWar = nullptr;
    TDisplay* Disp2oswar = nullptr;
    QLabel* Label38 = nullptr;
    TDisplay* DisplayProst = nullptr;
    TDisplay* DispProstoY = nullptr;
    QProgressBar* GaugePozycjonowanie = nullptr;
    QProgressBar* GaugeProsto = nullptr;
    QTableWidget* GridOdchylka = nullptr;
    QLabel* LabelLuzZwrotny = nullptr;
    QLabel* LabBladProsY = nullptr;
    QLabel* LabZal = nullptr;
    QLabel* LabOkno = nullptr;
    QLabel* Label26 = nullptr;
    QPushButton* BRozdziel = nullptr;
    QFrame* PanelWyniki = nullptr;
    QWidget* SideBox = nullptr;
    QComboBox* ComboBoxNorma = nullptr;
    QComboBox* CBMaszyna = nullptr;
    THeaderListbox* ListboxWyniki = nullptr;
    QStackedWidget* NotebookButton = nullptr;
    QPushButton* ButtonPozStart = nullptr;
    QPushButton* ButtonZaliczeniepunktu = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QScrollBar* ScrollBar16 = nullptr;
    QLabel* Label139 = nullptr;
    QPushButton* ButtonPozMainMenu = nullptr;
    QPushButton* ButtonPozPoprzedni = nullptr;
    QPushButton* ButtonPozNastepny = nullptr;
    QPushButton* ButtonPozUsun = nullptr;
    QPushButton* ButtonPozWstaw = nullptr;
    QPushButton* ButtonPozRaport = nullptr;
    QPushButton* ButtonPozPoprzednie = nullptr;
    QPushButton* ButtonRaportPoprzednie = nullptr;
    QPushButton* ButtonKresParametry = nullptr;
    QPushButton* ZakonczeniePozNastepny = nullptr;
    QPushButton* ZakonczeniePozPowtorz = nullptr;
    QPushButton* ZakonczeniePozPrzegladaj = nullptr;
    QPushButton* ZakonczeniePozRaport = nullptr;
    QPushButton* ZakonczeniePozKoniec = nullptr;
    pagecontrols::PanelStatusBar* StatusBar1 = nullptr;
    QLabel* Label124 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* LabelJedProsto = nullptr;
};
