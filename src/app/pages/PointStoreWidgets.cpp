/*
 * Adapts the point store's plot and grid interfaces to Qt widgets. When the chart layer is built
 * in and the widget is one of its charts, the series, arrow and chart adapters forward to it.
 * Otherwise series keep their points in memory and arrows do nothing. PointStorePlotMaker creates
 * each adapter, hands the store a raw pointer and moves ownership into the PointStoreBinding, so
 * those pointers stay valid only while the binding holds them. A chart adapter records each series
 * and arrow adapter made through it, so ClearAllSeries can empty them all. TableDeviationGrid
 * keeps each cell's cycle and point in two item data roles and builds its text from them through a
 * callback.
 */
#include "app/pages/PointStoreWidgets.h"

#include <QTableWidget>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "foundations/NumberFormat.h"
#include "foundations/SharedGlobals.h"

#if __has_include("platform/widgets/Chart.h")
#include "platform/widgets/Chart.h"
// Defined only when the chart header is present; every chart-layer branch below is compiled only
// then, and without it all adapters take their fallback paths.
#define VKM30_HAVE_CHART 1
#endif

using evaluation::GridCellRef;

namespace {

// A grid cell refers to a point only while both roles hold data; ClearCell resets both to an empty
// QVariant.
constexpr int kCycleRole = Qt::UserRole;
constexpr int kPointRole = Qt::UserRole + 1;
// Millimetres to inches (1/25.4): a target of 25.4 mm shows as 1.0.
constexpr double kMmToInch = 0.03937007874015748;

#ifdef VKM30_HAVE_CHART
// Null both for a null widget and for a widget that is not a chart-layer chart, which is what
// sends the adapters to their fallbacks.
platform::TChart* asChart(QWidget* w) { return qobject_cast<platform::TChart*>(w); }
#endif

// A series of the chart layer; on a widget that is no chart the points are only kept.
class SeriesAdapter : public evaluation::IPlotSeries {
public:
#ifdef VKM30_HAVE_CHART
    // The QPointer becomes null if the chart series is destroyed, and from then on this adapter
    // uses its own point list.
    explicit SeriesAdapter(platform::TChartSeries* s) : s_(s) {}
#endif
    SeriesAdapter() = default;
    void Clear() override {
        pts_.clear();
#ifdef VKM30_HAVE_CHART
        if (s_) s_->Clear();
#endif
    }
    // Points go either to the chart series or to the kept list, never to both, so Count and XValue
    // read from the same place AddXY wrote to.
    void AddXY(double x, double y) override {
#ifdef VKM30_HAVE_CHART
        if (s_) {
            s_->AddXY(x, y);
            return;
        }
#endif
        pts_.push_back({x, y});
    }
    void AddXYs(std::span<const QPointF> points) override {
#ifdef VKM30_HAVE_CHART
        if (s_) {
            s_->AddXYs(points);
            return;
        }
#endif
        for (const QPointF& pt : points) pts_.push_back({pt.x(), pt.y()});
    }
    int Count() const override {
#ifdef VKM30_HAVE_CHART
        if (s_) return s_->Count();
#endif
        return int(pts_.size());
    }
    double XValue(int i) const override {
#ifdef VKM30_HAVE_CHART
        if (s_) return s_->XValue(i);
#endif
        // Outside the kept list the value is NaN rather than an error: for 3 kept points,
        // XValue(3) and XValue(-1) are both NaN.
        return i >= 0 && i < int(pts_.size()) ? pts_[i].first : std::nan("");
    }
    double YValue(int i) const override {
#ifdef VKM30_HAVE_CHART
        if (s_) return s_->YValue(i);
#endif
        return i >= 0 && i < int(pts_.size()) ? pts_[i].second : std::nan("");
    }
    void SetYValue(int i, double y) override {
#ifdef VKM30_HAVE_CHART
        if (s_) {
            // Out-of-range indexes are ignored on both paths, so a stale index from the grid
            // cannot write past the series.
            if (i >= 0 && i < s_->Count()) s_->SetYValue(i, y);
            return;
        }
#endif
        if (i >= 0 && i < int(pts_.size())) pts_[i].second = y;
    }
    void DeleteLast() override {
#ifdef VKM30_HAVE_CHART
        if (s_) {
            if (s_->Count() > 0) s_->Delete(s_->Count() - 1);
            return;
        }
#endif
        if (!pts_.empty()) pts_.pop_back();
    }
    // Without a chart series there is nothing to show or hide, so the fallback ignores the flag.
    void SetActive(bool on) override {
#ifdef VKM30_HAVE_CHART
        if (s_) s_->SetActive(on);
#endif
        (void)on;
    }

private:
#ifdef VKM30_HAVE_CHART
    QPointer<platform::TChartSeries> s_;
#endif
    std::vector<std::pair<double, double>> pts_;
};

class ArrowAdapter : public evaluation::IArrowSeries {
public:
#ifdef VKM30_HAVE_CHART
    explicit ArrowAdapter(platform::TArrowSeries* s) : s_(s) {}
#endif
    ArrowAdapter() = default;
    void Clear() override {
#ifdef VKM30_HAVE_CHART
        if (s_) s_->Clear();
#endif
    }
    void AddArrow(double x0, double y0, double x1, double y1) override {
#ifdef VKM30_HAVE_CHART
        if (s_) s_->AddArrow(x0, y0, x1, y1);
#endif
        (void)x0, (void)y0, (void)x1, (void)y1;
    }

private:
#ifdef VKM30_HAVE_CHART
    QPointer<platform::TArrowSeries> s_;
#endif
};

// Non-owning view of a widget; the series and arrow adapters it lists are owned by the binding.
class ChartAdapter : public evaluation::IPlotChart {
public:
    explicit ChartAdapter(QWidget* chart) : chart_(chart) {}
    QWidget* Widget() const { return chart_; }
    void SetTitle(const QString& t) override {
#ifdef VKM30_HAVE_CHART
        if (auto* c = asChart(chart_)) c->SetTitleText(t.isEmpty() ? QStringList{} : QStringList{t});
#endif
    }
    // Empties the kept points of every adapter made for this chart, then the chart's own series,
    // so both paths start from nothing.
    void ClearAllSeries() override {
        for (auto* s : own) s->Clear();
        for (auto* a : ownArrows) a->Clear();
#ifdef VKM30_HAVE_CHART
        if (auto* c = asChart(chart_)) c->ClearAllSeries();
#endif
    }
    void Repaint() override {
        if (chart_) chart_->update();
    }
    // Returns false while the bottom axis scales itself and the chart is not zoomed; lo and hi are
    // written only when it returns true.
    bool VisibleXRange(double& lo, double& hi) const override {
#ifdef VKM30_HAVE_CHART
        if (auto* c = asChart(chart_)) {
            const auto& axis = c->BottomAxis();
            if (!c->Zoomed() && axis.Automatic()) return false;
            lo = axis.Minimum();
            hi = axis.Maximum();
            return true;
        }
#endif
        (void)lo, (void)hi;
        return false;
    }
    // Raw pointers added by PointStorePlotMaker::Series and Arrow; they stay valid while the
    // binding keeps the matching unique_ptrs.
    std::vector<evaluation::IPlotSeries*> own;
    std::vector<evaluation::IArrowSeries*> ownArrows;

private:
    QPointer<QWidget> chart_;
};

}  // namespace

