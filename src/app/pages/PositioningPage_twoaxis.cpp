// The positioning page's two-axis review of a run with the two-axis detector: the second-axis
// cycles on the straightness charts, stepped through or averaged, the way back to positioning,
// the first/last cycle buttons of the positioning review and the zero line of the second axis's
// chart; and the straightness charts drawn from a set of points.
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "app/pages/PageControls.h"
#include "app/pages/PositioningPage.h"
#include "app/runs/PositioningRun.h"
#include "app/rules/UnitConversions.h"
#include "app/runs/TwoAxisReview.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/FR_Utils.h"
#include "foundations/MeasurementModes.h"
#include "foundations/PomiarCol.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"

using namespace pagecontrols;

namespace {

constexpr int kReviewButtonPage = 1;
constexpr int kEndOfRunButtonPage = 3;
constexpr int kTwoAxisButtonPage = 4;

QToolButton* cycleButton(QWidget* parent, const char* name, const char* hint, const char* text) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Before the last control of a button page (its way back stays at the right).
void addTo(QWidget* page, QWidget* w) {
    if (auto* l = qobject_cast<QBoxLayout*>(page ? page->layout() : nullptr)) l->insertWidget(l->count() - 1, w);
}

void setAxisTitle(platform::TChart* chart, bool left, const QString& title) {
    if (chart) (left ? chart->LeftAxis() : chart->BottomAxis()).SetTitle(title);
}

}  // namespace

QString NoTwoAxisDataText() {
    return TranslateString(
        QStringLiteral("stBrakDanychXY"),
        QString::fromUtf8("Ten pomiar nie zawiera danych prostoliniowości z detektora XY.\rZapisuje je pomiar "
                          "pozycjonowania, gdy w menu Edycja > Konfiguracja, na stronie Pozycjonowanie, zaznaczono "
                          "„Jednoczesny pomiar pozycjonowania i prostoliniowości” (opcja dostępna, gdy w panelu "
                          "serwisowym włączono „System z pomiarem XY”)."));
}

void PositioningPage::ConnectTwoAxisReview() {
    // On the review page: the way to the second axis and the first/last cycle buttons; on the
    // end-of-run page the second axis too.
    QWidget* review = NotebookButton->widget(kReviewButtonPage);
    sbFirstCycle = cycleButton(review, "sbFirstCycle", "Pierwszy cykl", "|◀");
    sbLastCycle = cycleButton(review, "sbLastCycle", "Ostatni cykl", "▶|");
    BPomiaryXY = button(review, "BPomiaryXY", QStringLiteral("Prostoliniowość"));
    for (QWidget* w : std::initializer_list<QWidget*>{sbFirstCycle, sbLastCycle, BPomiaryXY}) addTo(review, w);
    QWidget* endOfRun = NotebookButton->widget(kEndOfRunButtonPage);
    BProst2 = button(endOfRun, "BProst2", QStringLiteral("Prostoliniowość"));
    addTo(endOfRun, BProst2);

    // The two-axis button page.
    auto* page = named(new QWidget(NotebookButton), "PomiaryXY");
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    sbXYFirst = cycleButton(page, "sbXYFirst", "Pierwszy cykl", "|◀");
    sbXYPoprzedni = cycleButton(page, "sbXYPoprzedni", "Poprzedni cykl", "◀");
    lOpisXY = label(page, "lOpisXY", QString());
    lOpisXY->setMinimumWidth(90);
    lOpisXY->setAlignment(Qt::AlignCenter);
    sbXYNastepny = cycleButton(page, "sbXYNastepny", "Następny cykl", "▶");
    sbXYLast = cycleButton(page, "sbXYLast", "Ostatni cykl", "▶|");
    bRaoprtXY = button(page, "bRaoprtXY", QStringLiteral("Średnia"));
    BPowrotDoPoz = button(page, "BPowrotDoPoz", QStringLiteral("Pozycjonowanie"));
    Button4 = button(page, "Button4", QStringLiteral("Menu Główne"));
    for (QWidget* w : std::initializer_list<QWidget*>{sbXYFirst, sbXYPoprzedni, lOpisXY, sbXYNastepny, sbXYLast,
                                                      bRaoprtXY, BPowrotDoPoz})
        l->addWidget(w);
    l->addStretch(1);
    l->addWidget(Button4);
    while (NotebookButton->count() < kTwoAxisButtonPage) NotebookButton->addWidget(new QWidget(NotebookButton));
    NotebookButton->insertWidget(kTwoAxisButtonPage, page);

    connect(BPomiaryXY, &QPushButton::clicked, this, &PositioningPage::BPomiaryXYClick);
    connect(BProst2, &QPushButton::clicked, this, &PositioningPage::BPomiaryXYClick);
    connect(sbFirstCycle, &QToolButton::clicked, this, &PositioningPage::sbFirstCycleClick);
    connect(sbLastCycle, &QToolButton::clicked, this, &PositioningPage::sbLastCycleClick);
    connect(sbXYFirst, &QToolButton::clicked, this, &PositioningPage::sbXYFirstClick);
    connect(sbXYPoprzedni, &QToolButton::clicked, this, &PositioningPage::sbXYPoprzedniClick);
    connect(sbXYNastepny, &QToolButton::clicked, this, &PositioningPage::sbXYNastepnyClick);
    connect(sbXYLast, &QToolButton::clicked, this, &PositioningPage::sbXYLastClick);
    connect(bRaoprtXY, &QPushButton::clicked, this, &PositioningPage::bRaoprtXYClick);
    connect(BPowrotDoPoz, &QPushButton::clicked, this, &PositioningPage::BPowrotDoPozClick);
    connect(Button4, &QPushButton::clicked, this, &PositioningPage::Button4Click);

    // The zero line of the vertical plane's chart.
    LiniaZeraOsy = WykresOsY->AddNewSeries<platform::TLineSeries>(QStringLiteral("LiniaZeraOsy"));
    LiniaZeraOsy->SetShowInLegend(false);
    LiniaZeraOsy->SetSeriesColor(Qt::black);
    LiniaZeraOsy->LinePen().width = 1;
    LiniaZeraOsy->Pointer().visible = false;
    connect(WykresOsY, &platform::TChart::beforeDrawAxes, this, &PositioningPage::WykresOsYBeforeDrawAxes);
}

