/*
 * Exercises the spin edits and the input-error dialog under a Polish system locale, so every
 * expected text uses "," as the decimal separator. Each TRealSpinEdit test drives the field
 * through its setters, its buttons, keys sent by QTest and focus events, then checks both what it
 * shows and what Value() reads. The input-error tests start TFInputError's modal EditValue and act
 * on the dialog from a zero-delay timer that fires inside its event loop. The refusal test
 * replaces the message dialog with a hook, so each error message is recorded instead of shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundations/LocaleTable.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/MSpinEdit.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/widgets/UInputError.h"

namespace {
// A Polish system: the separator the user sees is ",".
struct PolishSystem : ::testing::Test {
    // The override is set before every test and cleared after it, so later tests see the real
    // system locale again.
    void SetUp() override { foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { foundations::setSystemLocaleOverride(std::nullopt); }
};
}  // namespace

using RealSpinEdit = PolishSystem;

// A new field shows three decimals, so 2.0005 is shown rounded up to "2,001".
TEST_F(RealSpinEdit, ShowsClampsAndParses) {
    TRealSpinEdit e;
    EXPECT_EQ(e.text(), "0,000");
    e.SetValue(2.0005);
    EXPECT_EQ(e.text(), "2,001");
    e.SetValue(-1e6);  // equal bounds: no bounds
    EXPECT_EQ(e.Value(), -1e6);
    e.SetMinValue(-5);
    e.SetMaxValue(10);
    // 12 lies above the maximum of 10, so the field takes 10 and shows it with the three default
    // decimals.
    e.SetValue(12);
    EXPECT_EQ(e.text(), "10,000");
    e.SetValue(-7.25);
    EXPECT_EQ(e.Value(), -5.0);
    // A value inside -5..10 comes back from CheckValue unchanged.
    EXPECT_EQ(e.CheckValue(3.5), 3.5);

    e.SetValue(3.25);
    e.setText("abc");
    EXPECT_EQ(e.Value(), 3.25);  // not a number: the last value the field took, not MinValue
    e.setText("1.5");
    EXPECT_EQ(e.Value(), 1.5);  // "." is accepted as well as ","
    // Spaces around the text are ignored when it is read.
    e.setText(" 2,25 ");
    EXPECT_EQ(e.Value(), 2.25);
}

// Only some precisions are taken: 15 and -1 leave the previous precision in place, while 0 is
// accepted and drops the separator.
TEST_F(RealSpinEdit, PrecisionOutsideRangeIsIgnored) {
    TRealSpinEdit e;
    e.SetValue(3.14159);
    e.SetPrecision(15);
    EXPECT_EQ(e.Precision(), 3);
    EXPECT_EQ(e.text(), "3,142");
    e.SetPrecision(0);
    EXPECT_EQ(e.text(), "3");
    e.SetPrecision(-1);
    EXPECT_EQ(e.Precision(), 0);
}

// With an increment of 0.5, UpClick takes 1.0 to 1.5 and two Down keys take it to 0.5.
TEST_F(RealSpinEdit, ButtonsAndArrowKeysStepUnlessReadOnly) {
    TRealSpinEdit e;
    e.SetIncrement(0.5);
    e.SetValue(1.0);
    e.UpClick();
    EXPECT_EQ(e.Value(), 1.5);
    QTest::keyClick(&e, Qt::Key_Down);
    QTest::keyClick(&e, Qt::Key_Down);
    EXPECT_EQ(e.Value(), 0.5);
    // The spy starts before the field turns read-only, so it counts exactly the two refused
    // clicks.
    QSignalSpy beeps(&e, &TRealSpinEdit::beeped);
    e.setReadOnly(true);
    e.UpClick();
    e.DownClick();
    EXPECT_EQ(e.Value(), 0.5);
    EXPECT_EQ(beeps.count(), 2);
}

TEST_F(RealSpinEdit, TypedKeysAreChecked) {
    TRealSpinEdit e;
    e.SetMinus(false);
    // Clearing first means the typed keys build the whole text.
    e.clear();
    QSignalSpy beeps(&e, &TRealSpinEdit::beeped);
    QTest::keyClicks(&e, "-12x.5");
    EXPECT_EQ(e.text(), "12,5");  // "-" and "x" refused, "." typed as the separator shown
    // One beep for each refused key, "-" and "x".
    EXPECT_EQ(beeps.count(), 2);
    // "+" stays valid with the minus sign turned off; only "-" follows SetMinus, and "e" is
    // refused either way.
    EXPECT_TRUE(e.IsValidChar(u'+'));
    EXPECT_FALSE(e.IsValidChar(u'-'));
    e.SetMinus(true);
    EXPECT_TRUE(e.IsValidChar(u'-'));
    EXPECT_FALSE(e.IsValidChar(u'e'));

    // With the editor disabled, typing and Backspace leave the text as it was.
    e.SetEditorEnabled(false);
    QTest::keyClicks(&e, "3");
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), "12,5");
    QTest::keyClick(&e, Qt::Key_Up);  // the arrows still step
    // The default increment of 1 takes 12,5 to 13,5.
    EXPECT_EQ(e.Value(), 13.5);
}

TEST_F(RealSpinEdit, LeavingReplacesAValueOutsideTheBounds) {
    TRealSpinEdit e;
    e.SetMinValue(0);
    e.SetMaxValue(100);
    e.setText("250");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &out);
    EXPECT_EQ(e.text(), "100,000");
    e.setText("50");  // inside the bounds: left as typed
    QApplication::sendEvent(&e, &out);
    EXPECT_EQ(e.text(), "50");
}

// Text the field cannot take, typed or pasted, then Return or leaving the field: refused with the
// input-error message, and the field shows again, and reads as, the last value it took. What
// it shows once left is always what it reads as.
TEST_F(RealSpinEdit, TextThatIsNoNumberIsRefusedAndTheLastValueComesBack) {
    // The hook records each request and answers OK, so no dialog waits for a user.
    std::vector<MessageDlgRequest> messages;
    setMessageDlgHook([&](const MessageDlgRequest& r) {
        messages.push_back(r);
        return int(mrOk);
    });
    // Restores the default dialog when the test ends, also when an ASSERT returns early from
    // inside the loop.
    struct HookReset {
        ~HookReset() { setMessageDlgHook({}); }
    } hookReset;
    const QString nines(5000, u'9');
    const struct {
        const char* what;
        QString text;
        bool typed;        // typed key by key (refused keys filtered), else pasted
        QString shown;     // after Return or leaving
        bool refused;
    } cases[] = {
        {"letters", "abc", false, "12,50", true},
        {"5000 nines", nines, false, "12,50", true},
        {"1e308 typed: the 'e' filtered", "1e308", true, "40,00", false},
        {"1e308 pasted", "1e308", false, "40,00", false},
        {"1e400 pasted: beyond a double", "1e400", false, "12,50", true},
        {"empty", "", false, "12,50", true},
        {"a sign alone", "-", false, "12,50", true},
        {"two separators", "1,2,3", false, "12,50", true},
        {"not a number", "NaN", false, "12,50", true},
        {"other digits", QString::fromUtf8("\u0663"), false, "12,50", true},
        {"below the bounds", "-3", true, "0,00", false},
        {"a number", "7,5", true, "7,5", false},
    };
    // Every case runs twice, once ended by Return and once by leaving the field, 24 runs in all.
    for (bool byReturn : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byReturn ? ", Return" : ", leaving"));
            QWidget form;
            auto* e = new TRealSpinEdit(&form);
            auto* next = new QLineEdit(&form);
            (void)next;
            // Bounds 0..40 and two decimals give the expected texts: the start value shows
            // "12,50", a clamp to the top "40,00" and one to the bottom "0,00".
            e->SetMinValue(0.0);
            e->SetMaxValue(40.0);
            e->SetPrecision(2);
            e->SetValue(12.5);
            messages.clear();
            // Selecting everything first lets the typed or pasted text replace the start value.
            e->selectAll();
            if (c.typed) {
                QTest::keyClicks(e, c.text);
            } else {
                QApplication::clipboard()->setText(c.text);
                // For the empty case Delete removes the selection, leaving the field empty.
                if (c.text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
                else QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            }
            if (byReturn) {
                QTest::keyClick(e, Qt::Key_Return);
            } else {
                QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
                QApplication::sendEvent(e, &out);
                QApplication::processEvents();  // the message follows the click that moved the focus
            }
            EXPECT_EQ(e->text(), c.shown);
            // Parsing the shown text back and comparing it with Value() proves the two agree after
            // every case.
            const auto shownValue = foundations::parseUserReal(e->text());
            ASSERT_TRUE(shownValue);
            EXPECT_EQ(e->Value(), *shownValue);
            if (c.refused) {
                // A refused text gives exactly one error message, naming the text as it was
                // entered.
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].type, TMsgDlgType::mtError);
                EXPECT_EQ(messages[0].text, NotANumberMessage(c.text));
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }
    }
    // The message repeats a long text only in part.
    EXPECT_EQ(NotANumberMessage(nines), "'" + QString(40, u'9') + QString::fromUtf8("\u2026' nie jest poprawną liczbą."));
    // Another window taking the focus is no leaving: the text stays for the inspector to finish.
    TRealSpinEdit e;
    e.SetValue(1.0);
    e.setText("-");
    messages.clear();
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&e, &away);
    // Pending events run first, so a message queued by the focus change would be recorded before
    // the checks.
    QApplication::processEvents();
    EXPECT_EQ(e.text(), "-");
    EXPECT_EQ(e.Value(), 1.0);
    EXPECT_TRUE(messages.empty());
}

// The flag reads true only inside the valueChanged handler for UpClick and for the Up key;
// setValue sees false, and it is false again afterwards.
TEST(MSpinEdit, FlagIsSetOnlyDuringAButtonClick) {
    TMSpinEdit e;
    e.setRange(0, 10);
    std::vector<bool> seen;
    QObject::connect(&e, &QSpinBox::valueChanged, [&] { seen.push_back(e.ButtonClick()); });
    e.UpClick();
    e.setValue(5);
    QTest::keyClick(&e, Qt::Key_Up);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(e.ButtonClick());
}

using InputError = PolishSystem;

TEST_F(InputError, OkReturnsTheEnteredValueCloseBoxTheGivenOne) {
    // EditValue blocks in the dialog's modal loop, so the checks run from a zero-delay timer that
    // fires inside that loop.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TFInputError*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Wprowadź"));
        EXPECT_EQ(dlg->RealSpinEdit1->text(), "12,500");
        dlg->close();  // the window's close box
    });
    // Closing by the close box returns the value passed in.
    EXPECT_EQ(TFInputError::EditValue(12.5), 12.5);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TFInputError*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->RealSpinEdit1->setText("7,25");
        // Clicking BitBtn1 returns the value typed into the field, 7,25.
        dlg->BitBtn1->click();
    });
    EXPECT_EQ(TFInputError::EditValue(12.5), 7.25);
}

// With three decimals the field shows "12,500"; focusing it selects "500", the part after the
// separator.
TEST_F(InputError, FocusSelectsTheDecimalsSoTypingReplacesThem) {
    TFInputError dlg;
    dlg.RealSpinEdit1->SetValue(12.5);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.RealSpinEdit1, &in);
    // Events are processed before the check, so a selection made after the focus event is in
    // place.
    QApplication::processEvents();
    EXPECT_EQ(dlg.RealSpinEdit1->selectedText(), "500");
}
