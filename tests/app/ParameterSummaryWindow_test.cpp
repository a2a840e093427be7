// The parameter summary in the real window's status bar, the zero line of wykres, "Wszyskie
// cykle", the flatness line commands and the start point edits.
#include <QAction>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <functional>

#include "app/pages/AngularPage.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "app/pages/FlatnessPage.h"
#include "app/pages/LiveReadoutPage.h"
#include "app/pages/PositioningPageRequests.h"
#include "MainWindowFixture.h"
#include "TypeCallsStandIn.h"
#include "support/ModalDialog.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/runs/StraightnessRun.h"
#include "app/dialogs/UProstopa.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "evaluation/PointStore.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/Chart3DSeries.h"
#include "platform/Registry.h"

namespace {

TPunkt targets(std::initializer_list<double> mm) {
    TPunkt p;
    for (double d : mm) p.Add().Dystans = d;
    return p;
}

}  // namespace

class ParameterSummaryWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            // Saving asks whether to change the machine data: never here.
            if (r.text == Msg("stZmianaInfo")) return int(mrNo);
            messages.push_back(r);
            return answer;
        });
        setFileDialogHook([](const FileDialogSettings&, bool) { return std::optional<QString>(); });
    }
    void TearDown() override {
        stand.reset();  // before the window goes
        setFileDialogHook({});
        MainWindowTest::TearDown();
    }
    // The window with its pages' readings left out: the head is "ready" and starts nothing.
    void startWindow() {
        start();
        f = form();
        stand.reset();
        stand = std::make_unique<TypeCallsStandIn>(*f);
        stand->headReady = [] { return true; };
        stand->startLinearReading = [] {};
        stand->startVelocityReading = [] {};
        stand->startSignalMonitor = [] {};
        stand->restartMeteoReading = [] {};
        messages.clear();
    }
    QStringList panels() const {
        QStringList t;
        for (int i = 0; i < 5; ++i) t << Control<QStatusBar>(f, "StatusBar1")->findChild<QLabel*>("StatusBar1Panel" + QString::number(i))->text();
        return t;
    }
    // The axis choice form answered with `line` (OK), as the inspector would.
    static void answerAxisChoice(int line) {
        TWyborOsi::setExecuteHook([line](TWyborOsi& w) {
            w.RadioGroupOsie->button(line - 1)->click();
            w.BitBtnOk->click();
            return w.result();
        });
    }
    static void cancelAxisChoice() {
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
    }
    void trigger(const char* command) {
        QAction* a = MenuCommand(*f, QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        a->trigger();
    }

    TMainForm* f = nullptr;
    std::unique_ptr<TypeCallsStandIn> stand;
    int answer = mrOk;
};

