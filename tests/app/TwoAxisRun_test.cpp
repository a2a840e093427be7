// The two-axis review after a positioning run made with the simulated head's two-axis detector:
// each accepted point stores the detector's horizontal and vertical readings, and the review
// steps through those cycles and shows their mean.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <cmath>

#include "HeadWindowFixture.h"
#include "app/runs/PositioningRun.h"
#include "foundations/widgets/Display.h"
#include "instrument/PointAcceptance.h"

namespace {

using testsupport::FrameSpec;

constexpr int kTargets = 3;
// Two cycles, so the mean checked at the end averages exactly two readings per point.
constexpr int kCycles = 2;

class TwoAxisRunTest : public HeadWindowTest {
protected:
    void SetUp() override {
        HeadWindowTest::SetUp();
        // Records every dialog the run raises and answers without a user: Yes for a confirmation,
        // Ok for anything else.
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            return int(r.type == TMsgDlgType::mtConfirmation ? mrYes : mrOk);
        });
    }
    // Millimetres per head count: a quarter of the default laser wavelength, scaled by 1000.
    static double mmPerCount() { return 0.25 * kDefaultLaserWavelength * 1000.0; }
    static int32_t countOf(double mm) { return int32_t(std::lround(mm / mmPerCount())); }
    // The detector's raw words at target k of cycle c: 18 counts a micrometre (the default
    // calibration), horizontal (1 + c) + 2k µm, vertical -(1 + c) µm.
    static FrameSpec frameAt(double mm, int c, int k) {
        // Worked example for cycle c=1 at target k=2: horizontal 18*2 + 36*2 = 108 counts (6 µm),
        // vertical -36 counts (-2 µm).
        return FrameSpec::ready(countOf(mm)).withXy({0, 0, int16_t(18 * (1 + c) + 36 * k), int16_t(-18 * (1 + c))}, 120, 120);
    }
};

