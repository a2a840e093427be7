/*
 * Stores heights on a regular X-by-Z grid of ordinary 3-D points and colours each height from a
 * colour range, a palette or the series colour. The shared base turns the points into a cell index
 * (grid_) and keeps the default palette in step with the data. The surface series paints one
 * quadrilateral per cell from the far rows to the near ones. The contour series traces level lines
 * through triangles of each cell. Each drawing first runs PrepareDrawing and then FillGridIndex,
 * because CellOrder, Segments and GridIndex read the rebuilt grid_, palette_, numX_ and numZ_,
 * which are mutable so that const drawing can update them.
 */
#include "platform/widgets/Chart3DGridSeries.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/widgets/Chart.h"

namespace platform {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Smallest and largest finite height; false when there is none.
bool heightRange(const std::vector<double>& ys, double& lo, double& hi) {
    bool any = false;
    for (double y : ys) {
        if (!std::isfinite(y)) continue;
        // The first finite height seeds both ends, so the incoming lo and hi never count; for
        // {NaN, 3, -1} the result is lo = -1, hi = 3.
        if (!any) lo = hi = y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        any = true;
    }
    return any;
}

// A grid column or row of a coordinate: round(v - smallest) + 1, 0 when beyond the grid.
int gridCellOf(double v, double smallest) {
    // v is never below smallest when smallest is the minimum, so c starts at 1. Example: v = 7.4,
    // smallest = 5 gives nearbyint(2.4) + 1 = 3. nearbyint rounds half to even in the default
    // mode, so an offset of 0.5 lands in column 1.
    const double c = std::nearbyint(v - smallest) + 1.0;
    return c >= 1.0 && c <= double(TCustom3DGridSeries::kMaxGrid) ? int(c) : 0;
}

// Rounded linear blend from a to b; a = 0, b = 255, t = 0.5 gives 0 + nearbyint(127.5) = 128. The
// clamp keeps the result a valid channel.
int mixComponent(int a, int b, double t) { return std::clamp(a + int(std::nearbyint((b - a) * t)), 0, 255); }

// Up to three decimals without trailing zeros, grouped, with the locale's separators.
QString legendValueText(double v, const QLocale& loc) {
    QString s = loc.toString(v, 'f', 3);
    const QString dec = loc.decimalPoint();
    // Zeros are trimmed only after a decimal point, so "100" keeps its zeros while "2.500" becomes
    // "2.5" and "3.000" becomes "3".
    if (s.contains(dec)) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(dec)) s.chop(dec.size());
    }
    // A small negative such as -0.0004 formats as "-0.000", which trims to "-0"; it is shown as
    // "0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// A grid point in value coordinates, with h holding its height (Y); Segments interpolates x and z
// by h.
struct Vertex {
    double x, z, h;
};
}  // namespace

QColor chartDefaultColor(int i) {
    // Distinct colours that read on a white plot, in a fixed order.
    static const QColor table[] = {
        QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),   QColor(255, 0, 255), QColor(0, 128, 128),
        QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(128, 128, 0), QColor(128, 0, 128), QColor(128, 128, 128),
        QColor(0, 160, 255), QColor(0, 0, 0),     QColor(255, 128, 0), QColor(0, 200, 0),   QColor(160, 82, 45),
    };
    constexpr int n = int(sizeof(table) / sizeof(table[0]));
    // The double modulo also maps negative numbers into the table: with 15 colours, i = -1 gives
    // 14 and i = 16 gives 1.
    return table[((i % n) + n) % n];
}

// ---------------------------------------------------------------- TCustom3DGridSeries

TCustom3DGridSeries::TCustom3DGridSeries(QObject* parent) : TCustom3DSeries(parent) {}

// member is numX_ or numZ_ itself. CreateValues is then given both current sizes, and it clears
// and regenerates every point. An unchanged size still returns true without regenerating.
bool TCustom3DGridSeries::SetGridSize(int& member, int n) {
    if (n < 1 || n > kMaxGrid) return false;
    if (n != member) {
        member = n;
        CreateValues(numX_, numZ_);
    }
    return true;
}