// A cell counts as linked only if both roles are set, so a cleared cell or one never set by
// SetCell gives no point.
std::optional<GridCellRef> GridCellPoint(const QTableWidgetItem* item) {
    if (!item) return std::nullopt;
    const QVariant c = item->data(kCycleRole), p = item->data(kPointRole);
    if (!c.isValid() || !p.isValid()) return std::nullopt;
    return GridCellRef{c.toInt(), p.toInt()};
}

TableDeviationGrid::TableDeviationGrid(QTableWidget* table, TextOf textOf) : table_(table), textOf_(std::move(textOf)) {}

int TableDeviationGrid::RowCount() const { return table_ ? table_->rowCount() : 0; }

void TableDeviationGrid::SetRowCount(int rows) {
    // Never fewer than one row: asking for 0 rows leaves 1.
    if (table_) table_->setRowCount(std::max(rows, 1));
}

// Only scrolls the row into view; selection and the current item are left unchanged. Falls back to
// the model index when column 0 has no item.
void TableDeviationGrid::SetCurrentRow(int row) {
    if (!table_ || row < 0 || row >= table_->rowCount()) return;
    if (QTableWidgetItem* it = table_->item(row, 0))
        table_->scrollToItem(it);
    else
        table_->scrollTo(table_->model()->index(row, 0));
}