TEST_F(ParameterSummaryWindow, EnteringAPageShowsTheParametersOfItsNextRun) {
    startWindow();
    // Positioning: points from a list ending at 500 mm, linear one-direction runs; in inch units
    // the distance is shown in inches.
    f->Settings().PositioningMethod = 0;
    f->Settings().UniDirectional = true;
    f->Settings().CycleCount = 3;
    f->Settings().LengthUnit = 1;
    f->Commands().PunktyZListy->setChecked(true);
    f->Document().TargetPoints = targets({0, 250, 500});
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    EXPECT_EQ(int(f->ShownPage()), 3);
    EXPECT_TRUE(Control<QStatusBar>(f, "StatusBar1")->isVisibleTo(Notebook(f)->currentWidget()));
    EXPECT_EQ(panels(), QStringList({"Zaliczanie automatyczne", "Punkty z listy, Dystans: 19,685 in",
                                     "Liczba cykli w serii: 3", "Liniowe-Jednokierunkowy", QString::fromUtf8("Stop po każdym cyklu")}));
    f->Settings().LengthUnit = 0;
    Control<QPushButton>(f, "ButtonPozMainMenu")->click();
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    EXPECT_EQ(panels()[1], "Punkty z listy, Dystans: 500,0 mm");

    // Straightness with the deflection method.
    f->Settings().StraightnessMethod = 1;
    f->Settings().BaseLength = 50;
    f->Settings().StraightnessPointCount = 7;
    f->Settings().StatisticsMethod = 1;
    Control<QPushButton>(f, "BitBtnProstolinowosc")->click();
    EXPECT_EQ(int(f->ShownPage()), 3);
    EXPECT_EQ(panels(), QStringList({QString::fromUtf8("Metoda uchyleń"), QString::fromUtf8("Odstęp miądzy punktami: 50 mm"),
                                     QString::fromUtf8("Liczba punktów: 7"), "", f->Document().Names.StatisticsMethodNames[1]}));
    EXPECT_EQ(Control<QLabel>(f, "LabelJedProsto")->text(), QString::fromUtf8("µm"));

    // A flatness line, measured on the same page, with the angular method.
    f->Settings().StraightnessMethod = 0;
    f->Settings().BaseLength = 100;
    f->Settings().StatisticsMethod = 0;
    Control<QPushButton>(f, "BitBtnMapaPlaskosci")->click();
    answerAxisChoice(2);
    Control<QPushButton>(f, "ButtonMapaPlaskosciStart")->click();
    EXPECT_EQ(f->Document().MeasurementMode, 3);
    EXPECT_EQ(int(f->ShownPage()), 3);
    EXPECT_EQ(panels(), QStringList({QString::fromUtf8("Metoda kątowa"), QString::fromUtf8("Długość podstawki: 100 mm"),
                                     QString::fromUtf8("Liczba punktów: 7"), "", f->Document().Names.StatisticsMethodNames[0]}));
    EXPECT_EQ(Control<QLabel>(f, "LabelJedProsto")->text(), "sek");

    // The velocity page has no summary: its page carries no status bar.
    Control<QPushButton>(f, "BitBtnpredkosc")->click();
    EXPECT_EQ(int(f->ShownPage()), 4);
    EXPECT_TRUE(Notebook(f)->currentWidget()->findChildren<QStatusBar*>().isEmpty());
}

// In English and inch units the straightness page's box and summary read English and name the
// unit of what they show: the angle in seconds, the position of the two-axis detector and the
// base length in inches.
TEST_F(ParameterSummaryWindow, StraightnessBoxAndSummaryInEnglishAndInches) {
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/Vkm30.EN", dir.filePath("Vkm30.EN")));
    platform::appRegistry().writeString(kLanguageChoiceKey, kLanguageChoiceValue, "EN");
    startWindow();
    f->Settings().LengthUnit = 1;
    f->Settings().BaseLength = 100;
    f->Settings().StraightnessPointCount = 5;
    f->Settings().StatisticsMethod = 0;
    const struct {
        uint8_t method;
        const char* unit;       // LabelJedProsto, the unit of the angle or the deflection
        const char* position;   // Label38, the unit of the detector's position
        const char* base;       // panel 1
    } cases[] = {
        {0, "sec", nullptr, "Base length: 3.937 in"},
        {1, "µm", nullptr, "Distance between points: 3.937 in"},
        {2, nullptr, "in", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.method));
        f->Settings().StraightnessMethod = c.method;
        Control<QPushButton>(f, "BitBtnProstolinowosc")->click();
        ASSERT_EQ(int(f->ShownPage()), 3);
        const QWidget* box = Control(f, "Panel2OsWar");
        auto* unit = Control<QLabel>(f, "LabelJedProsto");
        auto* position = Control<QLabel>(f, "Label38");
        EXPECT_EQ(unit->isVisibleTo(box), c.unit != nullptr);
        if (c.unit) EXPECT_EQ(unit->text(), QString::fromUtf8(c.unit));
        EXPECT_EQ(position->isVisibleTo(box), c.position != nullptr);
        if (c.position) EXPECT_EQ(position->text(), QString::fromUtf8(c.position));
        EXPECT_EQ(panels()[1], QString::fromUtf8(c.base));
        Control<QPushButton>(f, "ButtonPozMainMenu")->click();
    }
    // Millimetres: the base length in whole millimetres.
    f->Settings().LengthUnit = 0;
    f->Settings().StraightnessMethod = 0;
    Control<QPushButton>(f, "BitBtnProstolinowosc")->click();
    EXPECT_EQ(panels()[1], "Base length: 100 mm");
    EXPECT_EQ(Control<QLabel>(f, "Label38")->text(), "mm");
}

