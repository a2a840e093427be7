// The banded engine's page layout, the PDF it writes and the preview window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <random>

#include "reports/Protokol.h"
#include "reports/ReportEngine.h"
#include "reports/prev1_32.h"
#include "platform/widgets/Chart.h"

using namespace reports;

namespace {

// A report of `rows` rows of 100 units: ten rows fill about a page.
std::unique_ptr<Report> rowsReport(int rows, bool firstHeader, bool lastFooter) {
    auto r = std::make_unique<Report>();
    r->title = QStringLiteral("Próba");
    r->firstPageHeader = firstHeader;
    r->lastPageFooter = lastFooter;
    Band& h = r->AddBand(BandKind::PageHeader, "Header", 40);
    h.Label("HeaderText", "Nagłówek", 0, 0, 200, 20);
    r->AddBand(BandKind::Title, "Title", 30).Label("TitleText", "Tytuł", 0, 0, 200, 20);
    Band& d = r->AddBand(BandKind::Detail, "Detail", 100);
    d.Label("Row", QString(), 0, 0, 200, 20);
    BandItem& page = r->AddBand(BandKind::PageFooter, "Footer", 20).Label("Page", "Strona ", 0, 0, 200, 20);
    page.kind = ItemKind::SysData;
    page.sysData = SysDataKind::PageNumber;
    auto n = std::make_shared<int>(0);
    r->beforePrint = [n] { *n = 0; };
    r->needData = [n, rows, rep = r.get()] {
        if (*n >= rows) return false;
        rep->FindItem("Row")->text = QString::number(++*n);
        return true;
    };
    return r;
}

// A report of one page with a chart of a long run on it: two series of markers (blue circles
// and red squares), readings of many cycles crowding on every point.
std::unique_ptr<Report> chartReport() {
    auto r = rowsReport(1, true, true);
    auto chart = std::make_shared<ReportChart>();
    platform::TChart& c = *chart->chart;
    c.SetColor(Qt::white);
    c.SetLegendVisible(false);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    const QColor colours[] = {QColor(0, 0, 255), QColor(255, 0, 0)};
    for (int k = 0; k < 2; ++k) {
        auto* s = c.AddNewSeries<platform::TPointSeries>(QString::number(k));
        s->SetSeriesColor(colours[k]);
        s->Pointer().style = k == 0 ? platform::TPointerStyle::Circle : platform::TPointerStyle::Rectangle;
        s->Pointer().horizSize = s->Pointer().vertSize = 3;
        std::vector<QPointF> readings;
        for (int cycle = 0; cycle < 40; ++cycle)
            for (int point = 0; point < 100; ++point)
                readings.emplace_back(point, std::sin(point / 8.0) * 3 - 2 * k + noise(rng));
        s->AddXYs(readings);
    }
    r->bands[1].height = 540;  // the title band
    BandItem& item = r->bands[1].Label("Chart", QString(), 0, 30, kBandWidth, 500);
    item.kind = ItemKind::Chart;
    item.chart = chart;
    return r;
}

// Pixels of a colour (within a small distance) in an image.
int pixelsOf(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 && std::abs(p.blue() - c.blue()) < 40;
        }
    return n;
}

}  // namespace

// The preview draws a page straight at its zoom, where the printer gets it drawn at its own
// resolution: the page printed (recorded at 1200 dpi) and shown scaled down looks like the page
// drawn at that size, markers, lines and texts in the same places, but for soft edges.
TEST(ReportEngine, PageDrawnAtAPreviewScaleLooksLikeThePrintedPageScaledDown) {
    const PageModel m = chartReport()->Layout();
    ASSERT_EQ(m.PageCount(), 1);
    const double printer = 1200.0 / 96.0;
    for (double zoom : {0.63, 1.0, 2.0}) {
        const QSize size = (QSizeF(kPageWidth, kPageHeight) * zoom).toSize();
        QImage drawn(size, QImage::Format_ARGB32), printed(size, QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        printed.fill(Qt::white);
        {
            QPainter p(&drawn);
            PaintPage(m.pages[0], p, zoom);
        }
        QPicture page;
        {
            QPainter p(&page);
            PaintPage(m.pages[0], p, printer);
        }
        {
            QPainter p(&printed);
            p.scale(zoom / printer, zoom / printer);
            page.play(&p);
        }
        int differ = 0, coloured = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = printed.pixel(x, y);
                differ += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 64;
                coloured += b != qRgb(255, 255, 255);
            }
        EXPECT_GT(pixelsOf(drawn, Qt::blue), 1000) << zoom;
        EXPECT_GT(pixelsOf(drawn, Qt::red), 1000) << zoom;
        // Texts are hinted for the size they are drawn at, so their edges differ most.
        EXPECT_LT(differ, coloured / 30) << zoom << ": " << differ << " of " << coloured << " pixels differ";
    }
}

