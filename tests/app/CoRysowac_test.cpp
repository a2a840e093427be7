// The choice of plotted characteristics: its boxes over the series of a chart, and the window
// opened from the results page when every characteristic is off.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QStackedWidget>
#include <QPushButton>
#include <set>

#include "MainWindowFixture.h"
#include "app/dialogs/CoRysowac.h"
#include "app/dialogs/DialogParts.h"
#include "evaluation/PositioningStats.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/ChartSeries.h"
#include "support/HelpProbe.h"
#include "support/ModalDialog.h"

using testsupport::whenModalShown;

namespace {

// Every series the boxes name, on a chart of their own.
void addCharacteristicSeries(platform::TChart& chart) {
    // Each check names a series and a paired series; an empty paired name is skipped. With the 12
    // checks this gives the 17 series the first test expects.
    for (const CharacteristicCheck& c : CharacteristicChecks())
        for (const char* name : {c.series, c.paired})
            if (*name) chart.AddNewSeries<platform::TLineSeries>(QString::fromLatin1(name));
}

// Collects the object names of active series. Using a set makes comparisons independent of series
// order.
std::set<QString> activeSeries(const platform::TChart& chart) {
    std::set<QString> on;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.Series(i)->Active()) on.insert(chart.Series(i)->objectName());
    return on;
}

}  // namespace

// ReadChart ticks a box only when its first series is active. ApplyToChart then sets both series
// of a pair from that one box.
TEST(CoRysowac, BoxesFollowTheChartAndSwitchItsSeries) {
    platform::TChart chart;
    addCharacteristicSeries(chart);
    ASSERT_EQ(chart.SeriesCount(), 17);
    // Everything is switched off, then three series are switched on: a single line, the first of a
    // pair and only the second of a pair.
    for (int i = 0; i < chart.SeriesCount(); ++i) chart.Series(i)->SetActive(false);
    chart.SeriesByName("SredniaWTyl")->SetActive(true);
    chart.SeriesByName("SredniaPp3Sigma")->SetActive(true);   // the first of its pair
    chart.SeriesByName("SredniaVDImU")->SetActive(true);      // only the second of its pair

    TFCoRysowac d;
    EXPECT_EQ(d.objectName(), "FCoRysowac");
    EXPECT_EQ(d.windowTitle(), "Parametry");
    const auto& checks = CharacteristicChecks();
    ASSERT_EQ(checks.size(), 12u);
    for (const CharacteristicCheck& c : checks) {
        QCheckBox* box = d.findChild<QCheckBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(qobject_cast<QGroupBox*>(box->parentWidget())->title(), QString::fromUtf8(c.group));
    }
    // The groups' captions as the window was designed (the band's without its accent).
    EXPECT_EQ(d.GroupBox1->title(), QString::fromUtf8("Średnia"));
    EXPECT_EQ(d.GroupBox2->title(), "Srednia +/- 3 sigma");
    EXPECT_EQ(d.GroupBox3->title(), "Pomiary");
    EXPECT_EQ(d.GroupBox4->title(), "VDI 3441");
    d.ReadChart(chart);
    std::set<QString> ticked;
    for (const CharacteristicCheck& c : checks)
        if (d.Box(c.box)->isChecked()) ticked.insert(QString::fromLatin1(c.box));
    // Two boxes are ticked; the box whose pair has only its second series on stays unticked.
    EXPECT_EQ(ticked, (std::set<QString>{"CBXr", "CBSga"}));

    // Both lines of a band follow their one box.
    d.cbXpmU->setChecked(true);
    d.CBXr->setChecked(false);
    d.ApplyToChart(chart);
    EXPECT_EQ(activeSeries(chart),
              (std::set<QString>{"SredniaPp3Sigma", "SredniaPm3Sigma", "SredniaVDIpU", "SredniaVDImU"}));

    // Button1 ticks every box, so all 17 series come on.
    d.Button1Click(d.Button1);
    d.ApplyToChart(chart);
    EXPECT_EQ(activeSeries(chart).size(), 17u);
}

