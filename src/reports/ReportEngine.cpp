/*
 * Implements the banded report engine: building bands and their items, laying a report out into
 * pages of placed items, and painting those pages onto a paged device or a PDF file. Layout runs
 * beforePrint and opens each page with its header, title and column header bands. It then pulls
 * records through needData, placing each detail band with its children as one block. A block moves
 * to a new page when it would run past the space kept for the footers; summaries and footers
 * follow, and system data fields are filled last. Painting uses only the page model, and each
 * chart item's onPrint runs before that chart is painted.
 */
#include "reports/ReportEngine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "platform/widgets/Chart.h"
#include "platform/SafeSave.h"

namespace reports {

namespace {

// A report that never stops asking for data is cut off here rather than hanging the program.
constexpr int kMaxRecords = 1000000;

QFont deviceFont(const ReportFont& f, double scale) {
    QFont font(QStringLiteral("Arial"));
    // Points become pixels at 96 per inch times the scale, with at least one pixel. For example,
    // 10 pt at scale 1 gives 13.33, rounded to 13 px.
    font.setPixelSize(std::max(1, int(std::lround(f.size * 96.0 / 72.0 * scale))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Hinting is off, so measured sizes grow in proportion with the pixel size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

ReportChart::ReportChart() : chart(std::make_unique<platform::TChart>()) {}
ReportChart::~ReportChart() = default;

double MemoLineHeight(const ReportFont& f) {
    // Measuring at sixteen times the size and dividing back cuts the loss from whole-pixel font
    // sizes. For example, 10 pt becomes 213 px, an effective 13.31 px rather than 13.
    const QFontMetricsF m(deviceFont(f, 16.0));
    return m.lineSpacing() / 16.0;
}

double TextWidth(const QString& text, const ReportFont& f) {
    const QFontMetricsF m(deviceFont(f, 16.0));
    return m.horizontalAdvance(text) / 16.0;
}

BandItem& Band::Add(BandItem item) {
    items.push_back(std::move(item));
    return items.back();
}

// The search covers the band's own items first, then each child depth-first. It returns the first
// exact, case-sensitive match.
BandItem* Band::Item(const QString& n) {
    for (BandItem& it : items)
        if (it.name == n) return &it;
    for (Band& c : children)
        if (BandItem* it = c.Item(n)) return it;
    return nullptr;
}

BandItem& Band::Label(const QString& n, const QString& text, double x, double y, double w, double h,
                      Qt::Alignment align, ReportFont font) {
    BandItem it;
    it.kind = ItemKind::Label;
    it.name = n;
    it.text = text;
    it.rect = QRectF(x, y, w, h);
    it.alignment = align;
    it.font = font;
    return Add(std::move(it));
}

BandItem& Band::Line(double x1, double y1, double x2, double y2, const QString& n) {
    BandItem it;
    it.kind = ItemKind::Line;
    it.name = n;
    // The rectangle is not normalized. Its top left and bottom right stay the two given ends, so a
    // rising line keeps its direction when placeBand reads them back.
    it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    return Add(std::move(it));
}

std::vector<const PlacedItem*> Page::Named(const QString& n) const {
    std::vector<const PlacedItem*> out;
    for (const PlacedItem& it : items)
        if (it.name == n) out.push_back(&it);
    return out;
}

const PlacedItem* Page::First(const QString& n) const {
    for (const PlacedItem& it : items)
        if (it.name == n) return &it;
    return nullptr;
}

std::vector<const PlacedItem*> Page::Lines() const {
    std::vector<const PlacedItem*> out;
    for (const PlacedItem& it : items)
        if (it.kind == ItemKind::Line) out.push_back(&it);
    return out;
}

Report::Report() = default;
Report::~Report() = default;

Band& Report::AddBand(BandKind kind, const QString& n, double height) {
    Band b;
    b.kind = kind;
    b.name = n;
    b.height = height;
    bands.push_back(std::move(b));
    return bands.back();
}

// Looks only one level into child bands, unlike Band::Item, which searches at any depth.
Band* Report::FindBand(const QString& n) {
    for (Band& b : bands) {
        if (b.name == n) return &b;
        for (Band& c : b.children)
            if (c.name == n) return &c;
    }
    return nullptr;
}

BandItem* Report::FindItem(const QString& n) {
    for (Band& b : bands)
        if (BandItem* it = b.Item(n)) return it;
    return nullptr;
}

namespace {

void addLine(Page& page, const QString& band, const QString& n, QPointF a, QPointF b) {
    PlacedItem p;
    p.kind = ItemKind::Line;
    p.name = n;
    p.band = band;
    p.line = QLineF(a, b);
    p.rect = QRectF(a, b).normalized();
    page.items.push_back(std::move(p));
}

void addFrame(Page& page, const QString& band, const QString& n, const QRectF& r, const Frame& f) {
    if (f.top) addLine(page, band, n, r.topLeft(), r.topRight());
    if (f.bottom) addLine(page, band, n, r.bottomLeft(), r.bottomRight());
    if (f.left) addLine(page, band, n, r.topLeft(), r.bottomLeft());
    if (f.right) addLine(page, band, n, r.topRight(), r.bottomRight());
}

// Items are placed relative to the band's origin at the left margin and the given y. An item's
// frame is added right after the item and takes the item's name.
void placeBand(Page& page, const Band& b, double y) {
    const QPointF origin(kMarginLeft, y);
    for (const BandItem& it : b.items) {
        if (!it.enabled) continue;
        if (it.kind == ItemKind::Line) {
            addLine(page, b.name, it.name, origin + it.rect.topLeft(), origin + it.rect.bottomRight());
            continue;
        }
        PlacedItem p;
        p.kind = it.kind;
        p.name = it.name;
        p.band = b.name;
        p.rect = it.rect.translated(origin);
        p.text = it.text;
        p.lines = it.lines;
        p.alignment = it.alignment;
        p.font = it.font;
        p.chart = it.chart;
        page.items.push_back(p);
        if (it.frame.Any()) addFrame(page, b.name, it.name, p.rect, it.frame);
    }
    // The band frame spans the full band width and the band's height, named after the band.
    if (b.frame.Any()) addFrame(page, b.name, b.name, QRectF(kMarginLeft, y, kBandWidth, b.height), b.frame);
}

}  // namespace

PageModel Report::Layout() {
    PageModel model;
    model.title = title;
    // startNewPage is reset before beforePrint runs, so beforePrint may still set it for the first
    // record.
    startNewPage = false;
    if (beforePrint) beforePrint();

    auto bandsOf = [this](BandKind k) {
        std::vector<Band*> out;
        for (Band& b : bands)
            if (b.kind == k && b.enabled) out.push_back(&b);
        return out;
    };
    const std::vector<Band*> footers = bandsOf(BandKind::PageFooter);
    double footerHeight = 0;
    for (const Band* f : footers) footerHeight += f->height;
    // The lowest y that content may reach. For example, one 20-high footer gives 1123 − 30 − 20 =
    // 1073.
    const double bottom = kPageHeight - kMarginBottom - footerHeight;

    double y = 0;
    double contentTop = 0;  // where the records of the current page begin

    // A band with its children as one block: their before-print handlers decide what prints.
    auto group = [](Band& b) {
        std::vector<Band*> out;
        // Handlers run each time a group is built; footer groups are built on every page. A false
        // result drops only that band, and children are additionally checked for enabled.
        if (!b.beforePrint || b.beforePrint(b)) out.push_back(&b);
        for (Band& c : b.children)
            if (c.enabled && (!c.beforePrint || c.beforePrint(c))) out.push_back(&c);
        return out;
    };
    auto place = [&](const std::vector<Band*>& bs) {
        for (Band* b : bs) {
            placeBand(model.pages.back(), *b, y);
            y += b->height;
        }
    };
    auto heightOf = [](const std::vector<Band*>& bs) {
        double h = 0;
        for (const Band* b : bs) h += b->height;
        return h;
    };
    auto beginPage = [&] {
        const bool first = model.pages.empty();
        model.pages.emplace_back();
        y = kMarginTop;
        // The page header is left off the first page unless firstPageHeader is set. The title
        // prints only on the first page, and a column header prints there only when its
        // onFirstPage flag is set.
        if (!first || firstPageHeader)
            for (Band* b : bandsOf(BandKind::PageHeader)) place(group(*b));
        if (first)
            for (Band* b : bandsOf(BandKind::Title)) place(group(*b));
        for (Band* b : bandsOf(BandKind::ColumnHeader))
            if (!first || b->onFirstPage) place(group(*b));
        // Marks where records start, so placeFitting never breaks an empty page.
        contentTop = y;
    };
    auto endPage = [&](bool last) {
        // Footers stack down from bottom, so they fill exactly the height kept for them.
        if (last && !lastPageFooter) return;
        double fy = bottom;
        for (Band* f : footers)
            for (Band* b : group(*f)) {
                placeBand(model.pages.back(), *b, fy);
                fy += b->height;
            }
    };
    // Places a block, first on a new page when it does not fit below what the page holds.
    auto placeFitting = [&](const std::vector<Band*>& bs, bool forceNewPage) {
        if (bs.empty()) return;
        // For example, with y = 1000, a 100-high block and bottom 1073, the block starts a new
        // page. A block taller than the free page is placed anyway once the page is empty.
        if (y > contentTop && (forceNewPage || y + heightOf(bs) > bottom)) {
            endPage(false);
            beginPage();
        }
        place(bs);
    };

    beginPage();
    const std::vector<Band*> details = bandsOf(BandKind::Detail);
    if (needData) {
        // needData is called before every record, and the loop ends at its first false or after
        // kMaxRecords records. A requested new page applies only to the record's first detail
        // band.
        for (int n = 0; n < kMaxRecords && needData(); ++n) {
            bool fresh = startNewPage;
            startNewPage = false;
            for (Band* d : details) {
                placeFitting(group(*d), fresh);
                fresh = false;
            }
        }
    } else {
        for (Band* d : details) placeFitting(group(*d), false);
    }
    for (Band* s : bandsOf(BandKind::Summary)) placeFitting(group(*s), false);
    endPage(true);

    // Each field takes its kind from the first band item of its name, or Date when there is none.
    // leadText keeps the text before the value, so FillSysData can fill the field again.
    for (Page& page : model.pages)
        for (PlacedItem& it : page.items) {
            if (it.kind != ItemKind::SysData) continue;
            const BandItem* src = FindItem(it.name);
            it.sysData = src ? src->sysData : SysDataKind::Date;
            it.leadText = it.text;
        }
    // Sheets are numbered 1 to the page count.
    FillSysData(model, dateText, 1, model.PageCount());
    return model;
}

void FillSysData(PageModel& model, const QString& dateText, int firstSheet, int sheetCount) {
    for (int i = 0; i < model.PageCount(); ++i)
        for (PlacedItem& it : model.pages[size_t(i)].items) {
            if (it.kind != ItemKind::SysData) continue;
            QString value;
            switch (it.sysData) {
            case SysDataKind::Date: value = dateText; break;
            case SysDataKind::PageNumber: value = QString::number(firstSheet + i); break;
            case SysDataKind::PageCount: value = QString::number(sheetCount); break;
            }
            // The field's text leads its value, one space between ("Wydrukowano: 10.12.2026").
            it.text = it.leadText;
            if (!it.text.isEmpty() && !it.text.endsWith(u' ')) it.text += u' ';
            it.text += value;
        }
}

void PaintChart(const PlacedItem& item, QPainter& p, double scale) {
    if (item.kind != ItemKind::Chart || !item.chart || !item.chart->chart) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter is scaled instead of the rectangle, so the chart paints in report units.
    p.scale(scale, scale);
    item.chart->chart->paint(p, item.rect);
    p.restore();
}

namespace {
// Where an item may print, in report units, with a unit around it.
QRectF reachOf(const PlacedItem& it) {
    QRectF r = it.rect;
    if (it.kind == ItemKind::Line) r = QRectF(it.line.p1(), it.line.p2()).normalized();
    // Memo lines print below the rectangle's top, one line height apart, whatever its height. Its
    // reach therefore grows to its line count.
    if (it.kind == ItemKind::Memo) r.setHeight(std::max(r.height(), double(it.lines.size()) * MemoLineHeight(it.font)));
    return r.adjusted(-1, -1, 1, 1);
}
}  // namespace

// Only items after the chart are checked; items before it are painted earlier in any case.
bool ChartOnTop(const Page& page, std::size_t index) {
    if (index >= page.items.size()) return false;
    const PlacedItem& chart = page.items[index];
    if (chart.kind != ItemKind::Chart || !chart.chart || !chart.chart->chart) return false;
    const QRectF area = reachOf(chart);
    return std::none_of(page.items.begin() + std::ptrdiff_t(index) + 1, page.items.end(),
                        [&](const PlacedItem& later) { return reachOf(later).intersects(area); });
}

void PaintPage(const Page& page, QPainter& p, double scale, PageCharts charts) {
    auto dev = [scale](const QRectF& r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Lines are at least one device pixel wide at any scale.
    const QPen linePen(Qt::black, std::max(1.0, scale), Qt::SolidLine, Qt::SquareCap);
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const PlacedItem& it = page.items[i];
        switch (it.kind) {
        case ItemKind::Line:
            p.setPen(linePen);
            p.drawLine(QLineF(it.line.p1() * scale, it.line.p2() * scale));
            break;
        case ItemKind::Shape:
            p.setPen(linePen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(dev(it.rect));
            break;
        case ItemKind::Label:
        case ItemKind::SysData:
            p.setPen(Qt::black);
            p.setFont(deviceFont(it.font, scale));
            // Vertical centering is always added to the item's alignment, on a single line.
            p.drawText(dev(it.rect), int(it.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, it.text);
            break;
        case ItemKind::Memo: {
            p.setPen(Qt::black);
            p.setFont(deviceFont(it.font, scale));
            const double lh = MemoLineHeight(it.font);
            // Memo lines are not clipped to the item's rectangle; all of them print.
            double y = it.rect.top();
            for (const QString& line : it.lines) {
                p.drawText(dev(QRectF(it.rect.left(), y, it.rect.width(), lh)),
                           int(it.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, line);
                y += lh;
            }
            break;
        }
        case ItemKind::Chart:
            if (it.chart && it.chart->chart) {
                // onPrint also runs for a chart that is left out, so its scaling is done before
                // PaintChart draws it elsewhere.
                if (it.chart->onPrint) it.chart->onPrint(*it.chart, it.rect);
                // With Leave, only a chart on top is skipped. A chart under later items is still
                // drawn here, so those items cover it.
                if (charts == PageCharts::Draw || !ChartOnTop(page, i)) PaintChart(it, p, scale);
            }
            break;
        }
    }
    p.restore();
}

void Paint(const PageModel& model, QPagedPaintDevice& device, int from, int to, PageCharts charts) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    const int count = model.PageCount();
    // Out-of-range bounds become the whole model; for example, from 0 and to 5 on three pages draw
    // pages 1 to 3.
    if (from < 1) from = 1;
    if (to < 1 || to > count) to = count;
    QPainter p;
    if (!p.begin(&device)) return;
    // The smaller ratio keeps the page's proportions. At 600 dpi on A4 this gives about 6.25
    // device pixels per report unit.
    const double scale = std::min(device.width() / kPageWidth, device.height() / kPageHeight);
    bool first = true;
    for (int i = from; i <= to; ++i) {
        // A new device page comes before each page but the first.
        if (!first) device.newPage();
        first = false;
        PaintPage(model.pages[size_t(i - 1)], p, scale, charts);
    }
    p.end();
}

bool WritePdf(const PageModel& model, const QString& path, const QString& title, int from, int to) {
    // Success is an empty result from the save routine.
    return platform::SaveThroughTemporary(path, [&](QIODevice& file) {
               // The writer puts out the document as it ends, before the save is committed.
               QPdfWriter pdf(&file);
               pdf.setResolution(600);
               // The given title is used, or the model's title when it is empty.
               pdf.setTitle(title.isEmpty() ? model.title : title);
               pdf.setCreator(QStringLiteral("VKM30"));
               Paint(model, pdf, from, to);
               return true;
           })
        .isEmpty();
}

}  // namespace reports
