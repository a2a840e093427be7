/*
 * Tests for the compensation-table format dialog: its widget names and captions, the base-point
 * list built from the target points, which choices each format enables, how remembered choices are
 * corrected on load, and whether `ChooseCompensationFormat` writes the user's choices back. A
 * choice reads as {format, system, axis index, base-point index}. Dialogs shown modally are driven
 * through a callback queued before the call that opens them.
 */
#include <QApplication>
#include <QComboBox>

#include "foundations/NumberFormat.h"
#include "foundations/SharedGlobals.h"
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/dialogs/WybFormat.h"
#include "support/ModalDialog.h"

using namespace evaluation;

namespace {

// Builds a target list whose points carry only their positions, in mm.
TPunkt targets(std::initializer_list<double> positions) {
    TPunkt p;
    for (double d : positions) p.Add().Dystans = d;
    return p;
}

// The combo's item texts in order, so a whole list can be compared in one expectation.
QStringList items(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
}

// Queues `drive` to act on the next `TFWybFormat` shown modally; it must be set before the call
// that opens the dialog, which would otherwise wait for a user.
void whenShown(std::function<void(TFWybFormat&)> drive) { testsupport::whenModalShown<TFWybFormat>(std::move(drive)); }

}  // namespace

TEST(WybFormat, ComponentsAndBasePointList) {
    TFWybFormat f;
    EXPECT_EQ(f.objectName(), "FWybFormat");
    EXPECT_EQ(f.windowTitle(), "Wybierz format");
    for (const char* n : {"CBFormat", "CBSystem", "Label2", "CBPunktBazowy", "Label4", "CBOs", "Label3", "Label1",
                          "Bevel1", "BitBtn1", "BitBtn2"})
        EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
    EXPECT_EQ(f.Label4->text(), "Punkt bazowy:");
    EXPECT_EQ(f.Label3->text(), QString::fromUtf8("Oś:"));
    EXPECT_EQ(f.BitBtn2->text(), "Anuluj");
    EXPECT_EQ(items(f.CBFormat), QStringList({"Linear", "Incremental", "Siemens", "HP", "Fanuc"}));
    EXPECT_EQ(items(f.CBSystem), QStringList({"0", "1"}));

    // With mm units a base point reads as its index and its whole-millimetre position: 12.4 mm
    // shows as "12 mm".
    f.LoadChoice({ctfSiemens, 1, 2, 3}, targets({0, 100, 200, 300, 12.4}), 0);
    EXPECT_EQ(items(f.CBPunktBazowy),
              QStringList({"0 - 0 mm", "1 - 100 mm", "2 - 200 mm", "3 - 300 mm", "4 - 12 mm"}));
    EXPECT_EQ(f.Choice(), (CompTableChoice{ctfSiemens, 1, 2, 3}));
    // In inches the positions read in inches, with the system's separator.
    f.LoadChoice({ctfSiemens, 1, 2, 3}, targets({0, 100, 254}), 1);
    const QChar sep = foundations::systemDecimalSeparator();
    EXPECT_EQ(items(f.CBPunktBazowy),
              QStringList({"0 - 0" + QString(sep) + "00 in", "1 - 3" + QString(sep) + "94 in", "2 - 10" + QString(sep) + "00 in"}));
}

