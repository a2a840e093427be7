// The chart choice dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/dialogs/UWybDrukFFT.h"
#include "foundations/widgets/RadioGroup.h"
#include "support/ModalDialog.h"
#include "reports/ReportsFixture.h"

using ChoosePrintChartTest = ReportsFixture;

// Each case has ChoosePrintChart open the dialog, reads its texts while it is shown, selects one
// item and presses one of its two buttons, then checks the value returned.
TEST_F(ChoosePrintChartTest, TextsByUseAndTheAnswer) {
    struct Case {
        bool forExport, forAxes;
        int pick;           // item to select before closing
        const char* button;
        int result;
        QString caption, item0, item1;
    };
    const Case cases[] = {
        {false, false, 1, "BitBtn1", 1, "Co drukować?", "Wykres czasowy", "Wykres częstotliwościowy"},
        {false, true, 0, "BitBtn1", 0, "Co drukować?", "Oś pozioma", "Oś pionowa"},
        {true, true, 1, "BitBtn1", 1, "Co eksportować?", "Oś pozioma", "Oś pionowa"},
        // Cancelled: -1 whatever item is selected.
        {true, false, 1, "BitBtn2", -1, "Co eksportować?", "Wykres czasowy", "Wykres częstotliwościowy"},
    };
    for (const Case& c : cases) {
        QString caption, item0, item1, label;
        // The handler is registered before ChoosePrintChart runs, because the modal dialog blocks
        // that call; the texts are read before the click ends the dialog.
        testsupport::whenModalShown<TFWybDrukFFT>([&](TFWybDrukFFT& d) {
            caption = d.windowTitle();
            item0 = d.RadioGroup1->item(0);
            item1 = d.RadioGroup1->item(1);
            label = d.Label1->text();
            d.RadioGroup1->SetItemIndex(c.pick);
            d.findChild<QPushButton*>(c.button)->click();
        });
        // The first case, traced: not for export, item 1 picked and BitBtn1 pressed, so 1 comes
        // back with the print caption and the time and frequency items.
        EXPECT_EQ(ChoosePrintChart(c.forExport, c.forAxes), c.result);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(item0, c.item0);
        EXPECT_EQ(item1, c.item1);
        EXPECT_EQ(label, c.forExport ? "Wybierz wykres, który chce eksportować" : "Wybierz wykres, który chce drukować");
    }
    // The window as designed, before a use names it.
    TFWybDrukFFT designed;
    // Built directly rather than through ChoosePrintChart, the dialog keeps its print texts.
    EXPECT_EQ(designed.windowTitle(), "Co drukować?");
    EXPECT_EQ(designed.Label1->text(), "Wybierz wykres, który chce drukować");
}