bool TCustom3DGridSeries::SetNumXValues(int n) { return SetGridSize(numX_, n); }
bool TCustom3DGridSeries::SetNumZValues(int n) { return SetGridSize(numZ_, n); }

int TCustom3DGridSeries::AddXYZ(int x, int z, double y, const QString& label, uint32_t color) {
    if (!std::isfinite(y)) return -1;
    return TCustom3DSeries::AddXYZ(x, z, y, label, color);
}

// The index is rebuilt by FillGridIndex at the next drawing, so its memory can be released here.
void TCustom3DGridSeries::Clear() {
    grid_.clear();
    grid_.shrink_to_fit();
    xValues_.order = TValueOrder::None;
    TCustom3DSeries::Clear();
}

void TCustom3DGridSeries::CreateValues(int numX, int numZ) {
    numX = std::clamp(numX, 1, kMaxGrid);
    numZ = std::clamp(numZ, 1, kMaxGrid);
    // Clear runs before the sizes are stored, and the sizes are set before the loop because
    // GetXZValue's sample surface reads numX_ and numZ_.
    Clear();
    numX_ = numX;
    numZ_ = numZ;
    // X is the outer loop, so with all heights finite, cell (x, z) becomes point (x-1)*numZ +
    // (z-1); with numX = 2 and numZ = 3, cell (2, 1) is point 3.
    for (int x = 1; x <= numX; ++x)
        for (int z = 1; z <= numZ; ++z) {
            const double y = GetXZValue(x, z);
            // A handler's non-finite value leaves the cell empty.
            if (std::isfinite(y)) TCustom3DSeries::AddXYZ(x, z, y);
        }
}

double TCustom3DGridSeries::GetXZValue(int x, int z) const {
    // The handler takes a non-const sender, hence the const_cast; a set handler wins even while
    // sampling.
    if (OnGetYValue) return OnGetYValue(const_cast<TCustom3DGridSeries*>(this), x, z);
    if (!sampling_) return 0.0;
    // A hill towards one corner and a dip towards the other, over the whole grid.
    const double u = numX_ > 1 ? double(x - 1) / (numX_ - 1) : 0.5;
    const double w = numZ_ > 1 ? double(z - 1) / (numZ_ - 1) : 0.5;
    auto bump = [](double du, double dw) { return std::exp(-(du * du + dw * dw) / 0.08); };
    return 10.0 + 8.0 * bump(u - 0.3, w - 0.35) - 5.0 * bump(u - 0.75, w - 0.7);
}

void TCustom3DGridSeries::AddSampleValues(int n) {
    // sampling_ is true only during this CreateValues, so GetXZValue returns 0 again afterwards.
    sampling_ = true;
    CreateValues(n, n);
    sampling_ = false;
}

void TCustom3DGridSeries::FillGridIndex() const {
    // kMaxGrid + 1 empty columns, so cell numbers 1..kMaxGrid index directly and slot 0 stays
    // unused.
    grid_.assign(std::size_t(kMaxGrid) + 1, {});
    double minX = 0, minZ = 0;
    bool any = false;
    const int n = Count();
    // First pass: smallest X and Z among points whose three coordinates are all finite. For X
    // values 3, 4, 5 the columns become 1, 2, 3.
    for (int i = 0; i < n; ++i) {
        const double x = xValues_.values[std::size_t(i)], y = yValues_.values[std::size_t(i)],
                     z = zValues_.values[std::size_t(i)];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
        if (!any) minX = x, minZ = z;
        minX = std::min(minX, x);
        minZ = std::min(minZ, z);
        any = true;
    }
    // Without any finite point every column stays empty, so GridIndex answers -1 everywhere.
    if (!any) return;
    for (int i = 0; i < n; ++i) {
        const double x = xValues_.values[std::size_t(i)], y = yValues_.values[std::size_t(i)],
                     z = zValues_.values[std::size_t(i)];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
        const int col = gridCellOf(x, minX), row = gridCellOf(z, minZ);
        if (col == 0 || row == 0) continue;
        auto& column = grid_[std::size_t(col)];
        // A column gets its rows, all -1, only when a point first lands in it.
        if (column.empty()) column.assign(std::size_t(kMaxGrid) + 1, -1);
        column[std::size_t(row)] = i;
        // The sizes only grow here; a smaller grid of points leaves larger numX_ and numZ_ in
        // place.
        numX_ = std::max(numX_, col);
        numZ_ = std::max(numZ_, row);
    }
}

