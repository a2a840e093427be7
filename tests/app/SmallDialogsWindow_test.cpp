// The main window's questions that are small dialogs: the save question on the information form,
// the insert source on the review page, and the large-error warning at the end of a run.
#include <QLabel>
#include <QPushButton>

#include "evaluation/MeasurementFilesDocument.h"
#include "MainWindowFixture.h"
#include "app/dialogs/InfoForm.h"
#include "app/runs/PositioningRun.h"
#include "app/dialogs/ZrWsDlg.h"
#include "evaluation/PointStore.h"
#include "support/ModalDialog.h"

using testsupport::whenModalShown;

TEST_F(MainWindowTest, SaveQuestionIsAskedOnTheInformationForm) {
    start();
    TMainForm* f = form();
    // With no message hook, the real dialog is shown and whenModalShown answers it.
    setMessageDlgHook({});
    f->Document().MeasurementMode = 4;
    f->Saved().DataSaved = false;
    // 6, 7 and 2 are the values ShowInfoForm gives for yes, no and cancel, as
    // InfoFormGoesToTheMessageHookWhenOneIsSet maps them from mrYes, mrNo and mrCancel.
    for (auto [button, result] : {std::pair{"BitBtn1", 6}, std::pair{"BitBtn2", 7}, std::pair{"BitBtn3", 2}}) {
        whenModalShown<TInfoForm>([button](TInfoForm& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Ostrzeżenie"));
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8("Nie zachowane pozycjonowanie kątowe"));
            EXPECT_EQ(d.Label2->text(), QString::fromUtf8("Zachować?"));
            d.findChild<QPushButton*>(button)->click();
        });
        EXPECT_EQ(f->RunControl().AskSaveChanges(), result) << button;
    }
}

TEST_F(MainWindowTest, InsertOnTheReviewPageAsksForItsSource) {
    start();
    TMainForm* f = form();
    f->Document().MeasurementMode = 0;
    f->Document().PositioningCycles.Clear();
    // Leaves exactly one cycle, so a count of 1 after cancelling shows that nothing was inserted.
    f->Document().PositioningCycles.Add().Punkt.Add().Dystans = 0.0;
    bool asked = false;
    whenModalShown<TZrWsDlg>([&](TZrWsDlg& d) {
        asked = true;
        // The dialog is parented to the main window.
        EXPECT_EQ(d.parentWidget(), f);
        d.CancelBtn->click();
    });
    f->PositioningControl().ButtonPozWstawClick();
    EXPECT_TRUE(asked);
    EXPECT_EQ(f->Document().PositioningCycles.Count(), 1);
}

TEST_F(MainWindowTest, RunWithALargeJumpEndsWithTheWarning) {
    start();
    TMainForm* f = form();
    const QString warning =
        QString::fromUtf8("DUŻY BŁĄD MASZYNY\nZalecane sprawdzenie pomiaru w modzie \"Pomiar/Punkty z listy\".");
    f->Points().DeviationJumpSeen = false;
    f->PositioningControl().EnableControlsAfterMeasurement();
    // No jump seen, so ending the run shows no warning.
    EXPECT_EQ(messageCount(warning), 0);
    f->Points().DeviationJumpSeen = true;
    f->PositioningControl().EnableControlsAfterMeasurement();
    EXPECT_EQ(messageCount(warning), 1);
    // Cleared again, so the flag does not carry into later use of the same form.
    f->Points().DeviationJumpSeen = false;
}