// A chart may be left out of a page and drawn last (the preview draws it on the screen) only
// when nothing printed after it reaches into it; left out, it is still scaled for print.
TEST(ReportEngine, ChartLeftOutOfAPageOnlyWhenNothingLaterReachesIntoIt) {
    struct Case {
        const char* what;
        ItemKind kind;
        QRectF rect;  // of the item printed after the chart; a line from its top left to its bottom right
        bool onTop;
    };
    const Case cases[] = {
        {"nothing after it", ItemKind::Label, QRectF(), true},
        {"a label below it", ItemKind::Label, QRectF(0, 320, 100, 20), true},
        {"a label on it", ItemKind::Label, QRectF(50, 100, 100, 20), false},
        {"a line across it", ItemKind::Line, QRectF(0, 0, 700, 400), false},
        {"a memo running into it", ItemKind::Memo, QRectF(0, 280, 300, 0), false},
    };
    for (const Case& c : cases) {
        Page page;
        PlacedItem chart;
        chart.kind = ItemKind::Chart;
        chart.rect = QRectF(0, 0, 600, 300);
        chart.chart = std::make_shared<ReportChart>();
        chart.chart->chart->SetColor(Qt::blue);
        auto scaled = std::make_shared<int>(0);
        chart.chart->onPrint = [scaled](ReportChart&, const QRectF&) { ++*scaled; };
        page.items.push_back(chart);
        if (!c.rect.isNull()) {
            PlacedItem later;
            later.kind = c.kind;
            later.rect = c.rect;
            later.line = QLineF(c.rect.topLeft(), c.rect.bottomRight());
            later.lines = QStringList(5, QStringLiteral("x"));
            page.items.push_back(later);
        }
        EXPECT_EQ(ChartOnTop(page, 0), c.onTop) << c.what;
        EXPECT_FALSE(ChartOnTop(page, 1)) << c.what;  // not a chart, or none
        QImage img(int(kPageWidth), int(kPageHeight), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            PaintPage(page, p, 1.0, PageCharts::Leave);
        }
        EXPECT_EQ(pixelsOf(img, Qt::blue) > 0, !c.onTop) << c.what;
        EXPECT_EQ(*scaled, 1) << c.what;
    }
}