int TCustom3DGridSeries::GridIndex(int column, int row) const {
    if (column < 1 || column > kMaxGrid || row < 1 || row > kMaxGrid) return -1;
    // grid_ is empty before the first FillGridIndex and after Clear or Assign.
    if (std::size_t(column) >= grid_.size()) return -1;
    const auto& c = grid_[std::size_t(column)];
    return c.empty() ? -1 : c[std::size_t(row)];
}

void TCustom3DGridSeries::SetUseColorRange(bool on) {
    useColorRange_ = on;
    Changed();
}
void TCustom3DGridSeries::SetUsePalette(bool on) {
    usePalette_ = on;
    Changed();
}
void TCustom3DGridSeries::SetStartColor(const QColor& c) {
    startColor_ = c;
    Changed();
}
void TCustom3DGridSeries::SetEndColor(const QColor& c) {
    endColor_ = c;
    Changed();
}
// The bands are not rebuilt here; in default mode PrepareDrawing uses the new count at the next
// drawing.
bool TCustom3DGridSeries::SetPaletteSteps(int n) {
    if (n < 1 || n > kMaxPaletteSteps) return false;
    paletteSteps_ = n;
    Changed();
    return true;
}

bool TCustom3DGridSeries::AddPalette(double upToValue, const QColor& color) {
    if (!std::isfinite(upToValue)) return false;
    // The first band set by hand discards the generated bands.
    if (paletteIsDefault_) palette_.clear();
    paletteIsDefault_ = false;
    // upper_bound places a band after any band of equal value, so adding 7 to {5, 10} gives {5, 7,
    // 10}. Of two equal values, ColorOfValue finds the earlier one first.
    const auto at = std::upper_bound(palette_.begin(), palette_.end(), upToValue,
                                     [](double v, const TPaletteEntry& e) { return v < e.upToValue; });
    palette_.insert(at, TPaletteEntry{upToValue, color});
    Changed();
    return true;
}

// The palette stays empty until the next PrepareDrawing regenerates it.
void TCustom3DGridSeries::ClearPalette() {
    palette_.clear();
    paletteIsDefault_ = true;
    Changed();
}

void TCustom3DGridSeries::CreateDefaultPalette(int steps) {
    // paletteIsDefault_ is left as it is, so while it is true the next drawing rebuilds the
    // palette with PaletteSteps bands.
    BuildDefaultPalette(steps);
    Changed();
}

void TCustom3DGridSeries::BuildDefaultPalette(int steps) const {
    steps = std::clamp(steps, 1, kMaxPaletteSteps);
    palette_.clear();
    double lo = 0, hi = 0;
    if (heightRange(yValues_.values, lo, hi)) {
        // With equal heights, one band at hi; with no finite height, the palette stays empty.
        if (hi == lo) steps = 1;
        for (int i = 0; i < steps; ++i) {
            const double t = steps > 1 ? double(i) / (steps - 1) : 1.0;
            // Blue for the lowest band through green and yellow to red for the highest.
            const double upTo = i == steps - 1 ? hi : lo + (i + 1) * (hi - lo) / steps;
            palette_.push_back({upTo, QColor::fromHsv(int(std::lround(240.0 * (1.0 - t))), 255, 255)});
        }
    }
}

void TCustom3DGridSeries::PrepareDrawing() const {
    // Without a change notice: it runs inside a paint, where one would ask for the next paint.
    if (paletteIsDefault_) BuildDefaultPalette(paletteSteps_);
}

