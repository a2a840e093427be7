/*
 * Shows a report's laid-out page model in a print preview window and sends it to a printer or a
 * PDF file. The constructor builds the toolbar and a QPrintPreviewWidget whose paintRequested
 * signal paints model_ through Paint; each previewChanged then attaches chart overlays, fits the
 * first page once per show, and widens the page spin box to the page count. Charts are either
 * recorded into the page pictures (chartsOnPages_) or drawn by ChartOverlay items parented to the
 * view's page items, with recording as the fallback when the scene's top-level items do not match
 * the model's pages. Printing goes through PrintOnPrinter, which honours a chosen page range and
 * sends PDF output with a file name to WritePdf.
 */
#include "reports/prev1_32.h"

#include <QAbstractScrollArea>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace reports {

namespace {

// Builds an auto-raised tool button owned by parent; the object name lets the button be found by
// name.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// A chart of a previewed page, drawn straight onto the screen at the preview's zoom over the
// page the preview widget shows: recorded into the page's picture, a chart of a long run is a
// drawing command per reading, recorded, checked and replayed at every zoom, where on the
// screen its markers are stamped. Its picture is kept in screen pixels until the zoom changes.
class ChartOverlay : public QGraphicsItem {
public:
    // Marks overlays among a page item's children, so AttachCharts can tell a page that already
    // has its charts.
    enum { Type = UserType + 1 };
    // `scale`: the page's device pixels per report unit; `origin`: where the page's printable
    // area starts in the page item.
    ChartOverlay(const PlacedItem& item, double scale, QPointF origin, QGraphicsItem* page)
        : QGraphicsItem(page), item_(item), scale_(scale) {
        // Item coordinates start at the printable area's top-left inside the page item.
        setPos(origin);
        // The rendered chart is cached in device pixels and redrawn only when the view's
        // transform, that is the zoom, changes.
        setCacheMode(DeviceCoordinateCache);
    }
    int type() const override { return Type; }
    // Scales the item's report-unit rect to page pixels and grows it by one report unit on each
    // side; e.g. rect (10,20,100,50) at scale 5 gives (50,100,500,250), adjusted to
    // (45,95,510,260).
    QRectF boundingRect() const override {
        const QRectF& r = item_.rect;
        return QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_)
            .adjusted(-scale_, -scale_, scale_, scale_);
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override { PaintChart(item_, *p, scale_); }

private:
    // Refers into model_.pages of the owning window, so the model must not change while overlays
    // exist.
    const PlacedItem& item_;
    double scale_;
};

}  // namespace