TEST(ReportEngine, PagesWithHeaderTitleAndFooterOptions) {
    struct Case {
        bool firstHeader, lastFooter;
        std::vector<int> headers, titles, footers;  // count per page
    };
    const Case cases[] = {
        {true, true, {1, 1, 1}, {1, 0, 0}, {1, 1, 1}},
        {false, false, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto r = rowsReport(25, c.firstHeader, c.lastFooter);
        const PageModel m = r->Layout();
        ASSERT_EQ(m.PageCount(), 3);
        int row = 0;
        for (int i = 0; i < 3; ++i) {
            const Page& p = m.pages[size_t(i)];
            EXPECT_EQ(int(p.Named("HeaderText").size()), c.headers[size_t(i)]) << i;
            EXPECT_EQ(int(p.Named("TitleText").size()), c.titles[size_t(i)]) << i;
            EXPECT_EQ(int(p.Named("Page").size()), c.footers[size_t(i)]) << i;
            if (!p.Named("Page").empty()) EXPECT_EQ(p.First("Page")->text, "Strona " + QString::number(i + 1));
            for (const PlacedItem* it : p.Named("Row")) {
                EXPECT_EQ(it->text, QString::number(++row));
                EXPECT_LE(it->rect.top() + 100, kPageHeight - kMarginBottom - 20) << "row runs into the footer";
            }
        }
        EXPECT_EQ(row, 25);
        // Laid out again, the same pages.
        EXPECT_EQ(r->Layout().PageCount(), 3);
    }
}

TEST(ReportEngine, PdfHoldsThePagesText) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const TCykl noCycles;
    TRTabela1Form table(noCycles, TMeasurementHeader{}, QStringLiteral("łódź_ąę.dt2"), QStringLiteral("2026-12-10"));
    const QString path = dir.filePath("tabela.pdf");
    ASSERT_TRUE(WritePdf(table.Layout(), path));
    QProcess p;
    p.start(pdftotext, {"-layout", path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"Tabela pomiarów", "Wartość zadana", "Błąd w przód", "łódź_ąę.dt2", "2026-12-10"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

TEST(PreviewWindow, PagingStopsAtBothEnds) {
    auto* w = new TfrmPreview(rowsReport(25, true, true));
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(w->Pages().PageCount(), 3);
    auto* page = w->findChild<QSpinBox*>("sePage");
    auto click = [w](const char* n) { w->findChild<QToolButton*>(n)->click(); };
    EXPECT_EQ(page->maximum(), 3);
    EXPECT_EQ(page->value(), 1);
    click("sbPreviousPage");
    EXPECT_EQ(page->value(), 1);
    click("sbLastPage");
    EXPECT_EQ(page->value(), 3);
    EXPECT_EQ(w->QRPreview->currentPage(), 3);
    click("sbNextPage");
    EXPECT_EQ(page->value(), 3);
    click("sbPreviousPage");
    EXPECT_EQ(page->value(), 2);
    click("sbFirstPage");
    EXPECT_EQ(page->value(), 1);
    click("ZoomTo100");
    EXPECT_EQ(w->findChild<QSpinBox*>("seZoom")->value(), 100);
    EXPECT_EQ(w->windowTitle(), "Próba");
    QPointer<TfrmPreview> alive(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // closed and freed
}

// A large chart takes long to paint: shown, the preview paints its pages once and fits the first.
TEST(PreviewWindow, ShownItPaintsThePagesOnceAndFitsTheFirst) {
    auto r = rowsReport(25, true, true);
    auto chart = std::make_shared<ReportChart>();
    auto paints = std::make_shared<int>(0);
    chart->onPrint = [paints](ReportChart&, const QRectF&) { ++*paints; };
    BandItem& item = r->bands.front().Label("Chart", QString(), 0, 0, 200, 20);
    item.kind = ItemKind::Chart;
    item.chart = chart;
    auto* w = new TfrmPreview(std::move(r));
    w->resize(600, 800);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(*paints, 3);  // the header of each of the three pages
    EXPECT_EQ(w->findChild<QSpinBox*>("sePage")->value(), 1);
    EXPECT_EQ(w->findChild<QSpinBox*>("sePage")->maximum(), 3);
    EXPECT_TRUE(w->findChild<QToolButton*>("ZoomToFit")->isChecked());
    EXPECT_EQ(w->QRPreview->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(w->windowTitle(), "Próba");
    w->close();
}

// The preview shows a page's chart over the page, at every zoom, and once when the pages are
// made again.
TEST(PreviewWindow, ChartShowsOnItsPageAtEveryZoom) {
    auto* w = new TfrmPreview(chartReport());
    w->resize(600, 800);
    w->show();
    QApplication::processEvents();
    const int fitted = pixelsOf(w->QRPreview->grab().toImage(), Qt::blue);
    EXPECT_GT(fitted, 300);
    w->findChild<QToolButton*>("ZoomTo100")->click();
    QApplication::processEvents();
    const int full = pixelsOf(w->QRPreview->grab().toImage(), Qt::blue);
    EXPECT_GT(full, fitted * 3 / 2);
    w->QRPreview->updatePreview();
    QApplication::processEvents();
    EXPECT_EQ(pixelsOf(w->QRPreview->grab().toImage(), Qt::blue), full);
    w->close();
}

TEST(PreviewWindow, ReportThatMayNotPrintHidesThePrintControls) {
    for (bool allowed : {true, false}) {
        auto r = rowsReport(1, true, true);
        r->allowPrint = allowed;
        auto* w = new TfrmPreview(std::move(r));
        w->show();
        QApplication::processEvents();
        for (const char* n : {"Print", "PrintSetup", "lblCopies", "SpinEditCopies"})
            EXPECT_EQ(w->findChild<QWidget*>(n)->isVisible(), allowed) << n;
        EXPECT_EQ(w->findChild<QToolButton*>("Print")->toolTip(), "Drukuj");
        w->close();
    }
}
