#pragma once
// The start point edit of a measuring page, in its row "Punkt startowy:" [value] [unit].
#include <QObject>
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

// The start point of the angular or the live readout page: its row (BuildStartPointRow) and its
// behaviour. The edit keeps `stored` (mm, or degrees for an angle whatever the length unit) as it
// is typed, selects its whole text on entry, formats the value on leaving and shows the stored
// value when its page comes up. A child of the edit.
class StartPointEdit final : public QObject {
public:
    enum class Kind { Length, Angle };
    // The row as BuildStartPointRow makes it, with `decimals` and `unitText` until the first Show.
    // `lengthUnit` (0 mm, 1 inch) is read at each change and each Show.
    StartPointEdit(double& stored, const int32_t& lengthUnit, Kind kind, const QString& name, const QString& unitName, const QString& unitText,
                   int decimals, QWidget* anchor);
    // The stored value in the length unit (quietly: showing it stores nothing), with its unit.
    void Show();
    // `shown` (in the unit shown) as if typed: the stored value follows.
    void Enter(double shown);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Change();
    double& stored_;
    const int32_t& lengthUnit_;
    Kind kind_;
    TRealSpinEdit* edit_ = nullptr;
    QLabel* unit_ = nullptr;
};