QColor TCustom3DGridSeries::ColorOfValue(double y) const {
    double lo = 0, hi = 0;
    // With no finite height the range is 0..0, so range mode gives StartColor.
    if (!heightRange(yValues_.values, lo, hi)) lo = hi = 0;
    return ColorOfValue(y, lo, hi);
}

QColor TCustom3DGridSeries::ColorOfValue(double y, double minY, double maxY) const {
    if (useColorRange_) {
        // t is 0 for an empty or reversed range, and a non-finite y also gives 0. Navy to white at
        // t = 0.5 gives (128, 128, 192).
        double t = maxY > minY ? (y - minY) / (maxY - minY) : 0.0;
        if (!std::isfinite(t)) t = 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return QColor(mixComponent(startColor_.red(), endColor_.red(), t),
                      mixComponent(startColor_.green(), endColor_.green(), t),
                      mixComponent(startColor_.blue(), endColor_.blue(), t));
    }
    // The colour range wins over the palette whatever UsePalette says. The first band whose value
    // reaches y is used; a y above every band, or NaN, takes the last band.
    if (usePalette_ && !palette_.empty()) {
        for (const TPaletteEntry& e : palette_)
            if (e.upToValue >= y) return e.color;
        return palette_.back().color;
    }
    return color_;
}

std::vector<TGridLegendItem> TCustom3DGridSeries::LegendItems() const {
    // Brings the default palette up to date with the heights; an empty palette gives no rows.
    PrepareDrawing();
    std::vector<TGridLegendItem> items;
    for (auto it = palette_.rbegin(); it != palette_.rend(); ++it) items.push_back({it->color, legendValueText(it->upToValue, ParentChart() ? ParentChart()->NumberLocale() : QLocale())});
    return items;
}

void TCustom3DGridSeries::DrawLegendSymbol(QPainter& p, const QRectF& r, double unit) const {
    // A strip of the colours from the highest height at the top to the lowest at the bottom.
    double lo = 0, hi = 0;
    if (!heightRange(yValues_.values, lo, hi)) {
        TChartSeries::DrawLegendSymbol(p, r, unit);
        return;
    }
    PrepareDrawing();
    // The strip is inset 20% on each side and 15% top and bottom.
    const QRectF box = r.adjusted(r.width() * 0.2, r.height() * 0.15, -r.width() * 0.2, -r.height() * 0.15);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    // Nine stops: stop 0 at the top has hi, stop 8 at the bottom has lo.
    for (int k = 0; k <= 8; ++k) g.setColorAt(k / 8.0, ColorOfValue(hi - (hi - lo) * k / 8.0, lo, hi));
    p.setPen(QPen(Qt::black, std::max(1.0, unit)));
    p.setBrush(g);
    p.drawRect(box);
}

void TCustom3DGridSeries::Assign(const TChartSeries& src) {
    // The grid settings are copied only from another grid series. The index is dropped either way,
    // to be rebuilt at the next drawing.
    if (auto* o = dynamic_cast<const TCustom3DGridSeries*>(&src)) {
        numX_ = o->numX_;
        numZ_ = o->numZ_;
        palette_ = o->palette_;
        paletteIsDefault_ = o->paletteIsDefault_;
        paletteSteps_ = o->paletteSteps_;
        useColorRange_ = o->useColorRange_;
        usePalette_ = o->usePalette_;
        startColor_ = o->startColor_;
        endColor_ = o->endColor_;
        OnGetYValue = o->OnGetYValue;
    }
    grid_.clear();
    TCustom3DSeries::Assign(src);
}

bool TCustom3DGridSeries::UnitOf(const TChartDrawContext& ctx, double x, double y, double z, double& u, double& v,
                                 double& w) {
    // A non-finite coordinate makes the caller skip that point or segment. In a context that is
    // not 3-D, w is 0.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    u = ctx.x.Frac(x);
    v = ctx.y.Frac(y);
    w = ctx.Is3D() ? ctx.z.Frac(z) : 0.0;
    return true;
}

// ---------------------------------------------------------------- TSurfaceSeries

TSurfaceSeries::TSurfaceSeries(QObject* parent) : TCustom3DGridSeries(parent) { pen_.color = Qt::black; }