void PositioningPage::ShowXYCycle(int cycle) {
    const TCykl& cycles = calls_.SecondAxisCycles();
    if (cycles.Count() == 0) return;
    cycle = std::clamp(cycle, 1, cycles.Count());
    calls_.Run().CurrentCycle() = cycle;
    PlotStraightnessOf(cycles[cycle - 1].Punkt, true, true);
    calls_.FitXYCycleLine();
    lOpisXY->setText(TranslateString(QStringLiteral("stCykl"), QStringLiteral("Cykl")) + u' ' + QString::number(cycle));
    twoAxisMeanShown_ = false;
}

void PositioningPage::ShowTwoAxisTitles() {
    const QString left = TranslateString(QStringLiteral("stBladProsto"), QStringLiteral("Odchyłka Prostoliniowości")) +
                         QStringLiteral(" [ µm ]");
    // The second-axis cycles are at the run's targets, in mm.
    const QString bottom = TranslateString(QStringLiteral("stOdleglosc"), QStringLiteral("Odległość")) +
                           QStringLiteral(" [ mm ]");
    for (platform::TChart* chart : {wykres, WykresOsY}) {
        setAxisTitle(chart, true, left);
        setAxisTitle(chart, false, bottom);
    }
}

bool PositioningPage::ShowsTwoAxisReview() const { return NotebookButton->currentIndex() == kTwoAxisButtonPage; }

void PositioningPage::RedrawTwoAxisReview() {
    // The positioning axis title that a new unit or x axis choice brings is not the review's.
    ShowTwoAxisTitles();
    if (twoAxisMeanShown_)
        bRaoprtXYClick();
    else
        ShowXYCycle(calls_.Run().CurrentCycle());
}

