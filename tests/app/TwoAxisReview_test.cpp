// The two-axis review of a positioning run through the real window: the second-axis cycles on
// the straightness charts, the cycle buttons, the mean, the way back, and the zero line.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "app/dialogs/opcje.h"
#include "app/pages/PositioningPage.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/TwoAxisReview.h"
#include "foundations/widgets/RadioGroup.h"
#include "platform/widgets/Chart.h"
#include "support/ModalDialog.h"

namespace {

// Drives the real main window through its buttons. fillRun fills three positioning cycles and
// their second-axis cycles with known numbers, so every caption, mean and drawn point can be
// checked by value.
class TwoAxisReviewTest : public MainWindowTest {
protected:
    // Three positioning cycles over 0, 10, 20 mm with their second-axis cycles: point j of
    // cycle c has Xa {1, 2, 6}[c] + j and Xr -{1, 2, 6}[c].
    void fillRun() {
        TMainForm& f = *form();
        f.Document().PositioningCycles.Clear();
        f.Document().CyclesY.Clear();
        // For cycle c, point j has a second-axis Xa of xa[c] + j. Cycle 2 (c = 1) therefore reads
        // 2, 3, 4 at distances 100, 101, 102.
        const double xa[3] = {1, 2, 6};
        for (int c = 0; c < 3; ++c) {
            TPunkt& p = f.Document().PositioningCycles.Add().Punkt;
            TPunkt& y = f.Document().CyclesY.Add().Punkt;
            for (int j = 0; j < 3; ++j) {
                TPunktItem& it = p.Add();
                it.Dystans = 10.0 * j;
                it.Xa = 0.5 * c;
                it.Xr = -0.5 * c;
                TPunktItem& iy = y.Add();
                iy.Dystans = 1.0 * j + (c == 0 ? 0.0 : 100.0);  // only cycle 1's distance is kept
                iy.Xa = xa[c] + j;
                iy.Xr = -xa[c];
            }
        }
        // The review starts from cycle 1, on the positioning page at stack index 1, as the review
        // button expects.
        f.PositioningControl().CurrentCycle() = 1;
        Control<QStackedWidget>(&f, "NotebookButton")->setCurrentIndex(1);
    }
    // Returns -1 when the series does not exist, so a missing series cannot pass for an empty one.
    static int count(platform::TChart* chart, const char* series) {
        const platform::TChartSeries* s = chart->SeriesByName(QString::fromLatin1(series));
        return s ? s->Count() : -1;
    }
};

TEST_F(TwoAxisReviewTest, CycleButtonsMeanAndWayBack) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    f.resize(1100, 760);
    fillRun();

    // The two-axis review is stack page 4 and shows both charts, starting at the current cycle.
    Control<QPushButton>(&f, "BPomiaryXY")->click();
    EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookButton")->currentIndex(), 4);
    EXPECT_FALSE(Control<platform::TChart>(&f, "WykresOsY")->isHidden());
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 1");
    // Both planes are drawn: the horizontal on wykres, the vertical on WykresOsY.
    EXPECT_EQ(count(Control<platform::TChart>(&f, "wykres"), "DoPrzodu"), 3);
    EXPECT_EQ(count(Control<platform::TChart>(&f, "WykresOsY"), "ProstoOsY"), 3);
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "wykres"), ChartAxis::Bottom), QString::fromUtf8("Odległość [ mm ]"));  // the run's targets, in mm

    // Stepping is clamped: Previous on cycle 1 and Next on cycle 3 leave the caption unchanged.
    Control<QToolButton>(&f, "sbXYPoprzedni")->click();  // on the first: nothing
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 1");
    Control<QToolButton>(&f, "sbXYNastepny")->click();
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 2");
    Control<QToolButton>(&f, "sbXYLast")->click();
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 3");
    Control<QToolButton>(&f, "sbXYNastepny")->click();  // on the last: nothing
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 3");
    f.show();
    QCoreApplication::processEvents();
    f.grab().save(QStringLiteral("/tmp/shots/two_axis_review.png"));
    Control<QToolButton>(&f, "sbXYFirst")->click();
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), "Cykl 1");

    // The mean of 1, 2 and 6 is 3; the distances are cycle 1's.
    Control<QPushButton>(&f, "bRaoprtXY")->click();
    EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), QString::fromUtf8("Średnia"));
    ASSERT_EQ(f.Document().StraightnessPoints.Count(), 3);
    EXPECT_DOUBLE_EQ((f.Document().StraightnessPoints)[0].Xa, 3.0);
    EXPECT_DOUBLE_EQ((f.Document().StraightnessPoints)[2].Xa, 5.0);
    EXPECT_DOUBLE_EQ((f.Document().StraightnessPoints)[1].Xr, -3.0);
    EXPECT_DOUBLE_EQ((f.Document().StraightnessPoints)[2].Dystans, 2.0);

    // Back to positioning with the point numbers on the axis, whatever the unit.
    f.Settings().LengthUnit = 1;
    f.Commands().Numerpunktu1->setChecked(true);
    Control<QPushButton>(&f, "BPowrotDoPoz")->click();
    EXPECT_TRUE(Control<platform::TChart>(&f, "WykresOsY")->isHidden());
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "wykres"), ChartAxis::Bottom), "Numer punktu");
    EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookButton")->currentIndex(), 1);
    f.Settings().LengthUnit = 0;

    // The positioning review's first and last cycle.
    Control<QToolButton>(&f, "sbLastCycle")->click();
    EXPECT_EQ(f.PositioningControl().CurrentCycle(), 3);
    Control<QToolButton>(&f, "sbFirstCycle")->click();
    EXPECT_EQ(f.PositioningControl().CurrentCycle(), 1);
}