// Rows grow on demand: writing to row 7 of a 5-row table makes it 8 rows. Columns never grow, so a
// column past the end is dropped.
void TableDeviationGrid::SetCell(int row, int col, const GridCellRef& ref) {
    if (!table_ || row < 0 || col < 0 || col >= table_->columnCount()) return;
    if (row >= table_->rowCount()) table_->setRowCount(row + 1);
    QTableWidgetItem* it = table_->item(row, col);
    // A new item is centred once here; items that already exist keep their alignment.
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        table_->setItem(row, col, it);
    }
    it->setData(kCycleRole, ref.cycle);
    it->setData(kPointRole, ref.point);
    // With no text callback the cell is still linked but shows no text.
    it->setText(textOf_ ? textOf_(ref, col) : QString());
}

// Keeps the item but unlinks it and blanks its text; a missing item, including one out of range,
// is simply skipped.
void TableDeviationGrid::ClearCell(int row, int col) {
    if (!table_) return;
    if (QTableWidgetItem* it = table_->item(row, col)) {
        it->setData(kCycleRole, QVariant());
        it->setData(kPointRole, QVariant());
        it->setText(QString());
    }
}

// Walks rows from 1 onward and every column, rebuilding text only for linked cells, so unlinked
// cells keep whatever they show.
void TableDeviationGrid::RefreshTexts() {
    if (!table_ || !textOf_) return;
    for (int r = 1; r < table_->rowCount(); ++r)
        for (int c = 0; c < table_->columnCount(); ++c)
            if (QTableWidgetItem* it = table_->item(r, c))
                if (auto ref = GridCellPoint(it)) it->setText(textOf_(*ref, c));
}

// A null point yields empty text in every column.
QString DeviationCellText(const TPunktItem* point, int index, int col, bool byNumber, bool inchTargets,
                          int32_t lengthUnit) {
    if (!point) return QString();
    const QChar sep = foundations::systemDecimalSeparator();
    switch (col) {
    case 0:
        // byNumber wins over inchTargets: column 0 then shows the index whatever the length unit.
        if (byNumber) return QString::number(index);
        if (inchTargets) {
            if (lengthUnit == 1) return foundations::formatFixed(point->Dystans * kMmToInch, 5, 1, sep);
            // With inch targets, unit 1 converts to inches, unit 0 falls through to millimetres,
            // and any other unit gives empty text.
            if (lengthUnit != 0) return QString();
        }
        return foundations::formatFixed(point->Dystans, 5, 1, sep);
    case 1: return foundations::formatFixed(point->Xa, 5, 1, sep);
    case 2: return foundations::formatFixed(point->Xr, 5, 1, sep);
    default: return QString();
    }
}

// The property is set on any widget so the setting is kept even when the widget is not a
// chart-layer chart.
void SetChartLegendVisible(QWidget* chart, bool on) {
    if (!chart) return;
    chart->setProperty("legendVisible", on);
#ifdef VKM30_HAVE_CHART
    if (auto* c = asChart(chart)) c->SetLegendVisible(on);
#endif
}

void SetChartBackground(QWidget* chart, const QString& path) {
    if (!chart) return;
    chart->setProperty("backgroundPicture", path);
#ifdef VKM30_HAVE_CHART
    if (auto* c = asChart(chart)) {
        // An empty path, or one the chart fails to load, clears the background, so a failed load
        // never leaves the previous picture.
        if (path.isEmpty() || !c->LoadBackImage(path)) c->ClearBackImage();
    }
#endif
}

void SetChartZoomAllowed(QWidget* chart, bool allow, bool undoZoom) {
    if (!chart) return;
    chart->setProperty("allowZoom", allow);
#ifdef VKM30_HAVE_CHART
    if (auto* c = asChart(chart)) {
        // Any zoom is undone before the new permission applies, so turning zoom off with undoZoom
        // also returns to the full view.
        if (undoZoom) c->UndoZoom();
        c->SetAllowZoom(allow);
    }
#endif
}