void TSurfaceSeries::SetBrushStyle(Qt::BrushStyle s) {
    brushStyle_ = s;
    Changed();
}
void TSurfaceSeries::SetWireFrame(bool on) {
    wireFrame_ = on;
    Changed();
}
void TSurfaceSeries::SetDotFrame(bool on) {
    dotFrame_ = on;
    Changed();
}

bool TSurfaceSeries::CellCorners(int column, int row, int corners[4]) const {
    // The corners go around the cell's edge, so DrawCell gets a quadrilateral that does not cross
    // itself. Column 1 or row 1 asks for cell 0, which is -1, so cells are named by their larger
    // column and row.
    corners[0] = GridIndex(column, row);
    corners[1] = GridIndex(column - 1, row);
    corners[2] = GridIndex(column - 1, row - 1);
    corners[3] = GridIndex(column, row - 1);
    return corners[0] >= 0 && corners[1] >= 0 && corners[2] >= 0 && corners[3] >= 0;
}

std::vector<TSurfaceSeries::Cell> TSurfaceSeries::CellOrder(const TChartDrawContext& ctx) const {
    std::vector<Cell> cells;
    if (numX_ < 2 || numZ_ < 2) return cells;
    // Left to right: forward unless the bottom axis runs the other way. Far rows first: a
    // larger Z is farther unless the depth axis is inverted.
    const bool colsForward = !ctx.x.inverted;
    const bool rowsForward = ctx.z.inverted;
    int corners[4];
    for (int rk = 0; rk < numZ_ - 1; ++rk) {
        // With numZ = 4 and a depth axis that is not inverted, rows run 4, 3, 2; inverted, they
        // run 2, 3, 4. Columns follow the same pattern with the bottom axis.
        const int row = rowsForward ? 2 + rk : numZ_ - rk;
        for (int ck = 0; ck < numX_ - 1; ++ck) {
            const int col = colsForward ? 2 + ck : numX_ - ck;
            if (CellCorners(col, row, corners)) cells.push_back({col, row});
        }
    }
    return cells;
}

QColor TSurfaceSeries::CellColor(int column, int row, double minY, double maxY) const {
    int c[4];
    if (!CellCorners(column, row, c)) return color_;
    double mean = 0;
    // CellCorners has just confirmed all four indices, so the reads stay within the points.
    for (int k : c) mean += yValues_.values[std::size_t(k)];
    QColor col = ColorOfValue(mean / 4.0, minY, maxY);
    // The handler gets c[0], the point at (column, row), and may replace the mean-height colour.
    if (OnGetColor) OnGetColor(const_cast<TSurfaceSeries*>(this), c[0], col);
    return col;
}

void TSurfaceSeries::DrawCell(TChartDrawContext& ctx, int column, int row, double minY, double maxY) const {
    int c[4];
    if (!CellCorners(column, row, c)) return;
    QPolygonF quad;
    double su = 0, sv = 0, sw = 0;
    for (int k : c) {
        double u, v, w;
        // One corner with a non-finite coordinate drops the whole cell. A flat chart places
        // corners by X and Y only.
        if (!UnitOf(ctx, XValue(k), YValue(k), ZValue(k), u, v, w)) return;
        quad << (ctx.Is3D() ? ctx.ProjectUnit(u, v, w) : ctx.Pos(XValue(k), YValue(k)));
        su += u, sv += v, sw += w;
    }
    const QColor col = CellColor(column, row, minY, maxY);
    // Either frame mode turns off the fill. A wire frame always has a line, solid when the pen's
    // style is NoPen.
    const bool fill = !wireFrame_ && !dotFrame_ && brushStyle_ != Qt::NoBrush;
    const bool outline = wireFrame_ || (pen_.visible && pen_.style != Qt::NoPen);
    QPen pen(Qt::NoPen);
    if (wireFrame_) {
        TChartPen wp = pen_;
        wp.color = col;
        if (wp.style == Qt::NoPen) wp.style = Qt::SolidLine;
        pen = PenFor(wp, col, ctx.unit);
    } else if (outline) {
        pen = PenFor(pen_, Qt::black, ctx.unit);
    }
    const bool dots = dotFrame_;
    const double dotR = std::max(1.0, 1.5 * ctx.unit);
    const Qt::BrushStyle style = brushStyle_;
    // Depth comes from the centroid of the corners in box coordinates. The painting lambda holds
    // copies of every value it uses rather than this method's locals.
    ctx.PaintAtDepth(ctx.ViewDepth(su / 4, sv / 4, sw / 4), [quad, col, fill, outline, pen, dots, dotR, style](QPainter& p) {
        p.setPen(outline ? pen : QPen(Qt::NoPen));
        p.setBrush(fill ? QBrush(col, style) : QBrush(Qt::NoBrush));
        if (fill || outline) p.drawPolygon(quad);
        if (dots) {
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            for (const QPointF& q : quad) p.drawEllipse(q, dotR, dotR);
        }
    });
}

