/*
 * Edits a real number as text in a QLineEdit, with two tool buttons drawn over its right margin.
 * Value() parses the text on demand, and lastGood_ holds the last number the field took, standing
 * in whenever the text is no number. Typed text is taken or refused only on Return or when the
 * focus leaves (takeTypedText). SetValue, the buttons and the arrow keys clamp and reformat at
 * once. keyPressEvent filters keys before QLineEdit sees them; with EditorEnabled off, only the
 * buttons and arrow keys change the value.
 */
#include "foundations/widgets/RealSpinEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "foundations/FR_Utils.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/MessageDlg.h"

namespace {
constexpr int kButtonWidth = 15;
constexpr int kLongestQuoted = 40;  // characters of a refused text the message repeats
}  // namespace

QString NotANumberMessage(const QString& typed) {
    // A text over 40 characters is cut to its first 40 and marked as cut, so a long pasted string
    // does not stretch the error box.
    const QString shown = typed.size() > kLongestQuoted ? typed.left(kLongestQuoted) + QChar(0x2026) : typed;
    return QLatin1Char('\'') + shown + QStringLiteral("' ") +
           TranslateString(QStringLiteral("stNieJestLiczba"), QString::fromUtf8("nie jest poprawną liczbą."));
}

TRealSpinEdit::TRealSpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &TRealSpinEdit::UpClick);
    connect(down_, &QToolButton::clicked, this, &TRealSpinEdit::DownClick);
    setTextMargins(0, 0, kButtonWidth + 2, 0);
    // The field starts as 0 with the default 3 decimals; the textChanged connection below is made
    // afterwards, and lastGood_ already starts at 0.
    setText(foundations::formatFixed(0.0, 15, precision_, foundations::systemDecimalSeparator()));
    // A number the program puts in the field is a value it took.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        // QLineEdit::setText clears the modified flag, so only texts the program sets get past
        // here; typed texts wait for takeTypedText.
        if (isModified()) return;
        if (const auto v = foundations::parseUserReal(t)) lastGood_ = *v;
    });
}

double TRealSpinEdit::Value() const { return foundations::parseUserReal(text()).value_or(lastGood_); }

bool TRealSpinEdit::HoldsNumber() const { return foundations::parseUserReal(text()).has_value(); }

void TRealSpinEdit::SetValue(double value) {
    // NaN or infinity leaves both the text and lastGood_ as they were.
    if (!std::isfinite(value)) return;  // nothing sensible to show
    lastGood_ = CheckValue(value);
    setText(foundations::formatFixed(lastGood_, 15, precision_, foundations::systemDecimalSeparator()));
}

bool TRealSpinEdit::takeTypedText(bool tellLater) {
    if (const auto typed = foundations::parseUserReal(text())) {
        // A number inside the bounds keeps the text as typed; only a number the clamp changes is
        // rewritten, e.g. with bounds 0 to 10 a typed 12 is shown as 10.
        if (CheckValue(*typed) != *typed)
            SetValue(*typed);
        else
            lastGood_ = *typed;
        return true;
    }
    // The message is built before SetValue puts the last good value back, so it quotes what was
    // typed rather than the restored text.
    const QString message = NotANumberMessage(text());
    SetValue(lastGood_);
    if (tellLater)
        QTimer::singleShot(0, qApp, [message] { MessageDlg(message, TMsgDlgType::mtError, mbOK); });
    else
        MessageDlg(message, TMsgDlgType::mtError, mbOK);
    return false;
}

void TRealSpinEdit::ShowDecimalSeparator() {
    if (!foundations::parseUserReal(text())) return;  // half typed: the inspector's text
    QString t = text();
    const QChar sep = foundations::systemDecimalSeparator();
    // Both separators are mapped, so a number typed with either one shows the current separator
    // afterwards.
    for (QChar& c : t)
        if (c == u'.' || c == u',') c = sep;
    if (t == text()) return;
    // Blocking signals keeps textChanged from reaching lastGood_ or any outside listener; the
    // value itself does not change.
    const QSignalBlocker quiet(this);
    setText(t);
}

void TRealSpinEdit::SetPrecision(int p) {
    if (p < 0 || p > 14 || p == precision_) return;
    // The value is read under the old precision and then reformatted, e.g. a text 1.2346 at
    // precision 4 is shown as 1.23 at precision 2.
    const double v = Value();
    precision_ = p;
    SetValue(v);
}

