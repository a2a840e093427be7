/*
 * Builds a start-point row (caption, numeric edit and unit label) and inserts it into an existing
 * layout just before an anchor widget. StartPointEdit then links that edit to a double owned by
 * the caller. Every text change converts the text and writes it to the double (Change), and Show
 * writes the double back into the edit with signals blocked, so showing never stores anything. The
 * edit keeps references to the stored value and to the length-unit setting, so both must outlive
 * it. It is parented to the edit widget and goes with it.
 */
#include "app/pages/StartPointRow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

#include "app/rules/ParameterSummary.h"
#include "foundations/NumberFormat.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/RealSpinEdit.h"

namespace {

// The layout (at any depth under `root`) that holds `w` directly, with w's index in it.
QBoxLayout* layoutHolding(QLayout* root, QWidget* w, int& index) {
    // The recursion stops on widget and spacer items, whose layout() is null and returns here at
    // once.
    if (!root) return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        // index is written only on a hit. A hit in a layout that is not a QBoxLayout gives null,
        // and the search goes on.
        if (item->widget() == w) {
            index = i;
            return qobject_cast<QBoxLayout*>(root);
        }
        // A null from the nested search (not found, or held by a non-box layout) lets the loop try
        // the next item.
        if (QBoxLayout* inner = layoutHolding(item->layout(), w, index)) return inner;
    }
    return nullptr;
}

void placeBefore(QWidget* anchor, QWidget* w) {
    // With no anchor, or an anchor without a parent, the row is left unplaced.
    if (!anchor || !anchor->parentWidget()) return;
    QWidget* parent = anchor->parentWidget();
    int index = -1;
    // Inserting at the anchor's own index moves the anchor one place on. For example, with the
    // anchor at 2 the row takes 2 and the anchor goes to 3.
    if (QBoxLayout* l = layoutHolding(parent->layout(), anchor, index)) {
        l->insertWidget(index, w);
    } else {
        // Fallback when no box layout holds the anchor directly: the row goes at the end of the
        // parent's layout, or is only parented if there is none.
        w->setParent(parent);
        if (parent->layout()) parent->layout()->addWidget(w);
    }
}

}  // namespace

StartPointRow BuildStartPointRow(const QString& name, const QString& unitName, const QString& unitText, int decimals,
                                 QWidget* anchor) {
    // Created without a parent. placeBefore gives it the anchor's parent.
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("Panel"));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Punkt startowy:"), row);
    caption->setObjectName(QStringLiteral("Lab") + name);
    // Only the edit and the unit label are returned. The caption is reached by its object name
    // "Lab" + name.
    StartPointRow r;
    r.edit = new TRealSpinEdit(row);
    r.edit->setObjectName(name);
    r.edit->SetPrecision(decimals);
    r.edit->setMinimumWidth(100);
    r.unit = new QLabel(unitText, row);
    r.unit->setObjectName(unitName);
    l->addWidget(caption);
    // Stretch 1: the edit takes any spare width, while the caption and unit keep their natural
    // sizes.
    l->addWidget(r.edit, 1);
    l->addWidget(r.unit);
    placeBefore(anchor, row);
    return r;
}

// Every value other than 1, including out-of-range ones, is captioned as millimetres.
QString StartPointUnitCaption(int lengthUnit) {
    return lengthUnit == 1 ? QStringLiteral("[in]") : QStringLiteral("[mm]");
}

StartPointEdit::StartPointEdit(double& stored, const int32_t& lengthUnit, Kind kind, const QString& name,
                               const QString& unitName, const QString& unitText, int decimals, QWidget* anchor)
    : stored_(stored), lengthUnit_(lengthUnit), kind_(kind) {
    const StartPointRow row = BuildStartPointRow(name, unitName, unitText, decimals, anchor);
    edit_ = row.edit;
    unit_ = row.unit;
    // With the edit as parent, this object is deleted with the edit, and no other owner is needed.
    setParent(edit_);
    edit_->installEventFilter(this);
    // Any text change runs Change, whether typed or set through SetValue as in Enter. Show is the
    // exception because it blocks signals.
    connect(edit_, &QLineEdit::textChanged, this, [this] { Change(); });
}

bool StartPointEdit::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_) {
        switch (e->type()) {
        // After the click that gave the focus has placed the cursor.
        case QEvent::FocusIn: QTimer::singleShot(0, edit_, [edit = edit_] { edit->selectAll(); }); break;
        // A number shown as the field shows it; any other text the field itself refuses.
        case QEvent::FocusOut:
            // Rewriting a number in the edit's own format fires textChanged, so Change stores the
            // same number once more.
            if (edit_->HoldsNumber()) edit_->SetValue(edit_->Value());
            break;
        // A page that comes up shows the start point as it is stored now.
        case QEvent::Show:
            // While the field has focus, the text being typed is not overwritten.
            if (!edit_->hasFocus()) Show();
            break;
        default: break;
        }
    }
    // Events are always passed on; the filter never consumes one.
    return QObject::eventFilter(watched, e);
}

void StartPointEdit::Change() {
    // An angle is in degrees in every length unit.
    const int unit = kind_ == Kind::Angle ? 0 : lengthUnit_;
    // The previous stored value is passed along with the text, so StartPointFromEdit decides what
    // text that is not a number leaves stored.
    stored_ = summary::StartPointFromEdit(stored_, edit_->text(), edit_->Precision(), unit,
                                          foundations::systemDecimalSeparator());
}

void StartPointEdit::Show() {
    // A NaN or infinite stored value leaves the edit and the unit label as they were.
    if (!std::isfinite(stored_)) return;
    // Without the blocker, SetValue below would run Change and store the value rounded to the
    // shown decimals.
    const QSignalBlocker quiet(edit_);
    const bool angle = kind_ == Kind::Angle;
    const int lengthUnit = angle ? 0 : lengthUnit_;
    // Precision is set before the value, so the value is formatted with the unit's decimals.
    edit_->SetPrecision(summary::StartPointDecimals(lengthUnit));
    edit_->SetValue(summary::StartPointShown(stored_, lengthUnit));
    // An angle shows degrees whatever lengthUnit_ holds. A length shows the caption for the
    // current unit.
    unit_->setText(angle ? QStringLiteral("[deg]") : StartPointUnitCaption(lengthUnit_));
}

// Signals are not blocked here, so the text change runs Change and the stored value is converted
// from the shown unit.
void StartPointEdit::Enter(double shown) { edit_->SetValue(shown); }
