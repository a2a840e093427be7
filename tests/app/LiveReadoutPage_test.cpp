// The live readout page on its own, with a double of LiveReadoutPageCalls: the beam alignment
// view in place of the set-up picture and the spots it draws, and the start point kept in mm
// whatever the length unit. Its switches and keys are the mode sequences' (ModeSequences_test).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "app/pages/LiveReadoutPage.h"
#include "app/rules/AlignmentTarget.h"
#include "foundations/LocaleTable.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/ChartSeries.h"

namespace {

// What the page's own behaviour asks of the window: nothing. The mode host is the sequences'
// business; a call of it here is a fault of the test.
class ReadoutCallsDouble final : public LiveReadoutPageCalls {
public:
    QStringList statusLines;
    SettingValues values;
    modes::IModeHost& ModeHost() override { throw std::logic_error("the mode host is not part of this test"); }
    SettingValues& Values() override { return values; }
    void LeaveMeasurementPage() override { ADD_FAILURE() << "left the measuring page"; }
    void LeaveFlatnessPage() override { ADD_FAILURE() << "left the flatness page"; }
    void LeaveVelocityPage() override { ADD_FAILURE() << "left the velocity page"; }
    void CloseMainWindow() override { ADD_FAILURE() << "closed the window"; }
    void ShowStatusMessage(const QString& text) override { statusLines << text; }
    RecordingSource& RecordingData() override { throw std::logic_error("no recording in this test"); }
};

// Numbers are shown as in Poland (a decimal comma).
class LiveReadoutPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
        built.reset(page.Build());
        page.Connect();
        page.BuildStartPoint();
    }
    void TearDown() override {
        foundations::setSystemLocaleOverride(std::nullopt);
    }
    template <class T>
    T* control(const char* name) {
        return built->findChild<T*>(QString::fromLatin1(name));
    }

    QWidget window;
    ReadoutCallsDouble calls;
    LiveReadoutPage page{&window, calls};
    std::unique_ptr<QWidget> built;
};

}  // namespace

TEST_F(LiveReadoutPageTest, AlignmentViewTakesThePicturesPlaceAndDrawsBothSpots) {
    auto* box = control<QCheckBox>("CBJustowanie");
    auto* view = control<platform::TChart>("chJustowanie");
    auto* photo = control<QLabel>("FotoPomiaru");
    ASSERT_TRUE(box && view && photo);
    EXPECT_FALSE(page.AlignmentChecked());
    page.EnableAlignment();
    ASSERT_TRUE(box->isEnabled());

    box->click();
    EXPECT_TRUE(page.AlignmentChecked());
    EXPECT_TRUE(view->isVisibleTo(built.get()));
    EXPECT_FALSE(photo->isVisibleTo(built.get()));

    // Each spot at its place in its colour, its two lines across the whole view through it.
    const alignment::Target target{{25.0, -50.0, alignment::kBlue}, {37.5, -25.0, alignment::kRed}};
    page.DrawAlignmentTarget(target);
    struct Spot {
        const char *point, *hor, *ver;
        alignment::Spot at;
    };
    for (const Spot& s : {Spot{"PointBlue", "HorBlue", "VerBlue", target.blue}, Spot{"PointRed", "HorRed", "VerRed", target.red}}) {
        SCOPED_TRACE(s.point);
        auto* point = view->SeriesByName(QString::fromLatin1(s.point));
        auto* hor = static_cast<platform::TChartShape*>(view->SeriesByName(QString::fromLatin1(s.hor)));
        auto* ver = static_cast<platform::TChartShape*>(view->SeriesByName(QString::fromLatin1(s.ver)));
        ASSERT_TRUE(point && hor && ver);
        EXPECT_DOUBLE_EQ(point->XValue(0), s.at.x);
        EXPECT_DOUBLE_EQ(point->YValue(0), s.at.y);
        EXPECT_EQ(point->SeriesColor(), platform::colorFromWin(s.at.color));
        EXPECT_DOUBLE_EQ(hor->X0(), -alignment::kViewLimit);
        EXPECT_DOUBLE_EQ(hor->Y0(), s.at.y);
        EXPECT_DOUBLE_EQ(ver->X0(), s.at.x);
        EXPECT_DOUBLE_EQ(ver->Y0(), -alignment::kViewLimit);
        EXPECT_EQ(hor->SeriesColor(), platform::colorFromWin(s.at.color));
    }

    box->click();
    EXPECT_FALSE(view->isVisibleTo(built.get()));
    EXPECT_TRUE(photo->isVisibleTo(built.get()));
}

TEST_F(LiveReadoutPageTest, StartPointIsKeptInMillimetresAndShownInTheLengthUnit) {
    auto* edit = control<TRealSpinEdit>("PunktStartowyWysw");
    auto* unit = control<QLabel>("Label89");
    ASSERT_TRUE(edit && unit);

    calls.values.LengthUnit = 0;
    edit->setText("12,5");
    EXPECT_DOUBLE_EQ(calls.values.StartPointDisp, 12.5);
    // Inches: 1 in is stored as 25.4 mm.
    calls.values.LengthUnit = 1;
    edit->setText("1");
    EXPECT_DOUBLE_EQ(calls.values.StartPointDisp, 25.4);

    // Shown in inches with their unit, and showing it stores nothing back.
    calls.values.StartPointDisp = 50.8;
    page.ShowStartPoint();
    EXPECT_DOUBLE_EQ(edit->Value(), 2.0);
    EXPECT_EQ(unit->text(), "[in]");
    EXPECT_DOUBLE_EQ(calls.values.StartPointDisp, 50.8);
    calls.values.LengthUnit = 0;
    page.ShowStartPoint();
    EXPECT_DOUBLE_EQ(edit->Value(), 50.8);
    EXPECT_EQ(unit->text(), "[mm]");

    // Leaving the edit shows what was typed in the edit's format.
    edit->setText("7");
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), "7,000");
    EXPECT_DOUBLE_EQ(calls.values.StartPointDisp, 7.0);
    EXPECT_TRUE(calls.statusLines.isEmpty());
}
