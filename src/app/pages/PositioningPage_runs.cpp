// The positioning page's side of the runs: the views PositioningRun and StraightnessRun show
// through, what the acceptance engine and the reading show on the page, the page's entries and
// the point store's parts on its charts and deviation table.
#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>

#include "app/dialogs/LinearyzujWykres.h"
#include "app/pages/PageControls.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/pages/PositioningPage.h"
#include "app/rules/ParameterSummary.h"
#include "app/rules/UnitConversions.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/StraightnessRun.h"
#include "app/dialogs/ZrWsDlg.h"
#include "evaluation/PointStore.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/Display.h"
#include "foundations/FR_Utils.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"

namespace {

// 0.03937007874015748 is 1/25.4, so a length in millimetres times this gives inches; for example
// 25.4 mm becomes 1.0 in.
constexpr double kMmToInch = 0.03937007874015748;
// This is the NotebookButton page that ShowResultsLayout switches to when results appear;
// ShowPositioningEntry and ShowStraightnessEntry go back to page 0.
constexpr int kResultsButtonPage = 2;

// These helpers do nothing when handed a null pointer, so callers can pass widgets or commands
// that may be absent without checking first.
void showIf(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}
void enableIf(QWidget* w, bool on) {
    if (w) w->setEnabled(on);
}
void enableIf(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}
// The text is set before the label is shown, so a hidden prompt never appears with its old text.
void showPrompt(QLabel* l, const QString& text) {
    if (!l) return;
    l->setText(text);
    l->show();
}
void showOn(TDisplay* d, double v) {
    if (d) d->SetValue(v);
}
void setTitle(platform::TChart* chart, const QString& title) {
    if (chart) chart->SetTitleText(title);
}
void setAxisTitles(platform::TChart* chart, const QString& left, const QString& bottom) {
    if (!chart) return;
    chart->LeftAxis().SetTitle(left);
    chart->BottomAxis().SetTitle(bottom);
}
// Formats today's date in the system locale's short format; it is used in the titles of new
// positioning and straightness charts.
QString today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

}  // namespace

// Both runs' views over the page: what shows on the page is done here, the rest goes to the
// window through the page's calls. The hooks the two views share act alike.
class PositioningPage::RunViews final : public QObject, public PositioningRunView, public StraightnessRunView {
public:
    // Parenting to the page lets Qt delete this object along with the page; the page and calls_
    // are held by reference and must outlive it.
    RunViews(PositioningPage& page, PositioningPageCalls& calls) : QObject(&page), p_(page), calls_(calls) {}

    // --- shared ---
    void ClearChartBackground() override { SetChartBackground(p_.wykres, QString()); }
    void RestartCounting() override { calls_.RestartCounting(); }
    // Through enableIf, a missing accept button is skipped rather than dereferenced.
    void SetAcceptButtonEnabled(bool on) override { enableIf(p_.ButtonZaliczeniepunktu, on); }
    void SetStartCaption(const QString& c) override {
        if (p_.ButtonPozStart) p_.ButtonPozStart->setText(c);
    }
    int AskSaveChanges() override { return calls_.AskSaveChanges(); }
    void EnableMenuItemsByTag(const TTagSet& tags, bool on) override { calls_.EnableMenuItemsByTag(tags, on); }
    void SetStart1Enabled(bool on) override { enableIf(calls_.Commands().Start1, on); }
    TMeasurementHeader MeasurementHeader() override { return calls_.MeasurementHeader(); }
    // Shows a modal error box with only an OK button; its answer is ignored.
    void ReportError(const QString& m) override { MessageDlg(m, TMsgDlgType::mtError, mbOK); }