// SetChecks runs the window modally on the chart. OK applies the boxes and returns true; cancel
// returns false and leaves the chart unchanged.
TEST(CoRysowac, SwitchAllOffThenOkHidesEveryCharacteristic) {
    platform::TChart chart;
    addCharacteristicSeries(chart);
    QString help;
    // The callback runs once the modal window is shown and drives it from inside its event loop.
    whenModalShown<TFCoRysowac>([&help](TFCoRysowac& d) {
        EXPECT_TRUE(d.CBXa->isChecked() && d.cbXpmA->isChecked());
        d.ButtonPomoc->click();
        // The help button's page is captured here to be compared after the dialog closes.
        help = testsupport::TakeHelpPage();
        d.Button2->click();
        for (QCheckBox* b : d.findChildren<QCheckBox*>()) EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        d.BitBtn1->click();
    });
    EXPECT_TRUE(TFCoRysowac::SetChecks(chart));
    EXPECT_TRUE(activeSeries(chart).empty());
    EXPECT_EQ(help, "parametry_wykresu.html");

    // Cancel leaves the chart as it was.
    whenModalShown<TFCoRysowac>([](TFCoRysowac& d) {
        // Button1 ticks everything, but BitBtn2 discards the change.
        d.Button1->click();
        d.BitBtn2->click();
    });
    EXPECT_FALSE(TFCoRysowac::SetChecks(chart));
    EXPECT_TRUE(activeSeries(chart).empty());
}

// On the results page, with every characteristic off, "Yes" to the question opens the window
// and what it ticks is drawn.
TEST_F(MainWindowTest, ResultsPageOffersTheChoiceWhenAllCharacteristicsAreOff) {
    start();
    TMainForm* f = form();
    auto* chart = qobject_cast<platform::TChart*>(Control<platform::TChart>(f, "wykres"));
    ASSERT_NE(chart, nullptr);
    // Mode 0, length unit 0 and page 3 are set before the results are drawn.
    f->Document().MeasurementMode = 0;
    f->Settings().LengthUnit = 0;
    f->ShowPage(MainPage(3));
    // Two cycles of six points at 0, 100 … 500; Xa and Xr are shifted by the cycle number.
    f->Document().PositioningCycles.Clear();
    for (int c = 0; c < 2; ++c) {
        TPunkt& p = f->Document().PositioningCycles.Add().Punkt;
        for (int k = 0; k < 6; ++k) {
            TPunktItem& it = p.Add();
            it.Dystans = 100.0 * k;
            it.Xa = k + c;
            it.Xr = k - c;
        }
    }
    // Every positioning series is switched off after drawing, which is what makes the evaluation
    // ask.
    ASSERT_TRUE(f->TypePages().ShowPositioningResults());
    for (const QString& name : evaluation::PositioningSeriesNames()) chart->SeriesByName(name)->SetActive(false);

    // The all-off question is answered Yes and any other message OK; every request is kept.
    setMessageDlgHook([this](const MessageDlgRequest& r) {
        messages.push_back(r);
        return int(r.text == evaluation::AllCharacteristicsOffText() ? mrYes : mrOk);
    });
    bool shown = false;
    whenModalShown<TFCoRysowac>([&](TFCoRysowac& d) {
        shown = true;
        EXPECT_EQ(d.parentWidget(), f);
        // The window opens with no box ticked, matching the chart.
        for (QCheckBox* b : d.findChildren<QCheckBox*>()) EXPECT_FALSE(b->isChecked());
        // These two clicks must bring on SredniaWPrzod and both SredniaD 3 sigma lines, and leave
        // SredniaWTyl off.
        d.CBXa->click();
        d.CBSgar->click();
        // A picture of the dialog is saved only when the variable is set.
        if (!qEnvironmentVariableIsEmpty("VKM30_SCREENSHOTS"))
            d.grab().save(QDir(qEnvironmentVariable("VKM30_SCREENSHOTS")).filePath("FCoRysowac.png"));
        d.BitBtn1->click();
    });
    // The question and the window both come up inside this call.
    f->Summary().EvaluatePositioning(false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(activeSeries(*chart).count("SredniaWPrzod"), 1u);
    EXPECT_EQ(activeSeries(*chart).count("SredniaDp3Sigma"), 1u);
    EXPECT_EQ(activeSeries(*chart).count("SredniaDm3Sigma"), 1u);
    EXPECT_EQ(activeSeries(*chart).count("SredniaWTyl"), 0u);
    // The chosen lines are drawn with the run's six points.
    EXPECT_EQ(chart->SeriesByName("SredniaWPrzod")->Count(), 6);
    EXPECT_EQ(chart->SeriesByName("SredniaDp3Sigma")->Count(), 6);
}