TEST_F(ParameterSummaryWindow, ChangedOptionsShowAtOnce) {
    startWindow();
    f->Settings().PositioningMethod = 1;
    f->Settings().CycleCount = 4;
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    EXPECT_EQ(panels()[2], QString::fromUtf8("Liczba pomiarów punktu: 4"));
    EXPECT_EQ(panels()[3], "Pielgrzym");

    const bool manual = f->Commands().ReczneZaliczeniePunktu->isChecked();
    trigger("ReczneZaliczeniePunktu");
    EXPECT_EQ(panels()[0], manual ? QString("Zaliczanie automatyczne") : QString::fromUtf8("Ręczne zaliczenie punktu"));
    const bool stop = f->Commands().StopPoKazdymCyklu1->isChecked();
    trigger("StopPoKazdymCyklu1");
    EXPECT_EQ(panels()[4], stop ? QString() : QString::fromUtf8("Stop po każdym cyklu"));
    f->Commands().PunktyZListy->setChecked(true);
    trigger("Puntyautomatycznie1");
    EXPECT_EQ(panels()[1], "Punkty automatycznie");

    // In the angular mode the refresh is the angular page's own: StatusBar1 keeps its texts.
    const QStringList before = panels();
    auto* angularPanel = Control<QStatusBar>(f, "StatusBar2")->findChild<QLabel*>("StatusBar2Panel2");
    angularPanel->clear();
    f->Document().MeasurementMode = 4;
    f->TypeCalls().RefreshParameterSummary();
    EXPECT_FALSE(angularPanel->text().isEmpty());
    EXPECT_EQ(panels(), before);
}

TEST_F(ParameterSummaryWindow, ZeroLineMarksZeroOnlyInsideTheValueRange) {
    startWindow();
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    platform::TChart& chart = *Control<platform::TChart>(f, "wykres");
    platform::TChartSeries* zero = chart.SeriesByName("LiniaZera");
    ASSERT_NE(zero, nullptr);
    auto* data = chart.AddNewSeries<platform::TLineSeries>("Probe");
    data->AddXY(0, -2);
    data->AddXY(100, 3);
    chart.RenderImage(QSize(400, 300));
    ASSERT_EQ(zero->Count(), 2);
    EXPECT_EQ(zero->XValue(0), chart.BottomAxis().Minimum());
    EXPECT_EQ(zero->XValue(1), chart.BottomAxis().Maximum());
    EXPECT_EQ(zero->YValue(0), 0.0);
    EXPECT_EQ(zero->YValue(1), 0.0);

    // Data that no longer reach below zero: the line goes and does not hold the axis at 0.
    data->Clear();
    data->AddXY(0, 1);
    data->AddXY(50, 5);
    chart.RenderImage(QSize(400, 300));
    EXPECT_EQ(zero->Count(), 0);
    EXPECT_GT(chart.LeftAxis().Minimum(), 0.0);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 50.0);

    // A fixed axis from 0 to 5 µm has no zero line; from -2 to 3 µm it has.
    chart.LeftAxis().SetMinMax(0, 5);
    chart.RenderImage(QSize(400, 300));
    EXPECT_EQ(zero->Count(), 0);
    chart.LeftAxis().SetMinMax(-2, 3);
    chart.RenderImage(QSize(400, 300));
    EXPECT_EQ(zero->Count(), 2);
}