PointStorePlotMaker::PointStorePlotMaker(PointStoreBinding& binding, evaluation::PointStorePlots& p,
                                         TableDeviationGrid::TextOf positioningGridText)
    : plots(p), binding_(binding), positioningGridText_(std::move(positioningGridText)) {}

// The binding takes ownership; the returned pointer is what Series and Arrow expect as their chart
// argument.
evaluation::IPlotChart* PointStorePlotMaker::Chart(QWidget* w) {
    auto c = std::make_unique<ChartAdapter>(w);
    ChartAdapter* raw = c.get();
    binding_.charts.push_back(std::move(c));
    return raw;
}

evaluation::IPlotSeries* PointStorePlotMaker::Series(evaluation::IPlotChart* chart, const char* name, Kind kind,
                                                     uint32_t colour, const QString& title) {
    // Every chart handed here was made by Chart().
    auto* owner = static_cast<ChartAdapter*>(chart);
    QWidget* w = owner->Widget();
    std::unique_ptr<SeriesAdapter> s;
#ifdef VKM30_HAVE_CHART
    if (auto* c = asChart(w)) {
        // Lookup by name means a second call with the same name reuses the chart's series, keeping
        // its colour and style, but still creates a new adapter.
        platform::TChartSeries* found = c->SeriesByName(QString::fromLatin1(name));
        if (!found) {
            if (kind == Kind::Points) {
                auto* pts = c->AddNewSeries<platform::TPointSeries>(QString::fromLatin1(name));
                pts->Pointer().style = platform::TPointerStyle::Circle;
                pts->Pointer().horizSize = pts->Pointer().vertSize = 2;
                found = pts;
            } else if (kind == Kind::Fast) {
                found = c->AddNewSeries<platform::TFastLineSeries>(QString::fromLatin1(name));
            } else {
                auto* line = c->AddNewSeries<platform::TLineSeries>(QString::fromLatin1(name));
                line->LinePen().width = 2;
                line->Pointer().visible = kind == Kind::LineWithMarkers;
                line->Pointer().horizSize = line->Pointer().vertSize = 3;
                found = line;
            }
            // Colour, legend entry and title are set only on a newly created series; a series
            // found by name keeps its own.
            found->SetSeriesColorWin(colour);
            if (title.isEmpty())
                found->SetShowInLegend(false);
            else
                found->SetTitle(title);
        }
        s = std::make_unique<SeriesAdapter>(found);
    }
#endif
    (void)w, (void)name, (void)kind, (void)colour, (void)title;
    // Used when the chart layer is not built in or the widget is not one of its charts; the series
    // then only keeps its points.
    if (!s) s = std::make_unique<SeriesAdapter>();
    SeriesAdapter* raw = s.get();
    // Recorded in the chart so ClearAllSeries clears it, and owned by the binding.
    owner->own.push_back(raw);
    binding_.series.push_back(std::move(s));
    return raw;
}

evaluation::IArrowSeries* PointStorePlotMaker::Arrow(evaluation::IPlotChart* chart, const char* name, uint32_t colour) {
    auto* owner = static_cast<ChartAdapter*>(chart);
    QWidget* w = owner->Widget();
    std::unique_ptr<ArrowAdapter> a;
#ifdef VKM30_HAVE_CHART
    if (auto* c = asChart(w)) {
        // Reuses a series only if it is an arrow series; a same-named series of another type makes
        // the cast null, and a new arrow series is added.
        auto* found = qobject_cast<platform::TArrowSeries*>(c->SeriesByName(QString::fromLatin1(name)));
        if (!found) {
            found = c->AddNewSeries<platform::TArrowSeries>(QString::fromLatin1(name));
            found->SetSeriesColorWin(colour);
            found->SetShowInLegend(false);
        }
        a = std::make_unique<ArrowAdapter>(found);
    }
#endif
    (void)w, (void)name, (void)colour;
    if (!a) a = std::make_unique<ArrowAdapter>();
    ArrowAdapter* raw = a.get();
    owner->ownArrows.push_back(raw);
    binding_.arrows.push_back(std::move(a));
    return raw;
}

// Each call replaces the binding's grid, destroying the adapter returned by an earlier call.
evaluation::IDeviationGrid* PointStorePlotMaker::PositioningGrid(QTableWidget* table) {
    binding_.grid = std::make_unique<TableDeviationGrid>(table, positioningGridText_);
    return binding_.grid.get();
}