void TRealSpinEdit::SetEditorEnabled(bool on) {
    editorEnabled_ = on;
    setAcceptDrops(on);  // a drop is typing too
}

double TRealSpinEdit::CheckValue(double v) const {
    // Equal bounds, including the default 0 and 0, mean no clamping at all.
    if (max_ != min_) {
        if (v < min_) return min_;
        if (v > max_) return max_;
    }
    return v;
}

bool TRealSpinEdit::IsValidChar(QChar key) const {
    if (key == u'+' || (key >= u'0' && key <= u'9') || key == u'.' || key == u',') return true;
    return key == u'-' && minus_;
}

void TRealSpinEdit::UpClick() {
    if (isReadOnly()) {
        beep();
        return;
    }
    // Value() falls back to lastGood_ for an unparsable text, so a half-typed field steps from the
    // last value taken; SetValue clamps the sum.
    SetValue(Value() + increment_);
}

void TRealSpinEdit::DownClick() {
    if (isReadOnly()) {
        beep();
        return;
    }
    SetValue(Value() - increment_);
}

void TRealSpinEdit::beep() {
    QApplication::beep();
    emit beeped();
}

void TRealSpinEdit::keyPressEvent(QKeyEvent* e) {
    // The arrow keys are handled before the EditorEnabled check, so they still work when typing is
    // disabled.
    switch (e->key()) {
    case Qt::Key_Up:
        UpClick();
        e->accept();
        return;
    case Qt::Key_Down:
        DownClick();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text keeps the focus here, on the value shown again, to be typed anew.
        if (takeTypedText(false))
            focusNextChild();
        else
            selectAll();
        e->accept();
        return;
    default:
        break;
    }
    // Paste and Cut count as editing but are not printable; other Ctrl combinations, such as copy,
    // go on to QLineEdit.
    const bool editing = e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
                         e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Backspace ||
                         e->key() == Qt::Key_Delete;
    const QString t = e->text();
    const bool printable = !t.isEmpty() && t.front().isPrint() && !(e->modifiers() & Qt::ControlModifier);
    if (!editorEnabled_ && (editing || printable)) {
        e->accept();  // only the buttons and arrow keys change the value
        return;
    }
    if (printable) {
        const QChar c = t.front();
        if (!IsValidChar(c)) {
            beep();
            e->accept();
            return;
        }
        if (c == u'.' || c == u',') {
            // Either key types the separator the user sees.
            if (!isReadOnly()) insert(QString(foundations::systemDecimalSeparator()));
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TRealSpinEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // After a mouse click the caret stays where the user placed it; focus by Tab or by the program
    // selects the whole text.
    if (e->reason() != Qt::MouseFocusReason) selectAll();
}

void TRealSpinEdit::focusOutEvent(QFocusEvent* e) {
    // Another window or a pop-up menu taking the focus is no leaving: the inspector comes back.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) takeTypedText(true);
    QLineEdit::focusOutEvent(e);
}

void TRealSpinEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (!editorEnabled_) {
        e->accept();  // no paste or cut from the menu either
        return;
    }
    QLineEdit::contextMenuEvent(e);
}

void TRealSpinEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    layoutButtons();
}

void TRealSpinEdit::layoutButtons() {
    const int h = height();
    // The buttons sit in the margin reserved by setTextMargins, one pixel inside the frame; e.g. a
    // height of 21 gives the up button 9 pixels and the down button the remaining 10.
    const int left = width() - kButtonWidth - 1;
    up_->setGeometry(left, 1, kButtonWidth, (h - 2) / 2);
    down_->setGeometry(left, 1 + (h - 2) / 2, kButtonWidth, h - 2 - (h - 2) / 2);
}

QSize TRealSpinEdit::minimumSizeHint() const {
    QSize s = QLineEdit::minimumSizeHint();
    const int fh = fontMetrics().height();
    // For example, a font height of 16 gives at least 16 + 4 + 6 = 26 pixels; the width grows by
    // the button strip.
    s.setHeight(std::max(s.height(), fh + fh / 4 + 6));
    s.setWidth(s.width() + kButtonWidth + 2);
    return s;
}

QSize TRealSpinEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    // Only the height is raised to the minimum; the width stays QLineEdit's own.
    s.setHeight(std::max(s.height(), minimumSizeHint().height()));
    return s;
}
