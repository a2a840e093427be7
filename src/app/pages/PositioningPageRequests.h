#pragma once
// What the window asks of the positioning and straightness page (page 3). The shell holds the
// page only as this interface: it asks the page to show something or to tell what it shows, and
// never reaches its controls. The page (PositioningPage) implements it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/rules/Settings.h"

class QLabel;
class QObject;
class QProgressBar;
class TPunkt;
class PositioningRun;
class PositioningRunView;
class StraightnessRunView;
class PointStorePlotMaker;
struct WarmUpControls;
namespace modes {
class PositioningPageView;
}
namespace platform {
class TChart;
}

class PositioningPageRequests {
public:
    virtual ~PositioningPageRequests() = default;

    // --- the window's start ---
    // Connects the page's buttons, choices, scroll bar and timers; the characteristics' lines
    // and the results list; the two-axis review; the zero line and the start point; the
    // readouts' digit switch.
    virtual void Connect() = 0;
    virtual void ConnectResults() = 0;
    virtual void ConnectTwoAxisReview() = 0;
    virtual void ConnectSummary() = 0;
    virtual void ConnectDigitSwitch() = 0;
    // The reversal and second-axis error lines empty, the results list's columns split a half, a
    // quarter and the rest, the status bar in a small font.
    virtual void ClearValueLabels() = 0;
    virtual void SplitResultsColumns() = 0;
    virtual void UseSmallStatusFont() = 0;
    // The deviation table's heading row, the point column named `pointCaption`; whether it has
    // one yet; the table draws its own cells (DeviationGrids.h).
    virtual void ShowGridHeadings(const QString& pointCaption) = 0;
    virtual bool GridHeadingsShown() const = 0;
    virtual void InstallGridDrawing(int32_t& widthSeen, const QLabel* fontSource) = 0;
    // The signal gauges of a positioning run and of a straightness line, which the window keeps
    // with the other pages' gauges for their limits.
    virtual QProgressBar* PositioningGauge() const = 0;
    virtual QProgressBar* StraightnessGauge() const = 0;
    // The point store's parts on this page: the chart with its series and arrows, the second
    // axis's chart and the deviation table.
    virtual void BindPointStore(PointStorePlotMaker& make) = 0;

    // --- the language and the stored choices ---
    // The results list's headings and the resolution switch in the current language.
    virtual void TranslateCaptions(bool resolution10) = 0;
    // The resolution switch names the resolution the head has now; whether it shows (the mode
    // sequences keep the resolution then).
    virtual void ShowResolution(bool tenNm) = 0;
    virtual bool ResolutionSwitchShown() const = 0;
    // The results' standard and machine: the machines of the table offered (`current` chosen,
    // -1 none), the stored choice shown, the machine and the standard (ComboBoxNorma's index)
    // chosen.
    virtual void ShowMachines(const QStringList& names, int current) = 0;
    virtual void ShowResultsChoice(int standard, const QString& machine) = 0;
    virtual QString ChosenMachine() const = 0;
    virtual int ChosenStandard() const = 0;
    // The characteristics the chart plots: shown as the stored switches say (a band's two lines
    // follow one switch); as the chart shows them now (a band by its upper line).
    virtual void ShowPlottedCharacteristics(const PlottedCharacteristics& shown) = 0;
    virtual PlottedCharacteristics PlottedCharacteristicsShown() const = 0;
    // The waiting time of automatic acceptance, tenths of a second.
    virtual void SetWaitingTime(int tenths) = 0;
    virtual int WaitingTime() const = 0;

    // --- the page entered, and the view menu ---
    // The page entered for a positioning run (x axis by point number or by distance) or for a
    // straightness line of StraightnessMethod `method`; the chart was emptied just before.
    virtual void ShowPositioningEntry(bool byPointNumber) = 0;
    virtual void ShowStraightnessEntry(int method) = 0;
    // Without a head the straightness readouts stay hidden.
    virtual void HideStraightnessReadouts() = 0;
    // The second axis's chart of a two-axis straightness line shows below the first.
    virtual void ShowSecondAxisChart(bool on) = 0;
    // No start without a ready head; on a straightness line the acceptance controls go too.
    virtual void DisableStart(bool straightnessLine) = 0;
    // The start button offers a start.
    virtual bool StartEnabled() const = 0;
    // Manual acceptance chosen: its button shows; automatic acceptance on a straightness line:
    // the waiting time shows instead of the button.
    virtual void ShowAcceptButton(bool on) = 0;
    virtual void ShowAutomaticAcceptance(bool automatic) = 0;
    // The reversal error hidden, with the second axis's straightness error or alone.
    virtual void HideValueLabels() = 0;
    virtual void HideBacklashLine() = 0;
    // The positioning chart's background picture; none for an empty path.
    virtual void ShowChartBackground(const QString& path) = 0;
    // The view menu's panels: the target value, the deviation table.
    virtual void ShowTargetPanel(bool on) = 0;
    virtual void ShowDeviationGrid(bool on) = 0;
    // The chart's x axis by point number or by distance (the chart pop-up's commands), and its
    // title (the second axis's chart takes a copy, as the two share their positions).
    virtual void Numerpunktu1Click() = 0;
    virtual void Dystans1Click() = 0;
    virtual void ShowXAxisTitle(const QString& title) = 0;
    // The chart holds a straightness or flatness line's points (not emptied for the next line).
    virtual bool ShowsStraightnessLine() const = 0;
    // The chart's commands: the plotted characteristics chosen, the chart copied, the value
    // axis's scale edited; both value axes scaling automatically.
    virtual void ChooseCharacteristics() = 0;
    virtual void CopyChart() = 0;
    virtual void EditValueAxisScale() = 0;
    virtual void SetChartAxesAutomatic() = 0;