void TSurfaceSeries::Draw(TChartDrawContext& ctx) const {
    PrepareDrawing();
    // FillGridIndex must come before CellOrder, which reads numX_, numZ_ and GridIndex. Every cell
    // gets the same lo..hi, so colours compare across the surface.
    FillGridIndex();
    double lo = 0, hi = 0;
    if (!heightRange(yValues_.values, lo, hi)) return;
    for (const Cell& cell : CellOrder(ctx)) DrawCell(ctx, cell.column, cell.row, lo, hi);
}

void TSurfaceSeries::Assign(const TChartSeries& src) {
    // The surface settings are copied only from another surface; the grid settings follow in the
    // base Assign.
    if (auto* o = dynamic_cast<const TSurfaceSeries*>(&src)) {
        pen_ = o->pen_;
        brushStyle_ = o->brushStyle_;
        wireFrame_ = o->wireFrame_;
        dotFrame_ = o->dotFrame_;
        OnGetColor = o->OnGetColor;
    }
    TCustom3DGridSeries::Assign(src);
}

void TSurfaceSeries::ScaleSizes(double f) { pen_.width = ScaledSize(pen_.width, f); }

// ---------------------------------------------------------------- TContourSeries

TContourSeries::TContourSeries(QObject* parent) : TCustom3DGridSeries(parent) {}

bool TContourSeries::SetNumLevels(int n) {
    // Zero levels is allowed: Levels is then empty, nothing is drawn, and the legend uses the
    // plain symbol.
    if (n < 0 || n > kMaxLevels) return false;
    numLevels_ = n;
    Changed();
    return true;
}

bool TContourSeries::SetYPosition(double y) {
    if (!std::isfinite(y)) return false;
    yPosition_ = y;
    Changed();
    return true;
}

void TContourSeries::SetYPositionLevel(bool on) {
    yPositionLevel_ = on;
    Changed();
}

void TContourSeries::SetColorEachPoint(bool on) {
    colorEachPoint_ = on;
    Changed();
}

std::vector<TContourLevel> TContourSeries::Levels() const {
    std::vector<TContourLevel> levels;
    double lo = 0, hi = 0;
    if (numLevels_ <= 0 || !heightRange(yValues_.values, lo, hi)) return levels;
    for (int i = 0; i < numLevels_; ++i) {
        TContourLevel l;
        // Example: lo = 0, hi = 10, four levels gives 0, 2.5, 5, 7.5; hi itself is never a level.
        l.upToValue = lo + i * (hi - lo) / numLevels_;
        // Per-level colours, true by default, win over the colour range and the palette.
        if (colorEachPoint_) l.color = chartDefaultColor(i);
        else if (useColorRange_ || usePalette_) l.color = ColorOfValue(l.upToValue, lo, hi);
        else l.color = color_;
        // The handler may also move the level; Segments skips a non-finite level value.
        if (OnGetLevel) OnGetLevel(const_cast<TContourSeries*>(this), i, l.upToValue, l.color);
        levels.push_back(l);
    }
    return levels;
}

