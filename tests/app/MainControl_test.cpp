/*
 * Two tests on the shared main-window fixture. The first finds the six named charts on the
 * measuring pages, sets one chart's title and axis titles, and reads them back both through the
 * chart and through the ChartTitle and ChartAxisTitle helpers. The second replaces the message box
 * with a hook that records each request and answers No. It checks when AskSaveChanges asks, and
 * with what caption, text and buttons, for the run-control path and for the type-page path.
 */
#include <QApplication>

#include "evaluation/MeasurementFilesDocument.h"
#include "MainWindowFixture.h"
#include "platform/widgets/Chart.h"

// The measuring pages show real charts, and the window's title helpers reach them.
TEST_F(MainWindowTest, PagesHoldChartsAndTitlesReachThem) {
    start();
    TMainForm* f = form();
    // Every named chart must exist as a TChart child of the window.
    for (const char* name : {"wykres", "WykresOsY", "WykresPredkosci", "WykresPK", "WykresPlaskosci", "WykresFFT"})
        EXPECT_NE(f->findChild<platform::TChart*>(QString::fromLatin1(name)), nullptr) << name;
    Control<platform::TChart>(f, "wykres")->SetTitleText(QStringLiteral("Tytuł"));
    Control<platform::TChart>(f, "wykres")->LeftAxis().SetTitle(QStringLiteral("Lewa"));
    Control<platform::TChart>(f, "wykres")->BottomAxis().SetTitle(QStringLiteral("Dolna"));
    EXPECT_EQ(Control<platform::TChart>(f, "wykres")->Title().text, QStringList{QStringLiteral("Tytuł")});
    EXPECT_EQ(Control<platform::TChart>(f, "wykres")->LeftAxis().Title(), "Lewa");
    EXPECT_EQ(Control<platform::TChart>(f, "wykres")->BottomAxis().Title(), "Dolna");
    // The free helpers read back what was set through the chart object itself.
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(f, "wykres")), "Tytuł");
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(f, "wykres"), ChartAxis::Bottom), "Dolna");
    // Start-up titled the velocity chart.
    EXPECT_FALSE(Control<platform::TChart>(f, "WykresPredkosci")->Title().text.isEmpty());
}

// The window asks through its message box, which a test answers.
TEST_F(MainWindowTest, AskSaveChangesAsksThroughTheMessageBox) {
    start();
    TMainForm* f = form();
    // Each question is recorded and answered No, so no modal box opens.
    setMessageDlgHook([this](const MessageDlgRequest& r) {
        messages.push_back(r);
        return int(mrNo);
    });
    messages.clear();
    // Mode 2 with unsaved data asks about the straightness chart.
    f->Document().MeasurementMode = 2;
    f->Saved().DataSaved = false;
    // The expected result is 7 both when the question is answered No and, at the next lines, when
    // nothing is asked.
    EXPECT_EQ(f->RunControl().AskSaveChanges(), 7);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Ostrzeżenie");
    EXPECT_EQ(messages[0].text, QStringLiteral("Nie zachowany wykres prostoliniowości\nZachować?"));
    EXPECT_EQ(messages[0].buttons, unsigned(mbYes | mbNo | mbCancel));
    f->Saved().DataSaved = true;
    EXPECT_EQ(f->RunControl().AskSaveChanges(), 7);
    f->Document().MeasurementMode = 10;  // live readout: never asks
    f->Saved().DataSaved = false;
    EXPECT_EQ(f->RunControl().AskSaveChanges(), 7);
    EXPECT_EQ(messages.size(), 1u);
    // The type pages ask through the same question.
    f->Document().MeasurementMode = 0;
    // Mode 0 goes through the type pages' call and asks about positioning.
    EXPECT_EQ(f->TypeCalls().AskSaveChanges(), 7);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("Nie zachowane pozycjonowanie\nZachować?"));
}
