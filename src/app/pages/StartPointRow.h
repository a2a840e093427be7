#pragma once
// The start point edit of a measuring page, in its row "Punkt startowy:" [value] [unit].
#include <QString>

class QLabel;
class QWidget;
class TRealSpinEdit;

struct StartPointRow {
    TRealSpinEdit* edit = nullptr;
    QLabel* unit = nullptr;
};

// The row `name` + "Panel" with the caption "Lab" + name, the edit `name` with `decimals` and
// the unit label `unitName` showing `unitText`, put just before `anchor` in the layout that holds
// it (or at the end of the anchor's parent's layout).
StartPointRow BuildStartPointRow(const QString& name, const QString& unitName, const QString& unitText, int decimals,
                                 QWidget* anchor);

// The unit label of a length start point: "[mm]", or "[in]" for length unit 1.
QString StartPointUnitCaption(int lengthUnit);
