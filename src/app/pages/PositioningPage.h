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
// (PositioningPage_summary.cpp). It reaches the rest of the window through PositioningPageCalls.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/rules/MainMenuCommands.h"
#include "evaluation/MeasurementHeader.h"
#include "evaluation/PositioningStats.h"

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
class TPunkt;
class PositioningRun;
class PositioningRunView;
class StraightnessRunView;
class PointStorePlotMaker;
struct WarmUpControls;
namespace modes {
enum class ModeControl;
}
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
    // The reversal error of the current cycle; none when it has none or the settings hide it.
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
    // The reversal error of positioning cycle `cycle` (1-based), none when it has none; and
    // whether the settings show it.
    virtual std::optional<QString> CycleBacklashCaption(int cycle) = 0;
    virtual bool BacklashShown() = 0;
};

class PositioningPage final : public QObject {
public:
    PositioningPage(QObject* owner, PositioningPageCalls& calls);

    QWidget* Build();
    // Connects the page's buttons, choices, scroll bar and timers.
    void Connect();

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
    // The chart's x axis by point number or by distance (the chart pop-up's commands).
    void Numerpunktu1Click();
    void Dystans1Click();
    // 100 ms while the axis stands on a straightness line: the point is accepted when the
    // waiting time has passed.
    void TimerZaliczeniePunktuTimer();
    // 500 ms after a point was accepted: the prompt to move the reflector on.
    void TimerProstoliniowosc1Timer();

    // A point was accepted: the wait for the next starts once the prompt to move on has shown.
    void StartMoveHint();
    // Label124 alone over the chart, just above its middle, with `text`.
    void ShowUpperPrompt(const QString& text);
    void SetAcceptTimerEnabled(bool on);
    void SetMoveTimerEnabled(bool on);
    bool AcceptTimerActive() const;
    bool MoveTimerActive() const;
    // The end-of-run and review buttons follow the run's state.
    void ShowRunButtons(const PositioningRun& run);
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    WarmUpControls SignalWarmUpControls() const;
    // The page's controls the mode sequences act on; null for one it does not own.
    QObject* ModeControlOf(modes::ModeControl c) const;

    // --- the run views and what the runs show (PositioningPage_runs.cpp) ---
    // The views the positioning and straightness runs show through: the page's controls, and
    // the rest of the window through PositioningPageCalls.
    PositioningRunView& RunView();
    StraightnessRunView& StraightnessView();
    // The acceptance engine's signs: the reading is in the target window, the point is
    // accepted, the target (mm, shown in inches with length unit 1).
    void ShowInWindow(bool on);
    void ShowAccepted(bool on);
    void ShowTarget(double mm);
    // A straightness line's prompt above the chart's middle, the one below hidden; the prompt
    // above hidden (the axis is back at the start).
    void ShowStraightnessInfo(const QString& text);
    void HideUpperPrompt();
    // The reading: the measured position, the position along a straightness line and its
    // unit, the two-axis detector's X and Y.
    void ShowMeasuredPosition(double v);
    void ShowStraightnessValue(double v);
    void ShowStraightnessUnit(const QString& unit);
    void ShowDetector(double x, double y);
    // Manual acceptance chosen: its button shows.
    void ShowAcceptButton(bool on);
    // Automatic acceptance on a straightness line: the waiting time shows instead of the button.
    void ShowAutomaticAcceptance(bool automatic);
    // The page entered for a positioning run (x axis by point number or by distance) or for a
    // straightness line of StraightnessMethod `method`; the chart was emptied just before.
    void ShowPositioningEntry(bool byPointNumber);
    void ShowStraightnessEntry(int method);
    // Without a head the straightness readouts stay hidden.
    void HideStraightnessReadouts();
    // The second axis's chart of a two-axis straightness line shows below the first.
    void ShowSecondAxisChart(bool on);
    // No start without a ready head; on a straightness line the acceptance controls go too.
    void DisableStart(bool straightnessLine);
    // The reversal error hidden, with the second axis's straightness error or alone.
    void HideValueLabels();
    void HideBacklashLine();
    // The run's results: the panel and the legend shown, the reversal line emptied, the
    // results button page; after the evaluation the results title.
    void ShowResultsLayout();
    void ShowResultsTitle();
    // The positioning chart's background picture; none for an empty path.
    void ShowChartBackground(const QString& path);
    // Both value axes of the chart scale automatically.
    void SetChartAxesAutomatic();
    // Whether the resolution switch shows (the mode sequences keep the resolution then).
    bool ResolutionSwitchShown() const;
    // The link status window stopped the run: no next cycle; the start offered again.
    void DisableNextCycle();
    void ShowRunStopped();
    // A line on the page's status bar; false while the page is not built.
    bool ShowStatusMessage(const QString& text);
    // The point store's parts on this page: the chart with its series and arrows, the second
    // axis's chart and the deviation table.
    void BindPointStore(PointStorePlotMaker& make);