TEST_F(TwoAxisRunTest, RunWithTheDetectorIsReviewedCycleByCycleAndAsTheMean) {
    startWithHead();
    TMainForm* f = form();
    f->Settings().PosAndStr = true;
    f->Settings().PositioningMethod = 0;
    f->Settings().LengthUnit = 0;
    // A ready frame at -5 mm every 10 ms puts the head short of the first target before the run
    // starts.
    head.startStreaming(FrameSpec::ready(countOf(-5.0)), std::chrono::milliseconds(10));
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    ASSERT_EQ(f->Document().MeasurementMode, 0);
    Control<QToolButton>(f, "SpeedButtonZnak")->setText("-");
    f->Settings().StartPoint = 0.0;
    f->Settings().PointsFromList = true;
    f->Commands().PunktyZListy->setChecked(true);
    f->Document().TargetPoints.Clear();
    for (int k = 0; k < kTargets; ++k) f->Document().TargetPoints.Add().Dystans = 10.0 * k;
    f->Settings().CycleCount = kCycles;
    f->Settings().PointNumber = 3;
    f->Settings().ErrorWindow = 20;
    f->Settings().Vibration = 2;
    f->Settings().PointDistance = 1000;
    // Start is only pressed once the button is enabled and the shown position has settled within
    // 1e-3 of -5.
    ASSERT_TRUE(pumpUntil([&] {
        return Control<QPushButton>(f, "ButtonPozStart")->isEnabled() && std::abs(Control<TDisplay>(f, "DispWarMierzona")->Value() + 5.0) < 1e-3;
    }));
    Control<QPushButton>(f, "ButtonPozStart")->click();
    ASSERT_TRUE(session().MeasurementRunning.load());
    // Held by reference and read after each pump, so every wait sees the acceptance state as the
    // run advances it.
    const instrument::AcceptanceState& st = f->Acceptance().state;
    for (int c = 0; c < kCycles; ++c) {
        SCOPED_TRACE(c);
        for (int k = 0; k < kTargets; ++k) {
            head.setStreamFrame(frameAt(10.0 * k, c, k));
            // An accepted forward point moves pointIndex to the next target; at the last target
            // the wait is instead for the forward pass to end.
            if (k < kTargets - 1)
                ASSERT_TRUE(pumpUntil([&] { return st.pointIndex == k + 1; })) << k;
            else
                ASSERT_TRUE(pumpUntil([&] { return !st.forwardPass; }));
        }
        // Passing 5 mm beyond the last target (25 mm) lets the run register the turn; the wait
        // needs an accepted value above 24 mm.
        head.setStreamFrame(frameAt(10.0 * (kTargets - 1) + 5.0, c, 0));
        ASSERT_TRUE(pumpUntil([&] { return st.lastAcceptedValue > 10.0 * (kTargets - 1) + 4.0; }));
        // The backward pass revisits the targets in reverse; accepting target 0 ends the run
        // rather than advancing pointIndex.
        for (int k = kTargets - 1; k >= 0; --k) {
            head.setStreamFrame(frameAt(10.0 * k, c, k));
            if (k > 0)
                ASSERT_TRUE(pumpUntil([&] { return st.pointIndex == k - 1; })) << k;
            else
                ASSERT_TRUE(pumpUntil([&] { return !session().MeasurementRunning.load(); }));
        }
        ASSERT_EQ(Control<QStackedWidget>(f, "NotebookButton")->currentIndex(), 3);
        if (c + 1 < kCycles) {
            // Returning to -5 mm mirrors the first start, so the next cycle begins from the same
            // side of target 0.
            head.setStreamFrame(FrameSpec::ready(countOf(-5.0)));
            ASSERT_TRUE(pumpUntil([&] { return std::abs(Control<TDisplay>(f, "DispWarMierzona")->Value() + 5.0) < 1e-3; }));
            Control<QPushButton>(f, "ZakonczeniePozNastepny")->click();
            ASSERT_TRUE(session().MeasurementRunning.load());
        }
    }
    // The detector's readings of every forward point, cycle by cycle.
    ASSERT_EQ(f->Document().CyclesY.Count(), kCycles);
    for (int c = 0; c < kCycles; ++c) {
        ASSERT_EQ((f->Document().CyclesY)[c].Punkt.Count(), kTargets) << c;
        for (int k = 0; k < kTargets; ++k) {
            // From frameAt: e.g. c=1, k=2 gives 2 + 4 = 6 µm horizontally.
            EXPECT_NEAR((f->Document().CyclesY)[c].Punkt[k].Xa, (1 + c) + 2.0 * k, 1e-9) << c << ' ' << k;
            EXPECT_NEAR((f->Document().CyclesY)[c].Punkt[k].Xr, -(1.0 + c), 1e-9) << c << ' ' << k;
        }
    }

    // From the end page to the second axis, through the cycles and to their mean.
    Control<QPushButton>(f, "BProst2")->click();
    ASSERT_EQ(Control<QStackedWidget>(f, "NotebookButton")->currentIndex(), 4);
    Control<QToolButton>(f, "sbXYFirst")->click();
    EXPECT_EQ(Control<QLabel>(f, "lOpisXY")->text(), "Cykl 1");
    Control<QToolButton>(f, "sbXYNastepny")->click();
    EXPECT_EQ(Control<QLabel>(f, "lOpisXY")->text(), "Cykl 2");
    Control<QPushButton>(f, "bRaoprtXY")->click();
    EXPECT_EQ(Control<QLabel>(f, "lOpisXY")->text(), QString::fromUtf8("Średnia"));
    ASSERT_EQ(f->Document().StraightnessPoints.Count(), kTargets);
    EXPECT_NEAR((f->Document().StraightnessPoints)[2].Xa, 5.5, 1e-9);  // (5 + 6) / 2
    // Point 0's vertical readings are -1 and -2 µm, mean -1.5.
    EXPECT_NEAR((f->Document().StraightnessPoints)[0].Xr, -1.5, 1e-9);
    head.stopStreaming();
}

}  // namespace
