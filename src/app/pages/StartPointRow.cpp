#include "app/pages/StartPointRow.h"

#include <QBoxLayout>
#include <QLabel>

#include "foundations/widgets/RealSpinEdit.h"

namespace {

// The layout (at any depth under `root`) that holds `w` directly, with w's index in it.
QBoxLayout* layoutHolding(QLayout* root, QWidget* w, int& index) {
    if (!root) return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == w) {
            index = i;
            return qobject_cast<QBoxLayout*>(root);
        }
        if (QBoxLayout* inner = layoutHolding(item->layout(), w, index)) return inner;
    }
    return nullptr;
}

void placeBefore(QWidget* anchor, QWidget* w) {
    if (!anchor || !anchor->parentWidget()) return;
    QWidget* parent = anchor->parentWidget();
    int index = -1;
    if (QBoxLayout* l = layoutHolding(parent->layout(), anchor, index)) {
        l->insertWidget(index, w);
    } else {
        w->setParent(parent);
        if (parent->layout()) parent->layout()->addWidget(w);
    }
}

}  // namespace

StartPointRow BuildStartPointRow(const QString& name, const QString& unitName, const QString& unitText, int decimals,
                                 QWidget* anchor) {
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("Panel"));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Punkt startowy:"), row);
    caption->setObjectName(QStringLiteral("Lab") + name);
    StartPointRow r;
    r.edit = new TRealSpinEdit(row);
    r.edit->setObjectName(name);
    r.edit->SetPrecision(decimals);
    r.edit->setMinimumWidth(100);
    r.unit = new QLabel(unitText, row);
    r.unit->setObjectName(unitName);
    l->addWidget(caption);
    l->addWidget(r.edit, 1);
    l->addWidget(r.unit);
    placeBefore(anchor, row);
    return r;
}

QString StartPointUnitCaption(int lengthUnit) {
    return lengthUnit == 1 ? QStringLiteral("[in]") : QStringLiteral("[mm]");
}