    // --- what the window asks of the page: the start, the language, the stored choices, a
    // run loaded or imported, the view menu and the chart's commands (PositioningPage_window.cpp) ---
    // The window's start: the reversal and second-axis error lines empty, the results list's
    // columns split a half, a quarter and the rest, the status bar in a small font.
    void ClearValueLabels();
    void SplitResultsColumns();
    void UseSmallStatusFont();
    // The deviation table's heading row, the point column named `pointCaption`; whether it has
    // one yet.
    void ShowGridHeadings(const QString& pointCaption);
    bool GridHeadingsShown() const;
    // The results list's headings and the resolution switch in the current language.
    void TranslateCaptions(bool resolution10);
    // The resolution switch names the resolution the head has now.
    void ShowResolution(bool tenNm);
    // The results' standard and machine: the machines of the table offered (`current` chosen,
    // -1 none), the stored choice shown, the machine chosen (the standard: ChosenStandard).
    void ShowMachines(const QStringList& names, int current);
    void ShowResultsChoice(int standard, const QString& machine);
    QString ChosenMachine() const;
    // The waiting time of automatic acceptance, tenths of a second.
    void SetWaitingTime(int tenths);
    int WaitingTime() const;
    // The review's delete button.
    void SetDeleteCycleEnabled(bool on);
    // The reversal line of the cycle shown: `caption` (none: empty), shown while it has one and
    // `shown` (the settings' choice).
    void ShowCycleBacklash(const std::optional<QString>& caption, bool shown);
    // A run read from a file: its review without the results, the chart's axes automatic, its
    // cycles may be deleted.
    void ShowLoadedRun();
    // A run imported from text: its reversal line as ShowCycleBacklash, the straightness readout
    // hidden, its review.
    void ShowImportedRun(const std::optional<QString>& backlash, bool shown);
    // The view menu's panels: the target value, the deviation table.
    void ShowTargetPanel(bool on);
    void ShowDeviationGrid(bool on);
    // The deviation table draws its own cells (DeviationGrids.h).
    void InstallGridDrawing(int32_t& widthSeen, const QLabel* fontSource);
    // The results of the run show (the results button page).
    bool ShowsResults() const;
    // The start button offers a start.
    bool StartEnabled() const;
    // The chart's commands (the plotted characteristics: ChooseCharacteristics): the chart
    // copied, the value axis's scale edited, the x axis's title.
    void CopyChart();
    void EditValueAxisScale();
    void ShowXAxisTitle(const QString& title);

private:
    class RunViews;
    RunViews* runViews_ = nullptr;  // a child of the page, made on first use

public:

    // --- results, summary, start point, two-axis review, files and printing
    // (PositioningPage_results.cpp) ---