TEST_F(ParameterSummaryWindow, AllCyclesShowsTheEarlierCyclesExactlyWhileChecked) {
    startWindow();
    f->Commands().WszyskieCykle1->setChecked(true);
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    platform::TChartSeries* forward = Control<platform::TChart>(f, "wykres")->SeriesByName("PoprzednieWPrzod");
    platform::TChartSeries* backward = Control<platform::TChart>(f, "wykres")->SeriesByName("PoprzednieWTyl");
    ASSERT_TRUE(forward && backward);
    EXPECT_TRUE(forward->Active() && backward->Active());
    trigger("WszyskieCykle1");
    EXPECT_FALSE(f->Commands().WszyskieCykle1->isChecked());
    EXPECT_FALSE(f->Settings().AllCycles);
    EXPECT_FALSE(forward->Active() || backward->Active());
    // Entering the page again keeps the choice.
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    EXPECT_FALSE(forward->Active() || backward->Active());
    trigger("WszyskieCykle1");
    EXPECT_TRUE(f->Settings().AllCycles);
    EXPECT_TRUE(forward->Active() && backward->Active());
}

TEST_F(ParameterSummaryWindow, NextAxisTakesTheChosenLineAndCancelKeepsTheCurrentOne) {
    startWindow();
    f->Settings().FlatnessMethod = 0;
    Control<QPushButton>(f, "BitBtnMapaPlaskosci")->click();
    answerAxisChoice(2);
    Control<QPushButton>(f, "ButtonMapaPlaskosciStart")->click();
    StraightnessRun& run = f->StraightnessControl();
    ASSERT_EQ(run.FlatnessLine, 2);
    const QString title = Msg("stMapaOs") + " 2";
    ASSERT_EQ(ChartTitle(Control<platform::TChart>(f, "wykres")), title);
    auto* probe = Control<platform::TChart>(f, "wykres")->AddNewSeries<platform::TLineSeries>("Probe");
    probe->AddXY(0, 1);

    // Cancelled: the line, its title and the chart stay.
    cancelAxisChoice();
    trigger("NastepnaOs1");
    EXPECT_EQ(run.FlatnessLine, 2);
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(f, "wykres")), title);
    EXPECT_EQ(probe->Count(), 1);

    // While a line is measured its points stay its own.
    answerAxisChoice(5);
    session().MeasurementRunning = true;
    trigger("NastepnaOs1");
    session().MeasurementRunning = false;
    EXPECT_EQ(run.FlatnessLine, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Msg("stTrwaPomiar"));

    // Chosen: the new line on an empty chart; the page, the mode and the reading stay.
    f->Commands().File01->setVisible(true);
    trigger("NastepnaOs1");
    EXPECT_EQ(run.FlatnessLine, 5);
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(f, "wykres")), Msg("stMapaOs") + " 5");
    EXPECT_EQ(probe->Count(), 0);
    EXPECT_EQ(f->Document().MeasurementMode, 3);
    EXPECT_EQ(int(f->ShownPage()), 3);
    EXPECT_FALSE(f->Commands().File01->isVisible());

    // The grid layout names its lines H and V.
    f->Settings().FlatnessMethod = 1;
    f->Settings().FlatnessHLines = 3;
    f->Settings().FlatnessVLines = 4;
    answerAxisChoice(5);
    trigger("NastepnaOs1");
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(f, "wykres")), Msg("stMapaOs") + " V2");
}

