// Esc on each page of the real window, with the simulated head: it never leaves a run recording
// and never drops measured data without the save question; on the start page and the main menu
// it closes the window after the closing question.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <optional>

#include "HeadWindowFixture.h"
#include "app/dialogs/PunktyPoz.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "foundations/MeasurementModes.h"
#include "foundations/ProgramMessages.h"
#include "instrument/PointAcceptance.h"
#include "instrument/RawConversion.h"
#include "instrument/UOdczyt.h"

namespace {

using testsupport::FrameSpec;

class EscapeKeyTest;

// A page and what is measured on it, for the table of pages.
struct EscPage {
    const char* name;
    int page;                              // where Esc is pressed
    void (EscapeKeyTest::*enter)();        // from the main menu, the head ready and read
    void (EscapeKeyTest::*startRun)();     // a run recording; nullptr: no run of the page's own
    void (EscapeKeyTest::*measure)();      // ends the started run (or measures) with data unsaved
    int (EscapeKeyTest::*data)();          // how much was measured
    const char* question;                  // the save question's key; nullptr: leaving keeps the data
    int back;                              // where Esc leads once allowed
    bool recordsWhileRunning;              // the run stores every reading (not only accepted points)
};

inline void PrintTo(const EscPage& p, std::ostream* os) { *os << p.name; }

class EscapeKeyTest : public HeadWindowTest, public ::testing::WithParamInterface<EscPage> {
public:
    void SetUp() override {
        HeadWindowTest::SetUp();
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            if (r.text.endsWith(u'\n' + Msg("stZachowac"))) return saveAnswer;
            if (r.text == Msg("stZmianaInfo")) return int(mrNo);  // the header stays as it is
            return int(r.type == TMsgDlgType::mtConfirmation ? mrYes : mrOk);
        });
        setFileDialogHook([this](const FileDialogSettings&, bool save) -> std::optional<QString> {
            return save ? saveFile : std::nullopt;
        });
    }
    void TearDown() override {
        setFileDialogHook({});
        HeadWindowTest::TearDown();
    }

    void esc() { QTest::keyClick(form(), Qt::Key_Escape); }
    int shown() { return int(form()->ShownPage()); }
    bool running() { return session().MeasurementRunning.load() || session().VelocityRunning.load(); }
    static QString question(const char* key) { return Msg(key) + u'\n' + Msg("stZachowac"); }
    std::vector<QString> texts() const {
        std::vector<QString> t;
        for (const MessageDlgRequest& r : messages) t.push_back(r.text);
        return t;
    }
    QPushButton* button(const char* name) { return Control<QPushButton>(form(), name); }
    // The head stands at a count; the reading has seen it.
    bool standAt(int32_t count) {
        head.setStreamCount(count);
        return pumpUntil([&] { return session().RawCount.load() == count; });
    }

    // --- velocity ---
    void enterVelocity() {
        button("BitBtnpredkosc")->click();
        ASSERT_TRUE(pumpUntil([&] { return form()->Reading().Thread().Running() && button("ButtonStartV")->isEnabled(); }));
    }
    void startVelocityRun() {
        button("ButtonStartV")->click();
        ASSERT_TRUE(session().VelocityRunning.load());
        ASSERT_TRUE(pumpUntil([&] { return form()->Document().VelocitySamples.Count() >= 3; }));
    }
    void stopVelocityRun() { button("ButtonStartV")->click(); }
    int velocitySamples() { return form()->Document().VelocitySamples.Count(); }

    // --- positioning: one linear cycle over three targets ---
    static double mmPerCount() { return 0.25 * kDefaultLaserWavelength * 1000.0; }
    static int32_t countOfMm(double mm) { return int32_t(std::lround(mm / mmPerCount())); }
    void enterPositioning() {
        TMainForm* f = form();
        f->Settings().PositioningMethod = 0;
        f->Settings().LengthUnit = 0;
        head.setStreamCount(countOfMm(-5.0));
        button("BitBtnpozycjonowanie")->click();
        Control<QToolButton>(f, "SpeedButtonZnak")->setText("-");
        f->Settings().StartPoint = 0.0;
        f->Settings().PointsFromList = true;
        f->Commands().PunktyZListy->setChecked(true);
        f->Document().TargetPoints.Clear();
        for (int k = 0; k < 3; ++k) f->Document().TargetPoints.Add().Dystans = 10.0 * k;
        f->Settings().CycleCount = 1;
        f->Settings().PointNumber = 3;
        f->Settings().ErrorWindow = 20;
        f->Settings().Vibration = 2;
        f->Settings().PointDistance = 1000;
        ASSERT_TRUE(pumpUntil([&] { return f->Reading().Thread().Running() && button("ButtonPozStart")->isEnabled(); }));
    }
    void startPositioningRun() {
        button("ButtonPozStart")->click();
        ASSERT_TRUE(session().MeasurementRunning.load());
    }
    void finishPositioningRun() {
        const instrument::AcceptanceState& st = form()->Acceptance().state;
        for (int k = 0; k < 3; ++k) {
            head.setStreamCount(countOfMm(10.0 * k + 0.001));
            ASSERT_TRUE(pumpUntil([&] { return k < 2 ? st.pointIndex == k + 1 : !st.forwardPass; })) << k;
        }
        head.setStreamCount(countOfMm(25.0));
        ASSERT_TRUE(pumpUntil([&] { return st.lastAcceptedValue > 24.0; }));
        for (int k = 2; k >= 0; --k) {
            head.setStreamCount(countOfMm(10.0 * k - 0.001));
            ASSERT_TRUE(pumpUntil([&] { return k > 0 ? st.pointIndex == k - 1 : !session().MeasurementRunning.load(); })) << k;
        }
    }
    int positioningPoints() { return form()->Document().PositioningCycles.Count() ? (form()->Document().PositioningCycles)[0].Punkt.Count() : 0; }

    // --- straightness, and a flatness line, accepted by hand (deflection method) ---
    void manualStraightness() {
        TMainForm* f = form();
        f->Settings().StraightnessMethod = 1;
        f->Settings().BaseLength = 100.0;
        if (f->Commands().Automatyczny1->isChecked()) f->RunControl().Automatyczny1Click();
    }
    void enterStraightness() {
        manualStraightness();
        button("BitBtnProstolinowosc")->click();
        ASSERT_TRUE(pumpUntil([&] { return form()->Reading().Thread().Running() && button("ButtonPozStart")->isEnabled(); }));
    }
    void startLineRun() {
        button("ButtonPozStart")->click();
        ASSERT_TRUE(session().MeasurementRunning.load());
    }
    void endLineRun() {
        const int before = form()->Document().StraightnessPoints.Count();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(standAt(10 * i + 3));
            button("ButtonZaliczeniepunktu")->click();
            ASSERT_TRUE(pumpUntil([&] { return form()->Document().StraightnessPoints.Count() == before + i + 1; })) << i;
        }
        button("ButtonPozStart")->click();  // a line ends without a question
        ASSERT_FALSE(session().MeasurementRunning.load());
    }
    int straightnessPoints() { return form()->Document().StraightnessPoints.Count(); }

    void enterFlatnessMap() {
        button("BitBtnMapaPlaskosci")->click();
        ASSERT_EQ(shown(), 8);
    }
    // The flatness page's "P&omiar" for line 1: its straightness page.
    void startFlatnessLine() {
        manualStraightness();
        SetFlatnessLineChoice(*form(), [](int) { return 1; });
        button("ButtonMapaPlaskosciStart")->click();
        ASSERT_EQ(shown(), 3);
        ASSERT_TRUE(pumpUntil([&] { return form()->Reading().Thread().Running() && button("ButtonPozStart")->isEnabled(); }));
    }
    void enterFlatnessLine() {
        enterFlatnessMap();
        startFlatnessLine();
    }
    // A line measured and stored in the map, back on the flatness page by the line page's button.
    void measureFlatnessLine() {
        startFlatnessLine();
        startLineRun();
        endLineRun();
        button("ButtonPozMainMenu")->click();
        ASSERT_EQ(shown(), 8);
    }
    int mapPoints() { return form()->Document().FlatnessLines.Count() ? (form()->Document().FlatnessLines)[0].Punkt.Count() : 0; }

    // --- angular divisions over 0 and 10 degrees, accepted automatically ---
    static double secPerCount() {
        instrument::ConversionSettings c;
        c.mode = kModeAngular;
        c.wavelength = kDefaultLaserWavelength;
        double filter = 0.0;
        return *instrument::ConvertRawCount(1000000, c, filter) / 1e6;
    }
    static int32_t countOfSec(double sec) { return int32_t(std::lround(sec / secPerCount())); }
    void enterAngular() {
        head.setStreamCount(0);
        button("BitBtnPodzKatowe")->click();
        TMainForm* f = form();
        f->Document().AngularTargetPoints.Clear();
        for (double a : {0.0, 10.0}) f->Document().AngularTargetPoints.Add().Dystans = a;
        f->Settings().PointNumberPK = 5;
        f->Settings().VibrationPK = 10;
        f->Settings().ErrorWindowPK = 1000;
        f->Settings().RotationDirection = 0;
        if (f->Commands().ReczneZaliczeniePunktuPK->isChecked()) f->Commands().ReczneZaliczeniePunktuPK->trigger();
        ASSERT_TRUE(pumpUntil([&] { return f->Reading().Thread().Running() && button("BStartPK")->isEnabled(); }));
    }
    void startAngularRun() {
        // After a finished run the button first clears it for a new one.
        if (button("BStartPK")->property("Tag").toInt() == 1) button("BStartPK")->click();
        button("BStartPK")->click();
        ASSERT_TRUE(session().MeasurementRunning.load());
    }
    void finishAngularRun() {
        const instrument::AcceptanceState& st = form()->Acceptance().state;
        head.setStreamCount(countOfSec(st.rotationStartValue));
        ASSERT_TRUE(pumpUntil([&] { return !st.awaitingRotation; }));
        head.setStreamCount(countOfSec(2.0));
        ASSERT_TRUE(pumpUntil([&] { return form()->Document().AngularPoints.Count() == 1; }));
        head.setStreamCount(0);
        ASSERT_TRUE(pumpUntil([&] { return !st.awaitingRotation; }));
        head.setStreamCount(countOfSec(36000.0 + 4.0));
        ASSERT_TRUE(pumpUntil([&] { return !session().MeasurementRunning.load(); }));
    }
    int angularPoints() { return form()->Document().AngularPoints.Count(); }

    // --- live readout and vibration: nothing is recorded on the page itself ---
    void enterLiveReadout() {
        button("BitBtnWyswietlacz")->click();
        ASSERT_TRUE(pumpUntil([&] { return form()->Reading().Thread().Running(); }));
    }
    void enterVibration() {
        button("BitBtnFFT")->click();
        ASSERT_TRUE(pumpUntil([&] { return form()->Reading().Thread().Running(); }));
    }

    int saveAnswer = mrCancel;
    std::optional<QString> saveFile;
};