TEST(WybFormat, FormatChangeEnablesItsChoices) {
    const QStringList siemens{"AX1", "AX2", "AX3"};
    const QStringList fanuc{"1", "2", "3", "4", "5", "6", "7", "8"};
    struct {
        int format;
        bool system, base, axis;
        QStringList axes;
    } cases[] = {
        {ctfLinear, false, false, false, siemens},   {ctfIncremental, false, false, false, siemens},
        {ctfSiemens, true, true, true, siemens},     {ctfHP, false, false, false, siemens},
        {ctfFanuc, false, true, true, fanuc},
    };
    for (const auto& c : cases) {
        TFWybFormat f;
        // The order of the cases follows the format enumeration, since `c.format` is used directly
        // as the combo index.
        f.CBFormat->setCurrentIndex(c.format);  // its change handler runs
        EXPECT_EQ(f.CBSystem->isEnabled(), c.system) << c.format;
        EXPECT_EQ(f.Label2->isEnabled(), c.system) << c.format;
        EXPECT_EQ(f.CBPunktBazowy->isEnabled(), c.base) << c.format;
        EXPECT_EQ(f.Label4->isEnabled(), c.base) << c.format;
        EXPECT_EQ(f.CBOs->isEnabled(), c.axis) << c.format;
        EXPECT_EQ(f.Label3->isEnabled(), c.axis) << c.format;
        EXPECT_EQ(items(f.CBOs), c.axes) << c.format;
    }
    // Switching to Siemens or Fanuc starts the axis list at its first item.
    TFWybFormat f;
    f.CBFormat->setCurrentIndex(ctfFanuc);
    f.CBOs->setCurrentIndex(6);
    f.CBFormat->setCurrentIndex(ctfSiemens);
    EXPECT_EQ(f.CBOs->currentText(), "AX1");
}

// Each remembered field that falls outside what the dialog can offer goes back to its first item,
// while the valid fields are kept.
TEST(WybFormat, PresetFromRememberedChoices) {
    const TPunkt pts = targets({0, 100, 200, 300, 400});
    struct {
        const char* what;
        CompTableChoice remembered, shown;
    } cases[] = {
        {"Fanuc axis 7", {ctfFanuc, 1, 6, 2}, {ctfFanuc, 1, 6, 2}},
        {"cancelled last time: Linear", {ctfNone, 1, 1, 4}, {ctfLinear, 1, 1, 4}},
        {"base point that no longer exists", {ctfSiemens, 0, 1, 5}, {ctfSiemens, 0, 1, 0}},
        {"Fanuc's axis 6 under Siemens", {ctfSiemens, 0, 5, 1}, {ctfSiemens, 0, 0, 1}},
        {"system out of range", {ctfHP, 3, 0, 0}, {ctfHP, 0, 0, 0}},
    };
    // There are five target points, so base-point indexes 0 to 4 are valid. Siemens has three
    // axes, so axis index 5 falls back to 0.
    for (const auto& c : cases) {
        TFWybFormat f;
        f.LoadChoice(c.remembered, pts, 0);
        EXPECT_EQ(f.Choice(), c.shown) << c.what;
    }
}

TEST(WybFormat, ChooseReadsTheChoicesOutOnOkOnly) {
    const TPunkt pts = targets({0, 50, 100});
    CompTableChoice choice{ctfNone, 1, 1, 2};

    // The dialog is edited and then cancelled, to show that cancelling discards any edits.
    whenShown([](TFWybFormat& d) {
        EXPECT_EQ(d.CBFormat->currentText(), "Linear");
        d.CBFormat->setCurrentIndex(ctfFanuc);
        d.CBOs->setCurrentIndex(4);
        d.CBPunktBazowy->setCurrentIndex(1);
        d.BitBtn2->click();
    });
    // Cancel returns `ctfNone` and leaves `choice` as it was.
    EXPECT_EQ(ChooseCompensationFormat(choice, pts, 0), ctfNone);
    EXPECT_EQ(choice, (CompTableChoice{ctfNone, 1, 1, 2}));

    whenShown([](TFWybFormat& d) {
        // The remembered base-point index 2 on the list {0, 50, 100} preselects the 100 mm point.
        EXPECT_EQ(d.CBPunktBazowy->currentText(), "2 - 100 mm");
        d.CBFormat->setCurrentIndex(ctfFanuc);
        d.CBOs->setCurrentIndex(4);
        d.CBPunktBazowy->setCurrentIndex(1);
        d.BitBtn1->click();
    });
    // OK returns the chosen format and copies it back: axis index 4 and base point 1, with the
    // system left at 1.
    EXPECT_EQ(ChooseCompensationFormat(choice, pts, 0), ctfFanuc);
    EXPECT_EQ(choice, (CompTableChoice{ctfFanuc, 1, 4, 1}));
}