TEST_F(ParameterSummaryWindow, NewMapAsksToSaveAndClearsTheMap) {
    startWindow();
    Control<QPushButton>(f, "BitBtnMapaPlaskosci")->click();
    ASSERT_NE(Control<QPushButton>(f, "NowaMapa"), nullptr);
    EXPECT_FALSE(Control<QPushButton>(f, "NowaMapa")->isEnabled());
    auto fill = [&] {
        TPunkt& line = (f->Document().FlatnessLines)[0].Punkt;
        line.Clear();
        for (double d : {0.0, 50.0, 100.0}) {
            auto& p = line.Add();
            p.Dystans = d;
            p.Xa = d / 50.0;
        }
        f->Flatness().UpdateLineMask();
        f->Flatness().BuildFlatnessMap();
        Control<QPushButton>(f, "NowaMapa")->setEnabled(true);
        f->Saved().FlatnessDataSaved = false;
    };
    fill();
    // Cancel, and Yes with the save dialog cancelled, keep the map.
    for (int a : {int(mrCancel), int(mrYes)}) {
        answer = a;
        messages.clear();
        Control<QPushButton>(f, "NowaMapa")->click();
        EXPECT_EQ(messages.size(), 1u) << a;
        EXPECT_EQ((f->Document().FlatnessLines)[0].Punkt.Count(), 3) << a;
        EXPECT_EQ(f->StraightnessControl().FlatnessLinesDone, 0x1) << a;
        EXPECT_TRUE(Control<QPushButton>(f, "NowaMapa")->isEnabled()) << a;
        EXPECT_FALSE(f->Saved().FlatnessDataSaved) << a;
    }
    // No: the map is dropped.
    answer = mrNo;
    Control<QPushButton>(f, "NowaMapa")->click();
    EXPECT_EQ((f->Document().FlatnessLines)[0].Punkt.Count(), 0);
    EXPECT_EQ(f->Document().FlatnessLines.Count(), 16);
    EXPECT_EQ(f->StraightnessControl().FlatnessLinesDone, 0);
    EXPECT_EQ(FlatnessSeries(f)[0]->Count(), 0);
    EXPECT_TRUE(f->Saved().FlatnessDataSaved);
    EXPECT_FALSE(Control<QPushButton>(f, "NowaMapa")->isEnabled());

    // A saved map is dropped without a question; Yes with a file saves it first.
    fill();
    const QString file = dir.filePath("mapa.dt5");
    setFileDialogHook([file](const FileDialogSettings&, bool) { return std::optional<QString>(file); });
    answer = mrYes;
    messages.clear();
    Control<QPushButton>(f, "NowaMapa")->click();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ((f->Document().FlatnessLines)[0].Punkt.Count(), 0);
    EXPECT_FALSE(Control<QPushButton>(f, "NowaMapa")->isEnabled());
}

TEST_F(ParameterSummaryWindow, StartPointEditsStoreMillimetres) {
    startWindow();
    struct Edit {
        TRealSpinEdit* edit;
        double* stored;
        QLabel* unit;
        int page;
        std::function<void()> show;  // the edit shows the stored value
    };
    const std::vector<Edit> edits = {
        {Control<TRealSpinEdit>(f, "PunktStartowy"), &f->Settings().StartPoint, Control<QLabel>(f, "Label68"), 3,
         [this] { f->PositioningRequests().ShowStartPoint(); }},
        {Control<TRealSpinEdit>(f, "PunktStartowyWysw"), &f->Settings().StartPointDisp, Control<QLabel>(f, "Label89"), 2,
         [this] { f->Readout().ShowStartPoint(); }}};
    // The angular start point is an angle: degrees as typed and shown, in either length unit.
    TRealSpinEdit* angular = Control<TRealSpinEdit>(f, "PunktStartowyPK");
    ASSERT_NE(angular, nullptr);
    ASSERT_TRUE(Notebook(f)->widget(5)->isAncestorOf(angular));
    for (int unit : {0, 1}) {
        f->Settings().LengthUnit = unit;
        angular->setText("12,5");
        EXPECT_DOUBLE_EQ(f->Settings().StartPointPK, 12.5) << unit;
        f->Settings().StartPointPK = 30.0;
        f->Angular().ShowStartPoint();
        EXPECT_EQ(angular->text(), "30,000") << unit;
        EXPECT_EQ(Control<QLabel>(f, "Label88")->text(), "[deg]") << unit;
    }
    for (const Edit& e : edits) {
        ASSERT_NE(e.edit, nullptr);
        SCOPED_TRACE(e.edit->objectName().toStdString());
        EXPECT_EQ(f->findChild<TRealSpinEdit*>(e.edit->objectName()), e.edit);
        EXPECT_TRUE(Notebook(f)->widget(e.page)->isAncestorOf(e.edit));
        // Millimetres as typed.
        f->Settings().LengthUnit = 0;
        e.edit->setText("12,5");
        EXPECT_DOUBLE_EQ(*e.stored, 12.5);
        // Inches: 1 in is stored as 25.4 mm; the page shows the stored value in inches.
        f->Settings().LengthUnit = 1;
        e.edit->setText("1");
        EXPECT_DOUBLE_EQ(*e.stored, 25.4);
        *e.stored = 50.8;
        e.show();
        EXPECT_EQ(e.edit->text(), "2,0000");
        EXPECT_EQ(e.unit->text(), "[in]");
        EXPECT_DOUBLE_EQ(*e.stored, 50.8);
        // Leaving the edit shows its value formatted and keeps the stored value exact.
        *e.stored = 10.0;
        e.show();
        e.edit->setText("0,3937");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(e.edit, &out);
        EXPECT_EQ(e.edit->text(), "0,3937");
        EXPECT_DOUBLE_EQ(*e.stored, 10.0);
        e.edit->setText("2");
        QCoreApplication::sendEvent(e.edit, &out);
        EXPECT_EQ(e.edit->text(), "2,0000");
        EXPECT_DOUBLE_EQ(*e.stored, 50.8);
        // Getting the focus, even by a click, selects the whole text.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(e.edit, &in);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.edit->selectedText(), e.edit->text());
        f->Settings().LengthUnit = 0;
        e.show();
        EXPECT_EQ(e.edit->text(), "50,800");
        EXPECT_EQ(e.unit->text(), "[mm]");
    }
}

