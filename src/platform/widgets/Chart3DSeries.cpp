/*
 * Gives chart points a third coordinate and draws them as pointers inside the chart's 3-D box.
 * TCustom3DSeries registers a Z list with the base series, so the base's add, delete, clear, sort
 * and copy keep Z index-parallel with X and Y; AddXYZ adds through AddXY and then writes Z at the
 * index it returns. TPoint3DSeries turns each point into box fractions and a screen position with
 * PlaceOf. Draw then hands every pointer and joining line to the context's PaintAtDepth together
 * with a view depth. Solid styles get a body reaching from w0 to w1, drawn by DrawSolidPointer.
 */
#include "platform/widgets/Chart3DSeries.h"

#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/widgets/Chart.h"

namespace platform {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rounds in the current rounding mode, by default halves to even (2.5 gives 2, 3.5 gives 4). NaN,
// infinities and anything outside int are rejected before the cast, and out is left untouched.
bool wholeNumber(double v, int& out) {
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v);
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max())) return false;
    out = int(r);
    return true;
}

// Only these styles have polygon faces that DrawSolidPointer can extrude; every other style stays
// flat.
bool solidStyle(TPointerStyle s) {
    return s == TPointerStyle::Rectangle || s == TPointerStyle::Triangle || s == TPointerStyle::DownTriangle;
}
}  // namespace

// ---------------------------------------------------------------- TCustom3DSeries

TCustom3DSeries::TCustom3DSeries(QObject* parent) : TChartSeries(parent) {
    // With order None, AddXY appends instead of inserting, so the index AddXYZ gets back is the
    // new last one.
    xValues_.order = TValueOrder::None;
    // From here on, every AddXY inserts a 0 into Z at the same index, and Delete and Clear trim Z
    // with the other lists.
    RegisterValueList(&zValues_);
}

int TCustom3DSeries::AddXYZ(int x, int z, double y, const QString& label, uint32_t color) {
    const int i = AddXY(double(x), y, label, color);
    // AddXY put 0 here; the chart is told again below once the real Z is in place.
    zValues_.values[std::size_t(i)] = double(z);
    Changed();
    return i;
}

int TCustom3DSeries::AddXYZRounded(double x, double z, double y, const QString& label, uint32_t color) {
    int ix = 0, iz = 0;
    // For example, x = 1e10 or y = NaN gives -1 and leaves the series unchanged.
    if (!wholeNumber(x, ix) || !wholeNumber(z, iz) || !std::isfinite(y)) return -1;
    return AddXYZ(ix, iz, y, label, color);
}

double TCustom3DSeries::ZValue(int i) const { return i >= 0 && i < Count() ? zValues_.values[std::size_t(i)] : kNaN; }

bool TCustom3DSeries::SetZValue(int i, double v) {
    if (i < 0 || i >= Count() || !std::isfinite(v)) return false;
    zValues_.values[std::size_t(i)] = v;
    Changed();
    return true;
}

// Non-finite Z values are skipped; with none left the result is NaN.
double TCustom3DSeries::MinZValue() const { return ExtremeOf(zValues_, false); }
double TCustom3DSeries::MaxZValue() const { return ExtremeOf(zValues_, true); }

bool TCustom3DSeries::IsValidSourceOf(const TChartSeries& other) const {
    return dynamic_cast<const TCustom3DSeries*>(&other) != nullptr;
}

void TCustom3DSeries::Assign(const TChartSeries& src) {
    // The Z list comes with the other lists (by name) in the base copy.
    if (auto* o = dynamic_cast<const TCustom3DSeries*>(&src)) timesZOrder_ = o->timesZOrder_;
    TChartSeries::Assign(src);
}

// ---------------------------------------------------------------- TPoint3DSeries

TPoint3DSeries::TPoint3DSeries(QObject* parent) : TCustom3DSeries(parent) {}

bool TPoint3DSeries::SetDepthSize(double v) {
    // Zero is allowed: w1 then equals w0 and solid styles draw flat.
    if (!std::isfinite(v) || v < 0) return false;
    depthSize_ = v;
    Changed();
    return true;
}

// With no finite Z this stays NaN.
double TPoint3DSeries::MaxZValue() const { return TCustom3DSeries::MaxZValue() + depthSize_; }

void TPoint3DSeries::AddSampleValues(int n) {
    auto* rng = QRandomGenerator::global();
    for (int k = 0; k < n; ++k) {
        // bounded(100) yields 0..99.
        const int x = int(rng->bounded(100)), y = int(rng->bounded(100)), z = int(rng->bounded(100));
        AddXYZ(x, z, double(y));
    }
}