const EscPage kPages[] = {
    {"velocity", 4, &EscapeKeyTest::enterVelocity, &EscapeKeyTest::startVelocityRun, &EscapeKeyTest::stopVelocityRun,
     &EscapeKeyTest::velocitySamples, "stZachPred", 1, true},
    {"positioning", 3, &EscapeKeyTest::enterPositioning, &EscapeKeyTest::startPositioningRun,
     &EscapeKeyTest::finishPositioningRun, &EscapeKeyTest::positioningPoints, "stZachPoz", 1, false},
    {"straightness", 3, &EscapeKeyTest::enterStraightness, &EscapeKeyTest::startLineRun, &EscapeKeyTest::endLineRun,
     &EscapeKeyTest::straightnessPoints, "stZachProst", 1, false},
    // A finished line is stored in the map: leaving the line's page keeps it without a question.
    {"flatnessLine", 3, &EscapeKeyTest::enterFlatnessLine, &EscapeKeyTest::startLineRun, &EscapeKeyTest::endLineRun,
     &EscapeKeyTest::mapPoints, nullptr, 8, false},
    {"flatnessMap", 8, &EscapeKeyTest::enterFlatnessMap, nullptr, &EscapeKeyTest::measureFlatnessLine,
     &EscapeKeyTest::mapPoints, "stZachMapa", 1, false},
    {"angular", 5, &EscapeKeyTest::enterAngular, &EscapeKeyTest::startAngularRun, &EscapeKeyTest::finishAngularRun,
     &EscapeKeyTest::angularPoints, "stZachPodzKatowe", 1, false},
    {"liveReadout", 2, &EscapeKeyTest::enterLiveReadout, nullptr, nullptr, nullptr, nullptr, 1, false},
    // The vibration page has no Esc: its way back is its own button.
    {"vibration", 9, &EscapeKeyTest::enterVibration, nullptr, nullptr, nullptr, nullptr, 9, false},
};