void PositioningPage::BPomiaryXYClick() {
    // A run without the detector's data: the view stays, and the inspector learns how a run
    // records them.
    if (calls_.SecondAxisCycles().Count() == 0) {
        MessageDlg(NoTwoAxisDataText(), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    calls_.HidePositioningPanels();
    PanelWarProstoY->hide();
    Panel2OsWar->hide();
    SetChartAxesAutomatic();
    ShowTwoAxisTitles();
    // The two planes share the chart panel, one above the other.
    WykresOsY->setMaximumHeight(QWIDGETSIZE_MAX);
    WykresOsY->setMinimumHeight(PanelWykresyProsto->height() / 2 > 0 ? PanelWykresyProsto->height() / 2 - 4 : 0);
    WykresOsY->show();
    ShowXYCycle(calls_.Run().CurrentCycle());
    NotebookButton->setCurrentIndex(kTwoAxisButtonPage);
}

void PositioningPage::sbXYFirstClick() {
    ShowXYCycle(SteppedCycle(calls_.Run().CurrentCycle(), calls_.SecondAxisCycles().Count(), CycleStep::First));
}
void PositioningPage::sbXYPoprzedniClick() {
    const int now = calls_.Run().CurrentCycle();
    const int next = SteppedCycle(now, calls_.SecondAxisCycles().Count(), CycleStep::Previous);
    if (next != now) ShowXYCycle(next);
}
void PositioningPage::sbXYNastepnyClick() {
    const int now = calls_.Run().CurrentCycle();
    const int next = SteppedCycle(now, calls_.SecondAxisCycles().Count(), CycleStep::Next);
    if (next != now) ShowXYCycle(next);
}
void PositioningPage::sbXYLastClick() {
    ShowXYCycle(SteppedCycle(calls_.Run().CurrentCycle(), calls_.SecondAxisCycles().Count(), CycleStep::Last));
}

void PositioningPage::bRaoprtXYClick() {
    const TCykl& cycles = calls_.SecondAxisCycles();
    TPunkt& mean = calls_.StraightnessPoints();
    if (cycles.Count() > 0) mean = MeanOfCycles(cycles);
    PlotStraightnessOf(mean, true, true);
    calls_.FitXYCycleLine();
    lOpisXY->setText(TranslateString(QStringLiteral("stSrednia"), QString::fromUtf8("Średnia")));
    twoAxisMeanShown_ = true;
}

void PositioningPage::BPowrotDoPozClick() {
    WykresOsY->hide();
    WykresOsY->setMinimumHeight(0);
    // The straightness figures were the review's; the positioning view shows its reversal line.
    LabBladProsY->hide();
    LabelLuzZwrotny->hide();
    setAxisTitle(wykres, true, TranslateString(QStringLiteral("stBlad"), QString::fromUtf8("Błąd")) + QStringLiteral(" [ µm ]"));
    setAxisTitle(wykres, false,
                 PositionAxisTitle(kModePositioning, calls_.Commands().Numerpunktu1->isChecked(), calls_.Values().LengthUnit));
    calls_.Run().ZakonczeniePozPrzegladajClick();
}

void PositioningPage::Button4Click() { calls_.LeaveMeasurementPage(); }

void PositioningPage::ShowPositioningCycleWithBacklash(int cycle) {
    if (calls_.CycleCount() == 0) return;
    calls_.Run().CurrentCycle() = cycle;
    calls_.ShowPositioningCycle(cycle);
    ShowCycleBacklash(calls_.CycleBacklashCaption(cycle));
}

void PositioningPage::sbFirstCycleClick() { ShowPositioningCycleWithBacklash(1); }
void PositioningPage::sbLastCycleClick() { ShowPositioningCycleWithBacklash(calls_.CycleCount()); }

void PositioningPage::WykresOsYBeforeDrawAxes() {
    // Emptied first, so the line never grows from one drawing to the next.
    LiniaZeraOsy->Clear();
    const platform::TChartAxis& y = WykresOsY->LeftAxis();
    if (!(y.Maximum() > 0.0 && y.Minimum() < 0.0)) return;
    LiniaZeraOsy->AddXY(WykresOsY->BottomAxis().Minimum(), 0.0);
    LiniaZeraOsy->AddXY(WykresOsY->BottomAxis().Maximum(), 0.0);
}

void PositioningPage::PlotStraightnessOf(const TPunkt& points, bool bothPlanes, bool positionsInMm) {
    evaluation::StraightnessPlotOptions o = calls_.StraightnessPlotSettings();
    if (positionsInMm) o.lengthUnit = 0;
    const evaluation::StraightnessPlot plot = evaluation::PlotStraightness(points, o);
    calls_.ResetPositioningChart();
    // The vertical plane's chart starts empty too, so its background curves do not pile up.
    if (bothPlanes) WykresOsY->ClearAllSeries();
    calls_.FillStraightnessSeries(plot, bothPlanes);
    wykres->SetTitleText(plot.horizontalTitle);
    if (bothPlanes) WykresOsY->SetTitleText(plot.verticalTitle);
    LabelLuzZwrotny->setText(plot.horizontalCaption);
    LabelLuzZwrotny->show();
    LabBladProsY->setText(plot.verticalCaption);
    LabBladProsY->setVisible(bothPlanes);
}