    // --- the run ---
    // The views the positioning and straightness runs show through.
    virtual PositioningRunView& RunView() = 0;
    virtual StraightnessRunView& StraightnessView() = 0;
    // The end-of-run and review buttons follow the run's state.
    virtual void ShowRunButtons(const PositioningRun& run) = 0;
    // The acceptance engine's signs: the reading is in the target window, the point is
    // accepted, the target (mm, shown in inches with length unit 1).
    virtual void ShowInWindow(bool on) = 0;
    virtual void ShowAccepted(bool on) = 0;
    virtual void ShowTarget(double mm) = 0;
    // The reading: the measured position, the position along a straightness line and its unit,
    // the two-axis detector's X and Y.
    virtual void ShowMeasuredPosition(double v) = 0;
    virtual void ShowStraightnessValue(double v) = 0;
    virtual void ShowStraightnessUnit(const QString& unit) = 0;
    virtual void ShowDetector(double x, double y) = 0;
    // A straightness line's prompt above the chart's middle, the one below hidden; `text` alone
    // above the middle; the prompt above hidden (the axis is back at the start).
    virtual void ShowStraightnessInfo(const QString& text) = 0;
    virtual void ShowUpperPrompt(const QString& text) = 0;
    virtual void HideUpperPrompt() = 0;
    // A point was accepted: the wait for the next starts once the prompt to move on has shown.
    virtual void StartMoveHint() = 0;
    // The axis turned back: the zero line loses its last point.
    virtual void DropZeroLineEnd() = 0;
    // The link status window stopped the run: no next cycle; the start offered again.
    virtual void DisableNextCycle() = 0;
    virtual void ShowRunStopped() = 0;
    // A line on the page's status bar; false while the page is not built.
    virtual bool ShowStatusMessage(const QString& text) = 0;
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    virtual WarmUpControls SignalWarmUpControls() const = 0;
    // What the mode sequences show on the page before a linear reading.
    virtual modes::PositioningPageView& ModeView() = 0;
    // Another page's run begins on this page: the button pages back on the running page, the
    // caption of the way back (a flatness line goes back to the map), the chart's title.
    virtual void ShowRunningButtons() = 0;
    virtual void SetBackCaption(const QString& text) = 0;
    virtual void SetChartTitle(const QString& title) = 0;

    // --- the results, the summary and the start point ---
    // The run's results: the panel and the legend shown, the reversal line emptied, the results
    // button page; after the evaluation the results title; whether they show.
    virtual void ShowResultsLayout() = 0;
    virtual void ShowResultsTitle() = 0;
    virtual bool ShowsResults() const = 0;
    // Whether the two-axis review shows; drawn again as it stands (the cycle on screen or the
    // mean, with the review's own axis titles) after settings that shape it changed.
    virtual bool ShowsTwoAxisReview() const = 0;
    virtual void RedrawTwoAxisReview() = 0;
    // The evaluated run on the chart: with `refill` the results list of the chosen standard
    // first; the results list again for the chosen standard and machine.
    virtual void ShowEvaluatedRun(bool refill) = 0;
    virtual void FillResults() = 0;
    // The status bar summary: the parameters the next positioning, straightness or flatness line
    // run will be made with.
    virtual void ShowParameterSummary() = 0;
    // The start point edit shows StartPoint in the length unit (quietly: showing it stores
    // nothing); takes `shown` (in the length unit) as if typed: StartPoint follows.
    virtual void ShowStartPoint() = 0;
    virtual void EnterStartPoint(double shown) = 0;

    // --- a run loaded or imported ---
    // The review's delete button.
    virtual void SetDeleteCycleEnabled(bool on) = 0;
    // The reversal line of the cycle shown: `caption`, hidden when there is none.
    virtual void ShowCycleBacklash(const std::optional<QString>& caption) = 0;
    // A run read from a file: its review without the results, the chart's axes automatic, its
    // cycles may be deleted.
    virtual void ShowLoadedRun() = 0;
    // A run imported from text: its reversal line as ShowCycleBacklash, the straightness readout
    // hidden, its review.
    virtual void ShowImportedRun(const std::optional<QString>& backlash) = 0;
    // The straightness charts and labels from `points`; both planes with `bothPlanes`.
    virtual void PlotStraightnessOf(const TPunkt& points, bool bothPlanes, bool positionsInMm = false) = 0;

    // --- what printing reads ---
    // The chart of the run and the second axis's chart of a two-axis straightness run.
    virtual const platform::TChart& ChartToPrint() const = 0;
    virtual const platform::TChart& SecondAxisChartToPrint() const = 0;
    // The button page shown: running, review, results, end of run (the two-axis review's after).
    virtual int ButtonPageShown() const = 0;
    // The standard's name and the results rows as the list holds them.
    virtual QString ChosenStandardName() const = 0;
    virtual QStringList ResultRows() const = 0;
    // The reversal error line and the second axis's straightness error line as they read.
    virtual QString BacklashText() const = 0;
    virtual QString SecondAxisErrorText() const = 0;
};