    // --- PositioningRunView ---
    void ResetChartAndGrid() override { calls_.ResetPositioningChart(); }
    void SetChartTitle(const QString& t) override { setTitle(p_.wykres, t); }
    void PlotPositioningCycles() override { calls_.PlotPositioningCycles(); }
    void ShowPositioningCycle(int n) override { calls_.ShowPositioningCycle(n); }
    // A new run's chart is titled with the positioning caption and today's date, for example
    // "<stWykresPoz> - <date>", and only then gets its background from the window.
    void PrepareNewRunChart() override {
        setTitle(p_.wykres, Msg("stWykresPoz") + QStringLiteral(" - ") + today());
        calls_.ShowPositioningBackground();
    }
    // Hides both the backlash label and LabBladProsY through HideValueLabels, whereas the page's
    // HideBacklashLine hides only the backlash label.
    void HideBacklash() override {
        // The second axis's straightness figure of a two-axis review belongs to that review.
        p_.HideValueLabels();
    }
    // The window supplies an optional caption; with none the label is hidden, so no stale backlash
    // figure stays on screen.
    void ShowBacklash() override {
        if (!p_.LabelLuzZwrotny) return;
        if (const auto caption = calls_.BacklashCaption()) {
            p_.LabelLuzZwrotny->setText(*caption);
            p_.LabelLuzZwrotny->show();
        } else {
            p_.LabelLuzZwrotny->hide();
        }
    }
    void ResetHeadFlags() override { calls_.ResetHeadFlags(); }
    // The X-axis menu and the start point are switched together, so neither can be changed alone
    // while a run is in progress.
    void SetSetupControlsEnabled(bool on) override {
        enableIf(calls_.Commands().MenuOsX, on);
        p_.SetStartPointEnabled(on);
    }
    void ShowButtonPage(int page) override {
        if (p_.NotebookButton) p_.NotebookButton->setCurrentIndex(page);
    }
    void SetTableEnabled(bool on) override { enableIf(calls_.Commands().TabelaPomiarow, on); }
    void SetStopEnabled(bool on) override { enableIf(calls_.Commands().Stop1, on); }
    void HideAcceptLabels() override {
        showIf(p_.LabZal, false);
        showIf(p_.LabOkno, false);
        // A stop while the run waited for the axis at the start ends that wait too.
        showIf(p_.Label124, false);
    }
    // Reports false when the page has no start button, not only when the button is disabled.
    bool StartButtonEnabled() override { return p_.ButtonPozStart && p_.ButtonPozStart->isEnabled(); }
    void ShowPositioningPanels() override { calls_.ShowPositioningPanels(); }
    void HidePositioningPanels() override { calls_.HidePositioningPanels(); }
    // The mode caption is refreshed after the end-of-run view, so it reflects the state that view
    // leaves behind.
    void ShowPositioningOnEnd() override {
        calls_.ShowPositioningOnEnd();
        calls_.ShowModeCaption();
    }
    void ShowResults() override { calls_.ShowResults(); }
    // Undoes what ShowResultsLayout sets up: the legend and the results panel are hidden and the
    // backlash label shown again, with the parameters command disabled.
    void ReturnToReviewControls() override {
        enableIf(calls_.Commands().Parametry1, false);
        SetChartLegendVisible(p_.wykres, false);
        showIf(p_.LabelLuzZwrotny, true);
        showIf(p_.PanelWyniki, false);
    }
    // Asks, for example for cycle 3, "<stUsunac> 3 ?" under the confirmation caption; only a Yes
    // answer returns true.
    bool ConfirmDeleteCycle(int cycle) override {
        return MessageDlgCaption(Msg("stPotwierdz"),
                                 Msg("stUsunac") + QStringLiteral(" ") + QString::number(cycle) + QStringLiteral(" ?"),
                                 TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    }
    // Both this and SaveMeasurement below go to the same window call, so the two views save in the
    // same way.
    bool SaveWithDialog() override { return calls_.SaveMeasurement(); }
    // The insert-source dialog opens modally over the positioning chart's top-level window, and
    // its result is returned unchanged.
    int AskInsertSource() override { return TZrWsDlg::Execute(p_.wykres->window()); }
    void ShowLargeErrorAdvice() override { ShowLargeErrorWarning(p_.wykres->window()); }
    QString ChooseInsertFile() override { return calls_.ChooseInsertFile(); }

    // --- StraightnessRunView ---
    void SendCommandByte(uint8_t b) override { calls_.SendHeadCommand(b); }
    void HideValueLabels() override { p_.HideValueLabels(); }
    bool SaveMeasurement() override { return calls_.SaveMeasurement(); }
    bool DataErrorActive() override { return calls_.DataErrorActive(); }
    instrument::LinkPort& HeadPort() override { return calls_.HeadPort(); }
    // Hands out the head port's own lock rather than a separate one, so the run and the port
    // serialise their sends on one recursive mutex; being recursive, it lets a thread that already
    // holds it lock it again.
    std::recursive_mutex& SendLock() override { return calls_.HeadPort().SendLock(); }
    // Besides the window resetting the positioning chart, the second-axis chart loses all its
    // series and its title.
    void ResetCharts() override {
        calls_.ResetPositioningChart();
        if (p_.WykresOsY) {
            p_.WykresOsY->ClearAllSeries();
            p_.WykresOsY->SetTitleText(QString());
        }
    }
    void FillHeaderEnvironment() override { calls_.FillHeaderEnvironment(); }
    bool AutomaticAccept() override { return calls_.AutomaticAccept(); }
    // Without the scroll bar the waiting time falls back to 70.
    int WaitingTime() override { return p_.ScrollBar16 ? p_.ScrollBar16->value() : 70; }
    // The range is set before the value because QProgressBar ignores a value outside its current
    // range; for example, with an old range of 0..10, pos 50 for a new range of 0..100 would
    // otherwise be lost.
    void SetProgress(int lo, int hi, int pos) override {
        if (!p_.ProgressBar2) return;
        p_.ProgressBar2->setRange(lo, hi);
        p_.ProgressBar2->setValue(pos);
    }
    void ShowAcceptButton() override { showIf(p_.ButtonZaliczeniepunktu, true); }
    void ShowAcceptPrompt(const QString& text) override { showPrompt(p_.Label124, text); }
    void HidePrompts() override {
        showIf(p_.Label124, false);
        showIf(p_.Label20, false);
    }
    // Lines are joined with newlines into the main chart's title, so {"A", "B"} gives a two-line
    // title; the second chart gets a title of its own.
    void SetChartTitles(const QStringList& lines, const QString& second) override {
        setTitle(p_.wykres, lines.join(u'\n'));
        setTitle(p_.WykresOsY, second);
    }
    void SetMenuOsXEnabled(bool on) override { enableIf(calls_.Commands().MenuOsX, on); }
    void SetStartPointEnabled(bool on) override { p_.SetStartPointEnabled(on); }
    void SetAcceptTimerEnabled(bool on) override { p_.SetAcceptTimerEnabled(on); }
    void RestartAcceptWait() override { p_.RestartAcceptWait(); }
    void SetMoveTimerEnabled(bool on) override { p_.SetMoveTimerEnabled(on); }
    void SetStop1Enabled(bool on) override { enableIf(calls_.Commands().Stop1, on); }
    void SetBaseLengthEnabled(bool on) override { enableIf(calls_.Commands().Dlugoscpodstawki, on); }
    bool ConfirmEndRun() override {
        return MessageDlg(Msg("stKoniecPomiaru"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    }
    void PlotStraightness() override { calls_.PlotStraightness(); }
    void BuildFlatnessMap() override { calls_.BuildFlatnessMap(); }
    void EnableNewMap() override { calls_.EnableNewMap(); }
    void ShowMenuItemsByTag(const TTagSet& tags, bool on) override { calls_.ShowMenuItemsByTag(tags, on); }
    // The global qualifier calls the free ShowMessage function; without it, the call would resolve
    // to this member and recurse.
    void ShowMessage(const QString& m) override { ::ShowMessage(m); }
    void SetLinkWatchdogEnabled(bool on) override { calls_.SetLinkWatchdogEnabled(on); }
    void StopReading() override { calls_.StopReading(); }
    void ShowMainPage(int page) override { calls_.ShowMainPage(page); }
    void UpdateCaption() override { calls_.UpdateCaption(); }
    void ShowModeCaption() override { calls_.ShowModeCaption(); }
    // The view's name differs from the window call it forwards to, ShowRecentFlatnessFiles.
    void UpdateRecentFlatnessMenu() override { calls_.ShowRecentFlatnessFiles(); }
    // Only hides the straightness command, and only when the window provides it.
    void HideStraightnessMenuItem() override {
        if (QAction* a = calls_.Commands().PomiarProstoliniowosc) a->setVisible(false);
    }
    void SetBackButtonCaption(const QString& c) override {
        if (p_.ButtonPozMainMenu) p_.ButtonPozMainMenu->setText(c);
    }

private:
    PositioningPage& p_;
    PositioningPageCalls& calls_;
};

// This and StraightnessView create a single RunViews on first use and both return it, so either
// run can come first and both share one object.
PositioningRunView& PositioningPage::RunView() {
    if (!runViews_) runViews_ = new RunViews(*this, calls_);
    return *runViews_;
}

StraightnessRunView& PositioningPage::StraightnessView() {
    if (!runViews_) runViews_ = new RunViews(*this, calls_);
    return *runViews_;
}

// --- what the acceptance engine and the reading show ---

void PositioningPage::ShowInWindow(bool on) { showIf(LabOkno, on); }
void PositioningPage::ShowAccepted(bool on) { showIf(LabZal, on); }
// With LengthUnit 1 the target is shown in inches, for example 25.4 mm shows as 1.0;
// ShowMeasuredPosition below shows its value as given, without conversion.
void PositioningPage::ShowTarget(double mm) { showOn(DispWarZadana, calls_.Values().LengthUnit == 1 ? mm * kMmToInch : mm); }

// The upper prompt carries the text and Label20 is hidden, so only one prompt shows at a time.
void PositioningPage::ShowStraightnessInfo(const QString& text) {
    showPrompt(Label124, text);
    showIf(Label20, false);
}

void PositioningPage::HideUpperPrompt() { showIf(Label124, false); }

void PositioningPage::ShowMeasuredPosition(double v) { showOn(DispWarMierzona, v); }
void PositioningPage::ShowStraightnessValue(double v) { showOn(Disp2oswar, v); }

void PositioningPage::ShowStraightnessUnit(const QString& unit) {
    if (Label38) Label38->setText(unit);
}

// The detector's two readings go to two displays, x to DisplayProst and y to DispProstoY.
void PositioningPage::ShowDetector(double x, double y) {
    showOn(DisplayProst, x);
    showOn(DispProstoY, y);
}

// --- acceptance choices ---

void PositioningPage::ShowAcceptButton(bool on) { showIf(ButtonZaliczeniepunktu, on); }

// Automatic acceptance shows the progress bar, the waiting-time scroll bar and Label139 and hides
// the accept button; manual acceptance does the opposite, so only one way of accepting is on
// screen.
void PositioningPage::ShowAutomaticAcceptance(bool automatic) {
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar2, ScrollBar16, Label139}) showIf(w, automatic);
    showIf(ButtonZaliczeniepunktu, !automatic);
}

// --- entries ---

void PositioningPage::ShowPositioningEntry(bool byPointNumber) {
    // The page is shared with straightness: none of its readouts stays from a straightness visit.
    for (QWidget* w : std::initializer_list<QWidget*>{WykresOsY, PanelWyniki, PanelWarProsto, PanelWarProstoY,
                                                      Panel2OsWar, GaugeProsto})
        showIf(w, false);
    // The ampersand marks S as the button's keyboard mnemonic in Qt.
    if (ButtonPozStart) ButtonPozStart->setText(QStringLiteral("&Start"));
    // The left axis is the error in micrometres; the bottom axis title depends on whether points
    // are plotted by number and on the length unit.
    setAxisTitles(wykres, Msg("stBlad") + QStringLiteral(" [ µm ]"),
                  PositionAxisTitle(kModePositioning, byPointNumber, calls_.Values().LengthUnit));
    // When plotting by point number the bottom axis uses whole-number ticks, since point numbers
    // are integers.
    wykres->BottomAxis().SetWholeNumberTicks(byPointNumber);
    SetChartLegendVisible(wykres, false);
    setTitle(wykres, Msg("stWykresPoz") + QStringLiteral(" - ") +
                         QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    if (NotebookButton) NotebookButton->setCurrentIndex(0);
    // The results-only labels and the automatic-acceptance controls start hidden until a run or
    // its results call for them.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelLuzZwrotny, LabBladProsY, ProgressBar2, ScrollBar16, Label139})
        showIf(w, false);
}

// Unlike ShowPositioningEntry, this dereferences its widgets directly, so the straightness widgets
// must exist when it is called.
void PositioningPage::ShowStraightnessEntry(int method) {
    showIf(PanelWyniki, false);
    ButtonPozStart->setText(QStringLiteral("&Start"));
    WykresOsY->ClearAllSeries();
    WykresOsY->SetTitleText(QString());
    // Both charts get the same axis titles: deviation in micrometres against the distance along
    // the axis.
    const QString deviation = Msg("stBladProsto") + QStringLiteral(" [ µm ]");
    const QString distance = PositionAxisTitle(kModeStraightness, false, calls_.Values().LengthUnit);
    for (platform::TChart* chart : {wykres, WykresOsY}) setAxisTitles(chart, deviation, distance);
    SetChartLegendVisible(wykres, false);
    NotebookButton->setCurrentIndex(0);
    HideValueLabels();
    LabelJedProsto->setText(summary::StraightnessUnitCaption(uint8_t(method)));
    // With the two-axis detector the reading is the position along the axis, in the length
    // unit; otherwise it is the angle or the deflection, and only their unit is shown.
    LabelJedProsto->setVisible(method != 2);
    // LengthUnit 1 gives "in", any other value gives "mm", matching the conversion in ShowTarget.
    Label38->setText(calls_.Values().LengthUnit == 1 ? QStringLiteral("in") : QStringLiteral("mm"));
    Label38->setVisible(method == 2);
    ScrollBar16Change();

    // The vertical-plane chart is marked with "|", and for method 2 the main chart is marked as
    // the horizontal plane with "<-->"; any other method titles the main chart with today's date.
    setTitle(WykresOsY, Msg("stPomiarProsto") + QStringLiteral(" - ") + Msg("stOsPionowa") + QStringLiteral(" |"));
    setTitle(wykres, method == 2 ? Msg("stPomiarProsto") + QStringLiteral(" - ") + Msg("stOsPozioma") + QStringLiteral(" <-->")
                                 : Msg("stPomiarProsto") + QStringLiteral(" - ") + today());
    SetChartBackground(wykres, QString());
}

void PositioningPage::HideStraightnessReadouts() {
    for (QWidget* w : std::initializer_list<QWidget*>{GaugeProsto, PanelWarProsto, PanelWarProstoY, Panel2OsWar})
        showIf(w, false);
}

void PositioningPage::ShowSecondAxisChart(bool on) {
    // The two charts share PanelWykresyProsto equally: shown, the vertical plane takes half.
    WykresOsY->setVisible(on);
}

// The start button is always disabled here; for a straightness line the accept controls are hidden
// as well.
void PositioningPage::DisableStart(bool straightnessLine) {
    enableIf(ButtonPozStart, false);
    if (straightnessLine)
        for (QWidget* w : std::initializer_list<QWidget*>{ButtonZaliczeniepunktu, ProgressBar2, ScrollBar16, Label139})
            showIf(w, false);
}

// --- the value labels and the results ---

void PositioningPage::HideValueLabels() {
    // The backlash figure and the second axis's error are hidden together; HideBacklashLine hides
    // only the first.
    showIf(LabelLuzZwrotny, false);
    showIf(LabBladProsY, false);
}

void PositioningPage::HideBacklashLine() { showIf(LabelLuzZwrotny, false); }

// The backlash label is emptied rather than hidden, so it stays in the layout until the results
// refill it.
void PositioningPage::ShowResultsLayout() {
    showIf(PanelWyniki, true);
    SetChartLegendVisible(wykres, true);
    if (LabelLuzZwrotny) LabelLuzZwrotny->clear();
    if (NotebookButton) NotebookButton->setCurrentIndex(kResultsButtonPage);
}

void PositioningPage::ShowResultsTitle() { setTitle(wykres, Msg("stWykresRap")); }

void PositioningPage::ShowChartBackground(const QString& path) { SetChartBackground(wykres, path); }

void PositioningPage::SetChartAxesAutomatic() {
    wykres->LeftAxis().SetAutomatic(true);
    wykres->BottomAxis().SetAutomatic(true);
}

// Uses isHidden, the widget's own hidden flag, so this can be true even while the page itself is
// not on screen.
bool PositioningPage::ResolutionSwitchShown() const { return BRozdziel && !BRozdziel->isHidden(); }

// --- the link status window's stop ---

void PositioningPage::DisableNextCycle() { enableIf(ZakonczeniePozNastepny, false); }

void PositioningPage::ShowRunStopped() {
    if (ButtonPozStart) ButtonPozStart->setText("&Start");
}

// Returns false when the page has no status bar, so the caller knows the message was not shown.
bool PositioningPage::ShowStatusMessage(const QString& text) {
    if (!StatusBar1) return false;
    StatusBar1->showMessage(text);
    return true;
}

// --- the point store's parts ---

void PositioningPage::BindPointStore(PointStorePlotMaker& make) {
    using Kind = PointStorePlotMaker::Kind;
    // Colours as Windows values 0x00BBGGRR: forward blue, backward red, earlier cycles lighter.
    constexpr uint32_t blue = 0xFF0000, red = 0x0000FF, lightBlue = 0xFFC080, lightRed = 0x8080FF, olive = 0x008080;
    // The plots are filled in place inside the maker, and each series is created on the wrapped
    // chart it belongs to.
    evaluation::PointStorePlots& p = make.plots;
    evaluation::IPlotChart* w = make.Chart(wykres);
    p.wykres = w;
    // Earlier cycles and the raw readings are plotted as points in the lighter forward and
    // backward colours, while the means below use the full colours.
    p.PoprzednieWPrzod = make.Series(w, "PoprzednieWPrzod", Kind::Points, lightBlue);
    p.PoprzednieWTyl = make.Series(w, "PoprzednieWTyl", Kind::Points, lightRed);
    p.PomiaryWPrzod = make.Series(w, "PomiaryWPrzod", Kind::Points, lightBlue);
    p.PomiaryWTyl = make.Series(w, "PomiaryWTyl", Kind::Points, lightRed);
    // The two mean lines get legend titles through TranslateString from the given key and text.
    p.DoPrzodu = make.Series(w, "DoPrzodu", Kind::LineWithMarkers, blue,
                             TranslateString(QStringLiteral("stDoPrzodu"), QStringLiteral("W przód")));
    p.DoTylu = make.Series(w, "DoTylu", Kind::LineWithMarkers, red,
                           TranslateString(QStringLiteral("stDoTylu"), QStringLiteral("W tył")));
    // The vertical plane of a straightness line has its own chart.
    evaluation::IPlotChart* y = make.Chart(WykresOsY);
    // The second-axis chart gets its own deviation line in red and olive reading points.
    p.ProstoOsY = make.Series(y, "ProstoOsY", Kind::LineWithMarkers, red);
    p.PomiaryOsY = make.Series(y, "PomiaryOsY", Kind::Points, olive);
    // Both arrows are drawn on the main positioning chart, one in each direction's colour.
    p.ArrowBlue = make.Arrow(w, "ArrowBlue", blue);
    p.ArrowRed = make.Arrow(w, "ArrowRed", red);
    // The deviation table is bound through the same maker as the chart series.
    p.GridOdchylka = make.PositioningGrid(GridOdchylka);
}