TEST_F(ParameterSummaryWindow, PerpendicularityOpensItsFormOnTheStraightnessFolder) {
    startWindow();
    f->Settings().StraightnessDir = dir.filePath("prosto");
    QString seen;
    testsupport::whenModalShown<TFProstopa>([&](TFProstopa& p) {
        seen = p.StraightnessDir;
        p.reject();
    });
    trigger("Prostopadlosc");
    EXPECT_EQ(seen, dir.filePath("prosto"));
}

// The positioning page as the inspector sees it before a run, with a measured cycle on the chart
// (VKM30_SCREENSHOTS names a folder for the picture).
TEST_F(ParameterSummaryWindow, PositioningPageShowsItsSummary) {
    startWindow();
    f->Commands().PunktyZListy->setChecked(true);
    f->Document().TargetPoints = targets({0, 100, 200, 300, 400, 500});
    f->Settings().CycleCount = 3;
    f->Settings().UniDirectional = false;
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    TCykl& cycles = f->Document().PositioningCycles;
    for (int c = 0; c < 2; ++c) {
        TPunkt& p = cycles.Add().Punkt;
        int k = 0;
        for (double d : {0.0, 100.0, 200.0, 300.0, 400.0, 500.0}) {
            auto& it = p.Add();
            it.Dystans = d;
            it.Xa = (k % 2 ? 1.5 : -1.0) + c * 0.4;
            it.Xr = (k % 3 ? -2.0 : 0.8) - c * 0.3;
            ++k;
        }
    }
    f->Points().ShowPositioningCycle(2);
    f->resize(1024, 768);
    f->show();
    QCoreApplication::processEvents();
    const QImage shot = Notebook(f)->currentWidget()->grab().toImage();
    for (int i = 0; i < 5; ++i) {
        QLabel* panel = Control<QStatusBar>(f, "StatusBar1")->findChild<QLabel*>("StatusBar1Panel" + QString::number(i));
        EXPECT_TRUE(panel->isVisible()) << i;
        EXPECT_GT(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()) - 1) << i << " is cut";
    }
    EXPECT_EQ(Control<platform::TChart>(f, "wykres")->SeriesByName("LiniaZera")->Count(), 2)
        << "the cycle runs across zero";
    const QString folder = qEnvironmentVariable("VKM30_SCREENSHOTS");
    if (!folder.isEmpty()) shot.save(QDir(folder).filePath("positioning_summary.png"));
}