// A null report leaves model_ default-constructed and printing disabled.
TfrmPreview::TfrmPreview(std::unique_ptr<Report> report, QWidget* parent)
    : TSSForm(parent), report_(std::move(report)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Generowanie podglądu - proszę czekać!!!"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setAttribute(Qt::WA_DeleteOnClose);
    printAllowed_ = report_ ? report_->allowPrint : false;
    if (report_) model_ = report_->Layout();

    // Full-page mode with zero margins puts page coordinates at the paper's corner, matching the
    // A4 portrait layout the model is painted on.
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    printer_->setDocName(model_.title);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    auto* label1 = new QLabel(QStringLiteral("&Strona"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    sePage = new QSpinBox(panel);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setToolTip(QStringLiteral("Idź do określonej strony"));
    // One page until previewChanged reports the real count.
    sePage->setRange(1, 1);
    label1->setBuddy(sePage);
    auto* label3 = new QLabel(QStringLiteral("&Zoom"), panel);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setToolTip(QStringLiteral("Zoom to the specified percentage"));
    seZoom = new QSpinBox(panel);
    seZoom->setObjectName(QStringLiteral("seZoom"));
    seZoom->setToolTip(QStringLiteral("Procent powiększenia"));
    seZoom->setRange(5, 1000);
    seZoom->setSuffix(QStringLiteral(" %"));
    label3->setBuddy(seZoom);
    sbFirstPage = speedButton(panel, "sbFirstPage", QString(), QStringLiteral("Idź do pierwszej strony"));
    sbPreviousPage = speedButton(panel, "sbPreviousPage", QString(), QStringLiteral("Idź do porzedniej strony"));
    sbNextPage = speedButton(panel, "sbNextPage", QString(), QStringLiteral("Idź do następnej strony"));
    sbLastPage = speedButton(panel, "sbLastPage", QString(), QStringLiteral("Idź do ostatniej strony"));
    sbFirstPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    sbPreviousPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    sbNextPage->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    sbLastPage->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    ZoomToWidth = speedButton(panel, "ZoomToWidth", QStringLiteral("<->"), QStringLiteral("Szerokość strony"));
    ZoomTo100 = speedButton(panel, "ZoomTo100", QStringLiteral("100%"), QStringLiteral("Powiększenie 100%"));
    ZoomToFit = speedButton(panel, "ZoomToFit", QStringLiteral("[ ]"), QStringLiteral("Cała strona"));
    // Auto-exclusive within the panel: checking one zoom mode unchecks the other two.
    for (QToolButton* b : {ZoomToWidth, ZoomTo100, ZoomToFit}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    PrintSetup = speedButton(panel, "PrintSetup", QStringLiteral("Drukarka..."), QStringLiteral("Ustawienia drukarki"));
    Print = speedButton(panel, "Print", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    lblCopies = new QLabel(QStringLiteral("&Liczba kopii"), panel);
    lblCopies->setObjectName(QStringLiteral("lblCopies"));
    SpinEditCopies = new QSpinBox(panel);
    SpinEditCopies->setObjectName(QStringLiteral("SpinEditCopies"));
    SpinEditCopies->setToolTip(QStringLiteral("Liczba kopii"));
    SpinEditCopies->setRange(1, 999);
    lblCopies->setBuddy(SpinEditCopies);
    BitBtnExit = new QPushButton(QStringLiteral("&Zamknij"), panel);
    BitBtnExit->setObjectName(QStringLiteral("BitBtnExit"));
    BitBtnExit->setToolTip(QStringLiteral("Wyjście z podglądu wydruku."));
    BitBtnExit->setAutoDefault(false);

    row->addWidget(label1);
    row->addWidget(sePage);
    row->addWidget(label3);
    row->addWidget(seZoom);
    for (QToolButton* b : {sbFirstPage, sbPreviousPage, sbNextPage, sbLastPage, ZoomToWidth, ZoomTo100, ZoomToFit,
                           PrintSetup, Print})
        row->addWidget(b);
    row->addWidget(lblCopies);
    row->addWidget(SpinEditCopies);
    row->addStretch(1);
    row->addWidget(BitBtnExit);

    QRPreview = new QPrintPreviewWidget(printer_.get(), this);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(QRPreview, 1);

    connect(QRPreview, &QPrintPreviewWidget::paintRequested, this, &TfrmPreview::PaintRequested);
    // The pages' charts go over the pages the widget's view shows; without such a view they
    // are recorded into the pages.
    if (auto* view = QRPreview->findChild<QGraphicsView*>(); !view || !view->scene()) chartsOnPages_ = true;
    // AttachCharts runs first so the fitted page is shown with its charts; the maximum stays at
    // least 1 so an empty preview keeps a valid range.
    connect(QRPreview, &QPrintPreviewWidget::previewChanged, this, [this] {
        AttachCharts();
        if (firstPagePending_) ShowFirstPage();
        sePage->setMaximum(std::max(1, QRPreview->pageCount()));
        setWindowTitle(model_.title);
    });
    connect(sePage, &QSpinBox::valueChanged, this, [this](int v) { QRPreview->setCurrentPage(v); });
    connect(seZoom, &QSpinBox::valueChanged, this, [this](int v) {
        // Compares rounded percents so that writing back a fitted zoom does not refit it: a zoom
        // of 0.734 shows 73, and 73 is not turned into 0.73.
        if (int(std::lround(QRPreview->zoomFactor() * 100)) != v) QRPreview->setZoomFactor(v / 100.0);
    });
    connect(sbFirstPage, &QToolButton::clicked, this, [this] { ShowPage(1); });
    connect(sbPreviousPage, &QToolButton::clicked, this, [this] { ShowPage(std::max(1, sePage->value() - 1)); });
    // Clamped to the model's page count; with no pages ShowPage raises 0 back to 1.
    connect(sbNextPage, &QToolButton::clicked, this,
            [this] { ShowPage(std::min(model_.PageCount(), sePage->value() + 1)); });
    connect(sbLastPage, &QToolButton::clicked, this, [this] { ShowPage(model_.PageCount()); });
    connect(ZoomToFit, &QToolButton::clicked, this, [this] {
        QRPreview->fitInView();
        ShowZoom();
    });
    connect(ZoomTo100, &QToolButton::clicked, this, [this] {
        QRPreview->setZoomFactor(1.0);
        ShowZoom();
    });
    connect(ZoomToWidth, &QToolButton::clicked, this, [this] {
        QRPreview->fitToWidth();
        ShowZoom();
    });
    connect(PrintSetup, &QToolButton::clicked, this, [this] { RunPrintSetup(); });
    connect(Print, &QToolButton::clicked, this, [this] {
        // Disabled while PrintPages runs, so a second click cannot start another print meanwhile.
        Print->setEnabled(false);
        PrintPages();
        Print->setEnabled(true);
    });
    connect(BitBtnExit, &QPushButton::clicked, this, &QWidget::close);

    // Shown maximised; restored, it keeps a page's proportions but stays within the screen.
    QSize size(900, 1000);
    // 900 by 1000, cut down to the screen's available size where it is smaller.
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
    FinishCreate();
}

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::PaintRequested(QPrinter* printer) {
    // A range of 0, 0 is what PrintOnPrinter passes when no range is chosen; charts are drawn into
    // the pages only when no overlays carry them.
    Paint(model_, *printer, 0, 0, chartsOnPages_ ? PageCharts::Draw : PageCharts::Leave);
}

void TfrmPreview::AttachCharts() {
    // Looks for any item ChartOnTop picks on any page; with none, no scene lookup is needed.
    const bool anyChart = std::any_of(model_.pages.begin(), model_.pages.end(), [](const Page& page) {
        for (std::size_t k = 0; k < page.items.size(); ++k)
            if (ChartOnTop(page, k)) return true;
        return false;
    });
    if (chartsOnPages_ || !anyChart) return;
    auto* view = QRPreview->findChild<QGraphicsView*>();
    QGraphicsScene* scene = view ? view->scene() : nullptr;
    std::vector<QGraphicsItem*> pages;
    // Top-level scene items are taken as the pages.
    if (scene)
        for (QGraphicsItem* item : scene->items())
            if (!item->parentItem()) pages.push_back(item);
    // On a mismatch the flag switches and updatePreview repaints with PageCharts::Draw; the next
    // previewChanged then returns early above.
    if (int(pages.size()) != model_.PageCount()) {
        // Not the pages as the model has them: the charts are recorded into the pages after all.
        chartsOnPages_ = true;
        QRPreview->updatePreview();
        return;
    }
    // The view lays the pages out in reading order.
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    // Device pixels per report unit, the smaller of the two axes so the page fits both; e.g.
    // ratios 47.2 and 47.0 give 47.0.
    const double scale = std::min(printer_->width() / kPageWidth, printer_->height() / kPageHeight);
    const QPointF origin = printer_->pageLayout().paintRectPixels(printer_->resolution()).topLeft();
    for (int i = 0; i < model_.PageCount(); ++i) {
        const QList<QGraphicsItem*> present = pages[std::size_t(i)]->childItems();
        // previewChanged fires repeatedly, so a page that already holds an overlay is skipped
        // rather than given a second one.
        if (std::any_of(present.begin(), present.end(), [](const QGraphicsItem* c) { return c->type() == ChartOverlay::Type; }))
            continue;
        const Page& page = model_.pages[std::size_t(i)];
        for (std::size_t k = 0; k < page.items.size(); ++k)
            if (ChartOnTop(page, k)) new ChartOverlay(page.items[k], scale, origin, pages[std::size_t(i)]);
    }
}

void TfrmPreview::ShowFirstPage() {
    // Cleared first, so the previewChanged handler fits the first page only once per show.
    firstPagePending_ = false;
    sePage->setRange(1, std::max(1, QRPreview->pageCount()));
    sePage->setValue(1);
    QRPreview->fitInView();
    // Checking Fit unchecks the other zoom buttons through auto-exclusivity.
    ZoomToFit->setChecked(true);
    ShowZoom();
}

void TfrmPreview::ShowPage(int page) {
    // Only the lower bound is clamped here.
    if (page < 1) page = 1;
    sePage->setValue(page);
    QRPreview->setCurrentPage(page);
}

void TfrmPreview::ShowZoom() {
    // Blocked so the new value does not reach the seZoom handler and set the zoom to the rounded
    // percent.
    const QSignalBlocker block(seZoom);
    seZoom->setValue(int(std::lround(QRPreview->zoomFactor() * 100)));
}

bool TfrmPreview::PrintPages() {
    // False without permission or with no pages.
    if (!printAllowed_ || model_.PageCount() == 0) return false;
    // A printer with nowhere to go (no printer installed, no file chosen) asks first.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())
        return RunPrintSetup();
    printer_->setCopyCount(SpinEditCopies->value());
    return PrintOnPrinter(model_, *printer_);
}

bool TfrmPreview::RunPrintSetup() {
    if (!printAllowed_) return false;
    printer_->setCopyCount(SpinEditCopies->value());
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, std::max(1, model_.PageCount()));
    if (dialog.exec() != QDialog::Accepted) return false;
    // Carries the dialog's copy count back into the spin box, at least 1.
    SpinEditCopies->setValue(std::max(1, printer_->copyCount()));
    return PrintOnPrinter(model_, *printer_);
}

void TfrmPreview::showEvent(QShowEvent* e) {
    TSSForm::showEvent(e);
    // Each show re-arms the first-page fit.
    firstPagePending_ = true;
    if (!printAllowed_) {
        Print->setEnabled(false);
        Print->setVisible(false);
    }
    // Printer set-up, the copies label and the copies spin box follow Print's enabled and visible
    // state, so all four hide together when printing is not allowed.
    for (QWidget* w : std::initializer_list<QWidget*>{PrintSetup, lblCopies, SpinEditCopies}) {
        w->setEnabled(Print->isEnabled());
        w->setVisible(Print->isVisibleTo(this));
    }
    // The preview widget lays the pages out as it is first shown; painting a large chart again
    // only to fit the first page would double the wait.
    if (QRPreview->pageCount() > 0) {
        ShowFirstPage();
        setWindowTitle(model_.title);
    } else {
        QRPreview->updatePreview();
    }
}

void TfrmPreview::keyPressEvent(QKeyEvent* e) {
    // The page view is the preview widget's own scroll area.
    auto* view = QRPreview->findChild<QAbstractScrollArea*>();
    // Escape closes, PageUp and PageDown move the page view's vertical scroll bar, and other keys
    // go to the base form.
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageUp:
        if (view) view->verticalScrollBar()->setValue(0);
        return;
    case Qt::Key_PageDown:
        if (view) view->verticalScrollBar()->setValue(view->viewport()->height());
        return;
    default:
        TSSForm::keyPressEvent(e);
    }
}

// 0, 0 stands for all pages; a page range from the dialog replaces it. Returns WritePdf's result
// for a named PDF file, otherwise true after painting.
bool PrintOnPrinter(const PageModel& model, QPrinter& printer) {
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WritePdf(model, printer.outputFileName(), printer.docName(), from, to);
    Paint(model, printer, from, to);
    return true;
}

// The window deletes itself on close, so the returned pointer is valid only while it is open.
TfrmPreview* ShowPreview(std::unique_ptr<Report> report, QWidget* parent) {
    auto* w = new TfrmPreview(std::move(report), parent);
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    w->show();
    return w;
}

}  // namespace reports