std::vector<TContourSegment> TContourSeries::Segments(const std::vector<TContourLevel>& levels) const {
    std::vector<TContourSegment> out;
    if (numX_ < 2 || numZ_ < 2) return out;
    auto vertexOf = [&](int i) {
        return Vertex{xValues_.values[std::size_t(i)], zValues_.values[std::size_t(i)], yValues_.values[std::size_t(i)]};
    };
    for (int row = 2; row <= numZ_; ++row) {
        for (int col = 2; col <= numX_; ++col) {
            // The corners run from (col-1, row-1) around to (col-1, row); the centre is their
            // mean.
            const int idx[4] = {GridIndex(col - 1, row - 1), GridIndex(col, row - 1), GridIndex(col, row),
                                GridIndex(col - 1, row)};
            if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[3] < 0) continue;
            Vertex v[4];
            Vertex centre{0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                v[k] = vertexOf(idx[k]);
                centre.x += 0.25 * v[k].x;
                centre.z += 0.25 * v[k].z;
                centre.h += 0.25 * v[k].h;
            }
            double lo = centre.h, hi = centre.h;
            // The cell's span includes the centre; a level outside it crosses none of the four
            // triangles.
            for (const Vertex& q : v) lo = std::min(lo, q.h), hi = std::max(hi, q.h);
            for (int li = 0; li < int(levels.size()); ++li) {
                const double L = levels[std::size_t(li)].upToValue;
                if (!std::isfinite(L) || L < lo || L > hi) continue;  // the level misses the cell
                for (int t = 0; t < 4; ++t) {
                    // Each triangle is a corner, the next corner and the centre. Interpolation is
                    // linear inside a triangle, so a level meets it in at most one straight piece.
                    const Vertex tri[3] = {v[t], v[(t + 1) % 4], centre};
                    double d[3];
                    int zeros = 0;
                    for (int k = 0; k < 3; ++k) {
                        d[k] = tri[k].h - L;
                        if (d[k] == 0.0) ++zeros;
                    }
                    auto cross = [&](int a, int b) {
                        // Called only for ends on opposite sides, so the divisor is never zero.
                        // Heights 2 and 6 with level 3 give d = -1 and 3, so s = 0.25, a quarter
                        // of the way from a.
                        const double s = d[a] / (d[a] - d[b]);
                        return std::pair<double, double>{tri[a].x + s * (tri[b].x - tri[a].x), tri[a].z + s * (tri[b].z - tri[a].z)};
                    };
                    auto add = [&](std::pair<double, double> p, std::pair<double, double> q) {
                        out.push_back({li, p.first, p.second, q.first, q.second});
                    };
                    if (zeros == 3) continue;  // a flat triangle at the level has no line
                    if (zeros == 2) {
                        // Through two vertices: the edge between them.
                        int a = -1, b = -1;
                        for (int k = 0; k < 3; ++k)
                            if (d[k] == 0.0) (a < 0 ? a : b) = k;
                        add({tri[a].x, tri[a].z}, {tri[b].x, tri[b].z});
                    } else if (zeros == 1) {
                        // Through a vertex and the opposite edge, when that edge crosses the level.
                        int k0 = 0;
                        while (d[k0] != 0.0) ++k0;
                        const int a = (k0 + 1) % 3, b = (k0 + 2) % 3;
                        // When the other two vertices lie on the same side, the level only touches
                        // the triangle at one vertex and adds nothing.
                        if ((d[a] < 0) != (d[b] < 0)) add({tri[k0].x, tri[k0].z}, cross(a, b));
                    } else {
                        // Across the two edges whose ends lie on either side.
                        std::pair<double, double> pts[2];
                        int n = 0;
                        for (int k = 0; k < 3; ++k) {
                            const int a = k, b = (k + 1) % 3;
                            // With no zero difference, either no edge changes sign or exactly two
                            // do; d = {-1, 2, 3} crosses edges 0-1 and 2-0.
                            if ((d[a] < 0) != (d[b] < 0) && n < 2) pts[n++] = cross(a, b);
                        }
                        if (n == 2) add(pts[0], pts[1]);
                    }
                }
            }
        }
    }
    return out;
}