TPoint3DSeries::Place TPoint3DSeries::PlaceOf(const TChartDrawContext& ctx, int i) const {
    Place pl;
    const double x = XValue(i), y = YValue(i), z = ZValue(i);
    // ok stays false and every other field keeps its default.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return pl;
    pl.ok = true;
    pl.u = ctx.x.Frac(x);
    pl.v = ctx.y.Frac(y);
    // In 2-D, w0 and w1 stay 0 and only screen is used.
    if (!ctx.Is3D()) {
        pl.screen = ctx.Pos(x, y);
        return pl;
    }
    pl.w0 = ctx.z.Frac(z);
    // DepthSize is measured on the vertical axis: its length in pixels there, as a part of the
    // box's depth.
    if (ctx.boxDepth > 0 && depthSize_ > 0) {
        // The pixel length of DepthSize on the vertical axis; abs covers a reversed axis. Example:
        // a fraction difference of 0.04 with boxHeight 300 gives 12 pixels, and with boxDepth 60,
        // w1 = w0 + 0.2.
        const double vSize = std::abs(ctx.y.Frac(ctx.y.lo + depthSize_) - ctx.y.Frac(ctx.y.lo)) * ctx.boxHeight;
        // The cap keeps w1 bounded when boxDepth is tiny.
        pl.w1 = pl.w0 + std::min(vSize / ctx.boxDepth, 1000.0);
    } else {
        pl.w1 = pl.w0;
    }
    // The position at w0 is where joining lines meet the point.
    pl.screen = ctx.ProjectUnit(pl.u, pl.v, pl.w0);
    return pl;
}

void TPoint3DSeries::DrawSolidPointer(QPainter& p, const TSeriesPointer& ptr, QPointF front, QPointF back,
                                      const QColor& fill, double unit) {
    // Half-sizes never drop below one pixel.
    const double hx = std::max(1.0, ptr.horizSize * unit), hy = std::max(1.0, ptr.vertSize * unit);
    QPolygonF face;
    switch (ptr.style) {
        // Screen y grows downwards, so this triangle's apex points up.
        case TPointerStyle::Triangle: face = {{-hx, hy}, {hx, hy}, {0, -hy}}; break;
        case TPointerStyle::DownTriangle: face = {{-hx, -hy}, {hx, -hy}, {0, hy}}; break;
        default: face = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}; break;
    }
    // The on-screen offset from the front face to the back face.
    const QPointF d = back - front;
    p.setPen(PenFor(ptr.pen, Qt::black, unit));
    // The sides that face the eye are those the back face is pushed towards; then the front.
    for (int k = 0; k < face.size(); ++k) {
        const QPointF a = face[k], b = face[(k + 1) % face.size()];
        const QPointF mid = (a + b) / 2;  // the face is centred on 0: mid points outwards
        // n is perpendicular to edge a-b; out flips it so it points away from the face's centre.
        // Example: a rectangle with d = (3, -2) draws its right and top sides only.
        const QPointF n(b.y() - a.y(), a.x() - b.x());
        const double out = n.x() * mid.x() + n.y() * mid.y() > 0 ? 1.0 : -1.0;
        if (out * (n.x() * d.x() + n.y() * d.y()) <= 0) continue;
        const bool top = std::abs(n.y()) > std::abs(n.x());
        // Mostly horizontal sides are darkened less than mostly vertical ones.
        p.setBrush(fill.darker(top ? 115 : 140));
        p.drawPolygon(QPolygonF{front + a, front + b, back + b, back + a});
    }
    p.setBrush(fill);
    // The front face is drawn last so that it covers the inner ends of the sides.
    p.drawPolygon(face.translated(front));
}