// Esc during a run is refused with the run's message and the run goes on; after a run the data
// are offered for saving (Cancel and a cancelled save dialog stay with the data, Yes saves and
// leaves, No leaves with the data given up); with nothing unsaved Esc leaves without asking.
TEST_P(EscapeKeyTest, NeverLeavesARunRecordingNorDropsDataUnasked) {
    const EscPage& p = GetParam();
    startWithHead();
    TMainForm* f = form();
    for (QString* folder : {&f->Settings().PositioningDir, &f->Settings().VelocityDir, &f->Settings().StraightnessDir, &f->Settings().FlatnessDir, &f->Settings().AngularDir})
        *folder = dir.path();
    head.startStreaming(FrameSpec::ready(0), std::chrono::milliseconds(10));
    f->ShowPage(MainPage::MenuGlowne);

    (this->*p.enter)();
    ASSERT_EQ(shown(), p.page);
    if (p.startRun) {
        SCOPED_TRACE("during a run");
        (this->*p.startRun)();
        messages.clear();
        esc();
        EXPECT_EQ(texts(), std::vector<QString>{Msg("stZakoncz")});
        EXPECT_EQ(shown(), p.page);
        EXPECT_TRUE(running());
        EXPECT_TRUE(f->Reading().Thread().Running());
        if (p.recordsWhileRunning) {
            const int before = (this->*p.data)();
            EXPECT_TRUE(pumpUntil([&] { return (this->*p.data)() > before; }));
        }
    }
    if (p.measure) {
        SCOPED_TRACE("after a run");
        (this->*p.measure)();
        ASSERT_FALSE(running());
        const int measured = (this->*p.data)();
        ASSERT_GT(measured, 0);
        if (!p.question) {
            messages.clear();
            esc();
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_EQ(shown(), p.back);
            EXPECT_EQ((this->*p.data)(), measured);
        } else {
            // Cancel, and Yes with the save dialog cancelled: the page and its data stay.
            for (auto [answer, file] : {std::pair{int(mrCancel), std::optional<QString>()}, std::pair{int(mrYes), std::optional<QString>()}}) {
                SCOPED_TRACE(answer);
                saveAnswer = answer;
                saveFile = file;
                messages.clear();
                esc();
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages.front().text, question(p.question));
                EXPECT_EQ(shown(), p.page);
                EXPECT_EQ((this->*p.data)(), measured);
            }
            // Yes: saved, then left.
            saveAnswer = mrYes;
            saveFile = dir.filePath(QStringLiteral("zapis") + MeasurementFileExtension(f->Document().MeasurementMode));
            messages.clear();
            esc();
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.front().text, question(p.question));
            EXPECT_TRUE(QFileInfo::exists(*saveFile));
            EXPECT_EQ(shown(), p.back);

            // Measured again and answered No: left, the data given up.
            SCOPED_TRACE("answered No");
            (this->*p.enter)();
            if (p.startRun) (this->*p.startRun)();
            (this->*p.measure)();
            saveAnswer = mrNo;
            messages.clear();
            esc();
            EXPECT_EQ(texts(), std::vector<QString>{question(p.question)});
            EXPECT_EQ(shown(), p.back);
            EXPECT_TRUE(f->Saved().DataSaved && f->Saved().VelocityDataSaved && f->Saved().FlatnessDataSaved);
        }
        if (shown() == int(MainPage::MapaPlaskosci)) {  // the map given up on the way back
            saveAnswer = mrNo;
            esc();
            ASSERT_EQ(shown(), int(MainPage::MenuGlowne));
        }
        (this->*p.enter)();
    }
    SCOPED_TRACE("nothing unsaved");
    messages.clear();
    esc();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(shown(), p.back);
    if (p.back == int(MainPage::MenuGlowne)) {
        EXPECT_TRUE(pumpUntil([&] { return !f->Reading().Thread().Running(); }));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Veldrasta - Menu Główne"));
    } else {
        EXPECT_FALSE(running());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EscapeKeyTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<EscPage>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Esc on the start page and on the main menu closes the window, through its closing question.
class EscClosesTheWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            return r.text.endsWith(u'\n' + Msg("stZachowac")) ? saveAnswer : int(mrOk);
        });
    }
    void esc() { QTest::keyClick(form(), Qt::Key_Escape); }

    int saveAnswer = mrCancel;
};