bool TContourSeries::FlatChart() const {
    const TChart* c = ParentChart();
    // Without a parent chart the series counts as 3-D and keeps the ordinary Y extremes.
    return c && !c->View3D();
}

// A flat chart's vertical axis shows Z, so axis scaling reads the Z extremes.
double TContourSeries::MinYValue() const { return FlatChart() ? MinZValue() : TCustom3DGridSeries::MinYValue(); }
double TContourSeries::MaxYValue() const { return FlatChart() ? MaxZValue() : TCustom3DGridSeries::MaxYValue(); }

void TContourSeries::Draw(TChartDrawContext& ctx) const {
    if (!pen_.visible || pen_.style == Qt::NoPen) return;
    PrepareDrawing();
    FillGridIndex();
    // Computed once; each segment's level number indexes this list.
    const std::vector<TContourLevel> levels = Levels();
    for (const TContourSegment& s : Segments(levels)) {
        const TContourLevel& l = levels[std::size_t(s.level)];
        // Either the level's own height or the common YPosition plane.
        const double h = yPositionLevel_ ? l.upToValue : yPosition_;
        QPointF a, b;
        double depth = 0;
        if (ctx.Is3D()) {
            double u0, v0, w0, u1, v1, w1;
            if (!UnitOf(ctx, s.x0, h, s.z0, u0, v0, w0) || !UnitOf(ctx, s.x1, h, s.z1, u1, v1, w1)) continue;
            a = ctx.ProjectUnit(u0, v0, w0);
            b = ctx.ProjectUnit(u1, v1, w1);
            depth = ctx.ViewDepth((u0 + u1) / 2, (v0 + v1) / 2, (w0 + w1) / 2);
        } else {
            // Flat: a map with Z up the vertical axis.
            a = ctx.Pos(s.x0, s.z0);
            b = ctx.Pos(s.x1, s.z1);
        }
        TChartPen lp = pen_;
        lp.color = l.color;
        const QPen pen = PenFor(lp, l.color, ctx.unit);
        ctx.PaintAtDepth(depth, [pen, a, b](QPainter& p) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawLine(a, b);
        });
    }
}

void TContourSeries::DrawLegendSymbol(QPainter& p, const QRectF& r, double unit) const {
    // Three short level lines, the lowest at the bottom, in the levels' colours.
    const std::vector<TContourLevel> levels = Levels();
    if (levels.empty()) {
        TChartSeries::DrawLegendSymbol(p, r, unit);
        return;
    }
    // Up to three lines, spread over the levels: ten levels show levels 0, 4 and 9 (k * 9 / 2 in
    // integer division).
    const int shown = std::min<int>(3, int(levels.size()));
    for (int k = 0; k < shown; ++k) {
        const TContourLevel& l = levels[std::size_t(k * (int(levels.size()) - 1) / std::max(1, shown - 1))];
        TChartPen lp = pen_;
        lp.color = l.color;
        lp.width = std::max(2, lp.width);
        p.setPen(PenFor(lp, l.color, unit));
        // The lines sit at 1/4, 2/4 and 3/4 of the height from the bottom; a single level sits in
        // the middle.
        const double y = r.bottom() - r.height() * (k + 1) / (shown + 1);
        p.drawLine(QPointF(r.left() + 2 * unit, y), QPointF(r.right() - 2 * unit, y));
    }
}

void TContourSeries::Assign(const TChartSeries& src) {
    // The contour settings are copied only from another contour series; the rest follows in the
    // base Assign.
    if (auto* o = dynamic_cast<const TContourSeries*>(&src)) {
        numLevels_ = o->numLevels_;
        yPosition_ = o->yPosition_;
        yPositionLevel_ = o->yPositionLevel_;
        pen_ = o->pen_;
        colorEachPoint_ = o->colorEachPoint_;
        OnGetLevel = o->OnGetLevel;
    }
    TCustom3DGridSeries::Assign(src);
}

void TContourSeries::ScaleSizes(double f) { pen_.width = ScaledSize(pen_.width, f); }

}  // namespace platform