// Without second-axis cycles the view stays, and each button says what is missing and which
// option of the configuration records it.
TEST_F(TwoAxisReviewTest, WithoutSecondAxisCyclesTheButtonsSayWhatIsMissing) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    fillRun();
    f.Document().CyclesY.Clear();
    messages.clear();
    Control<QPushButton>(&f, "BPomiaryXY")->click();
    Control<QPushButton>(&f, "BProst2")->click();
    EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookButton")->currentIndex(), 1);
    EXPECT_TRUE(Control<platform::TChart>(&f, "WykresOsY")->isHidden());
    ASSERT_EQ(messages.size(), 2u);
    for (const MessageDlgRequest& m : messages) {
        EXPECT_EQ(m.text, NoTwoAxisDataText());
        for (const char* where : {"Edycja > Konfiguracja", "Pozycjonowanie",
                                  "Jednoczesny pomiar pozycjonowania i prostoliniowości"})
            EXPECT_TRUE(m.text.contains(QString::fromUtf8(where))) << where;
    }
}

// The configuration's OK while the review shows redraws the review as it stood, with the
// statistics just chosen, and its axes keep their own titles whatever the length unit and the
// positioning chart's x axis choice.
TEST_F(TwoAxisReviewTest, ConfigurationOkRedrawsTheReviewItShows) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    f.resize(1100, 760);
    auto* wykres = Control<platform::TChart>(&f, "wykres");
    auto* osY = Control<platform::TChart>(&f, "WykresOsY");
    const struct {
        bool mean;
        const char* caption;
        std::vector<std::pair<double, double>> horizontal, vertical;  // (mm, µm) with no line removed
    } cases[] = {
        {false, "Cykl 2", {{100, 2}, {101, 3}, {102, 4}}, {{100, -2}, {101, -2}, {102, -2}}},
        {true, "Średnia", {{0, 3}, {1, 4}, {2, 5}}, {{0, -3}, {1, -3}, {2, -3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        fillRun();
        f.Settings().LengthUnit = 0;
        f.Settings().StatisticsMethod = 0;
        f.Commands().Numerpunktu1->setChecked(true);
        Control<QPushButton>(&f, "BPomiaryXY")->click();
        Control<QToolButton>(&f, "sbXYNastepny")->click();
        if (c.mean) Control<QPushButton>(&f, "bRaoprtXY")->click();
        const QString title = ChartTitle(wykres);

        // Registered before the command that opens the dialog, so the handler is in place when the
        // modal dialog appears.
        testsupport::whenModalShown<TFOpcje>([](TFOpcje& d) {
            d.rgUnit->SetItemIndex(1);
            d.RadioGroupStatystyka->SetItemIndex(2);
            d.ButtonOk->click();
        });
        f.Commands().Konfiguracja1->trigger();
        ASSERT_EQ(f.Settings().StatisticsMethod, 2);

        EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookButton")->currentIndex(), 4);
        EXPECT_FALSE(osY->isHidden());
        EXPECT_EQ(Control<QLabel>(&f, "lOpisXY")->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ChartTitle(wykres), title);
        for (platform::TChart* chart : {wykres, osY}) {
            EXPECT_EQ(ChartAxisTitle(chart, ChartAxis::Bottom), QString::fromUtf8("Odległość [ mm ]"));
            EXPECT_EQ(ChartAxisTitle(chart, ChartAxis::Left), QString::fromUtf8("Odchyłka Prostoliniowości [ µm ]"));
        }
        const struct {
            platform::TChart* chart;
            const char* series;
            const std::vector<std::pair<double, double>>& points;
        } drawn[] = {{wykres, "DoPrzodu", c.horizontal}, {osY, "ProstoOsY", c.vertical}};
        for (const auto& d : drawn) {
            const platform::TChartSeries* s = d.chart->SeriesByName(QString::fromLatin1(d.series));
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->Count(), int(d.points.size())) << d.series;
            for (int i = 0; i < s->Count(); ++i) {
                EXPECT_DOUBLE_EQ(s->XValue(i), d.points[size_t(i)].first) << d.series << ' ' << i;
                EXPECT_DOUBLE_EQ(s->YValue(i), d.points[size_t(i)].second) << d.series << ' ' << i;
            }
        }
        // Returning to the positioning page lets the next case start from the same state.
        Control<QPushButton>(&f, "BPowrotDoPoz")->click();
    }
}

// The axes are fixed by hand so no automatic range moves them. With a left axis of 0 to 5 the zero
// series stays empty. With −2 to 5 it holds two points at y 0 spanning the bottom axis to 30, and
// drawing again does not add more.
TEST_F(TwoAxisReviewTest, ZeroLineOnlyWhenTheValueAxisCrossesZero) {
    start();
    TMainForm& f = *form();
    platform::TChart& y = *Control<platform::TChart>(&f, "WykresOsY");
    y.BottomAxis().SetMinMax(0, 30);
    y.BottomAxis().SetAutomatic(false);
    y.LeftAxis().SetAutomatic(false);
    y.LeftAxis().SetMinMax(0, 5);
    const platform::TChartSeries* zero = y.SeriesByName(QStringLiteral("LiniaZeraOsy"));
    ASSERT_NE(zero, nullptr);
    emit y.beforeDrawAxes();
    EXPECT_EQ(zero->Count(), 0);
    y.LeftAxis().SetMinMax(-2, 5);
    emit y.beforeDrawAxes();
    emit y.beforeDrawAxes();  // drawn again: still one line
    ASSERT_EQ(zero->Count(), 2);
    EXPECT_EQ(zero->XValue(1), 30.0);
    EXPECT_EQ(zero->YValue(0), 0.0);
}

// SteppedCycle clamps to the range 1 to count. The 300 of 400 case steps to 301, so cycle numbers
// are not cut down to a byte.
TEST(TwoAxisReviewRules, SteppedCycle) {
    const struct {
        int current, count;
        CycleStep step;
        int expected;
    } cases[] = {
        {2, 5, CycleStep::First, 1}, {2, 5, CycleStep::Last, 5},     {1, 5, CycleStep::Previous, 1},
        {3, 5, CycleStep::Previous, 2}, {5, 5, CycleStep::Next, 5},  {4, 5, CycleStep::Next, 5},
        {300, 400, CycleStep::Next, 301},  // cycles above 255 step on
    };
    for (const auto& c : cases) EXPECT_EQ(SteppedCycle(c.current, c.count, c.step), c.expected) << c.current;
}

// The mean has as many points as the first cycle, at the first cycle's distances. Each point is
// averaged over only the cycles that have that index: in the third case, j = 1 gives (4 + 8) / 2 =
// 6 and j = 2 gives 6 / 1.
TEST(TwoAxisReviewRules, MeanOfCyclesIsOverTheCyclesThatHoldEachPoint) {
    // Per case: each cycle's points as (Dystans, Xa, Xr); the mean expected at the first cycle's
    // positions.
    struct Pt {
        double d, xa, xr;
    };
    const struct {
        const char* what;
        std::vector<std::vector<Pt>> cycles;
        std::vector<Pt> mean;
    } cases[] = {
        {"equal cycles", {{{0, 1, -1}}, {{5, 2, -2}}, {{9, 6, -6}}}, {{0, 3, -3}}},
        {"a later cycle longer: its extra point does not count",
         {{{0, 1, -1}, {10, 2, -2}}, {{5, 3, -3}, {15, 4, -4}, {25, 100, -100}}},
         {{0, 2, -2}, {10, 3, -3}}},
        {"a later cycle shorter: the last points over the cycles that hold them",
         {{{0, 2, -2}, {10, 4, -4}, {20, 6, -6}}, {{0, 4, -4}, {10, 8, -8}}, {{0, 6, -6}}},
         {{0, 4, -4}, {10, 6, -6}, {20, 6, -6}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TCykl cycles;
        for (const auto& pts : k.cycles) {
            TPunkt& p = cycles.Add().Punkt;
            for (const Pt& pt : pts) {
                TPunktItem& it = p.Add();
                it.Dystans = pt.d;
                it.Xa = pt.xa;
                it.Xr = pt.xr;
            }
        }
        const TPunkt mean = MeanOfCycles(cycles);
        ASSERT_EQ(mean.Count(), int(k.mean.size()));
        for (int j = 0; j < mean.Count(); ++j) {
            EXPECT_DOUBLE_EQ(mean[j].Dystans, k.mean[size_t(j)].d) << j;
            EXPECT_DOUBLE_EQ(mean[j].Xa, k.mean[size_t(j)].xa) << j;
            EXPECT_DOUBLE_EQ(mean[j].Xr, k.mean[size_t(j)].xr) << j;
        }
    }
}

}  // namespace