TEST_F(EscClosesTheWindow, OnTheMainMenuAfterTheClosingQuestion) {
    start();
    ASSERT_TRUE(finishStartup());
    TMainForm* f = form();
    ASSERT_EQ(int(f->ShownPage()), 1);

    // During a run closing is refused with the run's message.
    messages.clear();
    session().MeasurementRunning = true;
    esc();
    session().MeasurementRunning = false;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Msg("stZakoncz"));
    EXPECT_TRUE(f->isVisible());

    // A velocity run left unsaved is offered for saving: Cancel keeps the window and the run.
    f->Document().MeasurementMode = kModeVelocity;
    f->Saved().VelocityDataSaved = false;
    messages.clear();
    esc();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Msg("stZachPred") + u'\n' + Msg("stZachowac"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Saved().VelocityDataSaved);

    // No gives the run up and closes.
    saveAnswer = mrNo;
    esc();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(EscClosesTheWindow, OnTheMainMenuWithNothingUnsavedAtOnce) {
    start();
    ASSERT_TRUE(finishStartup());
    messages.clear();
    esc();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(form()->isVisible());
}

// While the start picture shows (the interface start-up still running) Esc ends the program too.
TEST_F(EscClosesTheWindow, OnTheStartPage) {
    start();
    TMainForm* f = form();
    instrument::LoaderTimings t;
    t.serialSettleMs = 10;
    t.programTestWaitMs = 300;
    t.probePolls = 20;
    f->Loader().Timings = t;
    f->show();
    ASSERT_EQ(int(f->ShownPage()), 0);
    messages.clear();
    esc();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Threads().Loader() && f->Threads().Loader()->Running());
    // The start-up's end does not open the closed window again.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

}  // namespace