void TPoint3DSeries::Draw(TChartDrawContext& ctx) const {
    const double unit = ctx.unit;
    const bool line = linePen_.visible && linePen_.style != Qt::NoPen;
    const QPen linePen = PenFor(linePen_, color_, unit);
    bool havePrev = false;
    QPointF prevScreen;
    double prevDepth = 0;
    for (int i = 0; i < Count(); ++i) {
        const Place pl = PlaceOf(ctx, i);
        if (!pl.ok) {
            // A point with no place breaks the line: the next drawn point is not joined to the one
            // before.
            havePrev = false;
            continue;
        }
        const double depth = ctx.ViewDepth(pl.u, pl.v, pl.w0);
        if (pointer_.visible) {
            TSeriesPointer ptr = pointer_;
            // Only the style comes from the event; sizes and pen stay those of pointer_.
            if (OnGetPointerStyle) ptr.style = OnGetPointerStyle(this, i);
            const QColor fill = ValueColor(i);
            // w1 differs from w0 only when both boxDepth and DepthSize are positive.
            if (ctx.Is3D() && solidStyle(ptr.style) && pl.w1 != pl.w0) {
                const QPointF far = ctx.ProjectUnit(pl.u, pl.v, pl.w1);
                const double farDepth = ctx.ViewDepth(pl.u, pl.v, pl.w1);
                // The face nearer the eye is the front one.
                const QPointF front = farDepth >= depth ? pl.screen : far, back = farDepth >= depth ? far : pl.screen;
                // The solid is queued at the mean depth of its two faces, and the lambda captures
                // copies of its inputs.
                ctx.PaintAtDepth((depth + farDepth) / 2, [ptr, front, back, fill, unit](QPainter& p) {
                    DrawSolidPointer(p, ptr, front, back, fill, unit);
                });
            } else {
                const QPointF at = pl.screen;
                ctx.PaintAtDepth(depth, [ptr, at, fill, unit](QPainter& p) { DrawPointer(p, ptr, at, fill, unit); });
            }
        }
        if (havePrev && line) {
            const QPointF a = prevScreen, b = pl.screen;
            // A segment is queued at the mean depth of its two ends.
            ctx.PaintAtDepth((prevDepth + depth) / 2, [linePen, a, b](QPainter& p) {
                p.setPen(linePen);
                p.setBrush(Qt::NoBrush);
                p.drawLine(a, b);
            });
        }
        havePrev = true;
        prevScreen = pl.screen;
        prevDepth = depth;
    }
}

void TPoint3DSeries::DrawLegendSymbol(QPainter& p, const QRectF& r, double unit) const {
    if (!pointer_.visible) {
        TChartSeries::DrawLegendSymbol(p, r, unit);
        return;
    }
    if (linePen_.visible) {
        p.setPen(PenFor(linePen_, color_, unit));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    }
    TSeriesPointer small = pointer_;
    // The legend pointer is capped at a half-size of 3 so it fits the symbol box.
    small.horizSize = std::min(small.horizSize, 3);
    small.vertSize = std::min(small.vertSize, 3);
    DrawPointer(p, small, r.center(), color_, unit);
}

int TPoint3DSeries::Clicked(const TChartDrawContext& ctx, QPointF pos) const {
    if (!pointer_.visible) return -1;
    // Hits are tested against pointer_'s sizes at each point's w0 position, with strict bounds,
    // whatever style OnGetPointerStyle returns.
    const double hx = std::max(1.0, pointer_.horizSize * ctx.unit), hy = std::max(1.0, pointer_.vertSize * ctx.unit);
    for (int i = 0; i < Count(); ++i) {
        const Place pl = PlaceOf(ctx, i);
        if (!pl.ok) continue;
        if (std::abs(pl.screen.x() - pos.x()) < hx && std::abs(pl.screen.y() - pos.y()) < hy) {
            // The event takes a non-const sender, and the click position is passed rounded to
            // whole pixels.
            if (OnClickPointer)
                OnClickPointer(const_cast<TPoint3DSeries*>(this), i, int(std::lround(pos.x())), int(std::lround(pos.y())));
            return i;
        }
    }
    return -1;
}

void TPoint3DSeries::Assign(const TChartSeries& src) {
    if (auto* o = dynamic_cast<const TPoint3DSeries*>(&src)) {
        pointer_ = o->pointer_;
        depthSize_ = o->depthSize_;
        linePen_ = o->linePen_;
    }
    // The point-series fields go first; the base copy then notifies the chart once.
    TCustom3DSeries::Assign(src);
}

void TPoint3DSeries::ScaleSizes(double f) {
    pointer_.horizSize = ScaledSize(pointer_.horizSize, f);
    pointer_.vertSize = ScaledSize(pointer_.vertSize, f);
    pointer_.pen.width = ScaledSize(pointer_.pen.width, f);
    // ScaledSize rounds halves to even and clamps to 1..10000: a width of 3 with f = 1.5 becomes
    // 4.
    if (linePen_.style == Qt::SolidLine) linePen_.width = ScaledSize(linePen_.width, f);
}

}  // namespace platform
