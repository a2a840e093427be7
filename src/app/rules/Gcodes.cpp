/*
 * Checks the route's inputs and, when they pass, builds a G-code measuring route along one axis as
 * text lines, then saves them. Each route starts with an absolute move to the base, a feed rate
 * and an approach from below, then follows one of three bodies. The bodies differ in how each
 * point is reached from above and from below. The lines are saved in CP1250 with CRLF endings,
 * through a temporary file.
 */
#include "app/rules/Gcodes.h"

#include <QIODevice>

#include "evaluation/MeasurementFiles.h"
#include "foundations/Cp1250.h"
#include "foundations/FR_Utils.h"
#include "foundations/StreamIO.h"

// Returns the first failed check's translated message, or an empty string when every check passes;
// GcodeRouteLines builds nothing unless this is empty.
QString CheckGcodeRoute(const GcodeRouteInputs& in) {
    if (in.Axis < 0 || in.Axis > 2)
        return TranslateString(QStringLiteral("stGcodeOs"), QString::fromUtf8("Nieznana oś ruchu: wybierz X, Y lub Z."));
    if (in.Step < kGcodeMinStep || in.Step > kGcodeMaxStep)
        return TranslateString(QStringLiteral("stGcodeKrok"), QString::fromUtf8("Krok musi wynosić od 3 do 1000."));
    if (in.PointCount < kGcodeMinPoints || in.PointCount > kGcodeMaxPoints)
        return TranslateString(QStringLiteral("stGcodePunkty"),
                               QString::fromUtf8("Ilość punktów musi wynosić od 3 do 255."));
    if (in.CycleCount < kGcodeMinCycles || in.CycleCount > kGcodeMaxCycles)
        return TranslateString(QStringLiteral("stGcodeCykle"), QString::fromUtf8("Ilość cykli musi wynosić od 1 do 50."));
    return {};
}

namespace {

class Route {
public:
    explicit Route(QChar axis) : axis_(axis) {}
    // Incremental move along the axis; integers are written plainly, "-" only when negative.
    void move(int by) { lines_ << QStringLiteral("G91") + axis_ + QString::number(by) + u';'; }
    void dwell(int seconds) { lines_ << QStringLiteral("G04U") + QString::number(seconds) + u';'; }
    void line(const QString& block) { lines_ << block; }
    // Hands the lines over by move, so each Route is meant to be taken once.
    QStringList take() { return std::move(lines_); }

private:
    QChar axis_;
    QStringList lines_;
};

constexpr int kOver = kGcodeOvertravel;

// Example: PointCount 3, Step 10, CycleCount 1 gives +10, +10, then +over and -over, then -10,
// -10, then -over and +over, each followed by its dwell.
void linearBody(Route& r, const GcodeRouteInputs& in) {
    for (int c = 1; c <= in.CycleCount; ++c) {
        for (int i = 1; i < in.PointCount; ++i) {
            r.move(in.Step);
            r.dwell(2);
        }
        // Past the far end and back: the last point is taken again from above.
        r.move(kOver);
        r.dwell(1);
        r.move(-kOver);
        r.dwell(2);
        for (int i = 1; i < in.PointCount; ++i) {
            r.move(-in.Step);
            r.dwell(2);
        }
        // Back at the base: the run waits for a fresh stop there to close the cycle (its last
        // one too, or Stop would drop it as unfinished), then takes the next cycle's first
        // point in the same dwell; hence below and back, and U5 as at the start.
        r.move(-kOver);
        r.dwell(1);
        r.move(kOver);
        r.dwell(5);
    }
}

// At each point there is one approach from above, then CycleCount-1 pairs of approaches, first
// from below and then from above, so there are 2*CycleCount-1 two-second stops per point.
void pilgrimBody(Route& r, const GcodeRouteInputs& in) {
    for (int p = 1; p <= in.PointCount; ++p) {
        if (p > 1) {
            r.move(in.Step);
            r.dwell(2);
        }
        r.move(kOver);
        r.move(-kOver);
        r.dwell(2);
        for (int c = 1; c < in.CycleCount; ++c) {
            r.move(-kOver);
            r.move(kOver);
            r.dwell(2);
            r.move(kOver);
            r.move(-kOver);
            r.dwell(2);
        }
    }
}

// At each point there are CycleCount-1 approaches from below, then CycleCount approaches from
// above.
void pilgrim2Body(Route& r, const GcodeRouteInputs& in) {
    for (int p = 1; p <= in.PointCount; ++p) {
        if (p > 1) {
            r.move(in.Step);
            r.dwell(2);
        }
        for (int c = 1; c < in.CycleCount; ++c) {
            r.move(-kOver);
            r.move(kOver);
            r.dwell(2);
        }
        for (int c = 1; c <= in.CycleCount; ++c) {
            r.move(kOver);
            r.move(-kOver);
            r.dwell(2);
        }
    }
}

}  // namespace

QStringList GcodeRouteLines(const GcodeRouteInputs& in) {
    // Invalid inputs yield an empty list, so SaveGcodeRoute would then write an empty file.
    if (!CheckGcodeRoute(in).isEmpty()) return {};
    // Axis is already limited to 0..2 here, so the index stays inside "XYZ".
    Route r(QChar(u"XYZ"[in.Axis]));
    r.line(QStringLiteral("G90X%1Y%2Z%3;").arg(in.BaseX).arg(in.BaseY).arg(in.BaseZ));
    r.line(QStringLiteral("G94F100;"));
    // The base is reached from below and back up, as the later stops are, before the method's
    // first five-second dwell.
    r.move(-kOver);
    r.dwell(1);
    r.move(kOver);
    switch (in.Method) {
    case 0:
        r.dwell(5);
        linearBody(r, in);
        break;
    case 1:
        r.dwell(5);
        pilgrimBody(r, in);
        break;
    case 2:
        r.dwell(5);
        pilgrim2Body(r, in);
        break;
    // An unknown Method keeps only the lead-in, with no dwell after the approach.
    default:
        break;
    }
    return r.take();
}

void SaveGcodeRoute(const QString& FileName, const QStringList& lines) {
    QString text;
    // Every line ends with CRLF, the last one included.
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    const QByteArray bytes = foundations::toCp1250(text);
    SaveFileThroughTemporary(FileName, [&](QIODevice& d) { foundations::writeExact(d, bytes.constData(), bytes.size()); });
}