    // The run's results (PositioningPage_results.cpp).
    // The characteristics' lines on the chart (off until a standard switches them on) and the
    // results list's columns and drawing.
    void ConnectResults();
    // The evaluated run on the chart: with `refill` the results list of the chosen standard
    // first; the chart emptied (its title kept on a mere redraw) and the characteristics drawn,
    // by point number or by distance as the pop-up menu says; when every characteristic is off
    // the choice of them is offered.
    void ShowEvaluatedRun(bool refill);
    // The results list again for the standard of ComboBoxNorma against the limits of the machine
    // in CBMaszyna, and the standard's characteristics switched on; nothing before an evaluation.
    void FillResults();
    // The choice of plotted characteristics ("Parametry" on the chart).
    void ChooseCharacteristics();

    // The summary, the zero line, the start point and the readouts' digits
    // (PositioningPage_summary.cpp).
    // The zero line of the chart, drawn across it while its value axis includes 0, and the start
    // point edit PunktStartowy with its unit Label68, just above the resolution switch.
    void ConnectSummary();
    // The digit switch UpDown1 of the measured and target readouts (1..5, start 2: the readouts
    // take 6 - position decimals).
    void ConnectDigitSwitch();
    // The five panels of StatusBar1: the parameters the next positioning, straightness or
    // flatness line run will be made with; on a line the unit of the straightness readout.
    void ShowParameterSummary();
    // The axis turned back: the zero line loses its last point.
    void DropZeroLineEnd();
    // The start point edit shows StartPoint in the length unit (quietly: showing it stores
    // nothing), with its unit.
    void ShowStartPoint();
    // The start point edit takes `shown` (in the length unit) as if typed: StartPoint follows.
    void EnterStartPoint(double shown);
    void SetStartPointEnabled(bool on);

    // What printing reads of the page.
    // The chart of the run and the second axis's chart of a two-axis straightness run.
    const platform::TChart& ChartToPrint() const;
    const platform::TChart& SecondAxisChartToPrint() const;
    // The button page shown: running, review, results, end of run (the two-axis review's after).
    int ButtonPageShown() const;
    // The standard of the results (ComboBoxNorma's index and its name) and the results rows as
    // the list holds them.
    int ChosenStandard() const;
    QString ChosenStandardName() const;
    QStringList ResultRows() const;
    // The reversal error line and the second axis's straightness error line as they read.
    QString BacklashText() const;
    QString SecondAxisErrorText() const;

protected:
    // PunktStartowy: the whole text selected on entry, the value formatted on leaving, the
    // stored value shown when the page comes up.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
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

public:

    // --- the two-axis review (PositioningPage_twoaxis.cpp) ---
    // Builds the review's buttons (the way to the second axis and the first/last cycle buttons
    // of the review page, the second axis of the end-of-run page), its own button page and the
    // zero line of WykresOsY, and connects them.
    void ConnectTwoAxisReview();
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
    // The straightness charts and labels from `points`; both planes with `bothPlanes`.
    // The second-axis cycles of a positioning run hold their positions in mm (the run's
    // targets), drawn as they are whatever the length unit.
    void PlotStraightnessOf(const TPunkt& points, bool bothPlanes, bool positionsInMm = false);

private:
    // Second-axis cycle c (1-based, kept within the cycles) on both straightness charts.
    void ShowXYCycle(int cycle);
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

public:
    // --- what other pages ask of this page through the window ---
    // The run's button pages back on the running page (a velocity run or a flatness line begins).
    void ShowRunningButtons();
    // The caption of the way back (a flatness line goes back to the map, not the main menu).
    void SetBackCaption(const QString& text);
    void SetChartTitle(const QString& title);
    // The signal gauges of a positioning run and of a straightness line, which the window keeps
    // with the other pages' gauges for their limits.
    QProgressBar* PositioningGauge() const { return GaugePozycjonowanie; }
    QProgressBar* StraightnessGauge() const { return GaugeProsto; }
    // The results list's columns as wide as their headings and widest texts need, sharing the
    // rest of the list; the list asks the layout for at least their sum.
    void FitResultsColumns();

private:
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
