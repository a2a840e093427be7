/*
 * Draws the deviation tables. Row 0 of each table holds the headings; they are copied into the
 * horizontal header and the row is hidden, and this is redone whenever the model reports a change
 * starting at row 0 or an inserted row. A delegate paints every cell in its column's colour.
 * Column widths follow the viewport width through two paths that share the caller's `widthSeen`: a
 * viewport resize sets them at once, and a paint that finds a different width schedules them for
 * the event loop. SetDeviationGridHeadings fills row 0, which the installed connections then
 * mirror into the header.
 */
#include "app/pages/DeviationGrids.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

QColor DeviationCellColour(int column) {
    switch (column) {
    case 1: return QColor(0, 0, 255);  // 0xFF0000 as a Windows BGR value
    case 2: return QColor(255, 0, 0);
    default: return QColor(Qt::black);
    }
}

std::array<int, 3> DeviationColumnWidths(int clientWidth, int gridLineWidth) {
    const int third = clientWidth / 3;
    return {third, third, clientWidth - 2 * third - 3 * gridLineWidth};
}

namespace {

class GridOdchylkaDelegate final : public QStyledItemDelegate {
public:
    // `widthSeen` is a reference to the caller's integer, which must outlive the table, because
    // the delegate writes to it at every width change.
    GridOdchylkaDelegate(QTableWidget* grid, int32_t& widthSeen, const QLabel* fontSource)
        : QStyledItemDelegate(grid), grid_(grid), widthSeen_(widthSeen), fontSource_(fontSource) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        // Row 0 is the headings row; it is drawn bold on silver, and every other row on white.
        const bool heading = index.row() == 0;
        QFont font = fontSource_ ? fontSource_->font() : option.font;
        font.setBold(heading);
        p->save();
        p->fillRect(r, heading ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        p->setFont(font);
        p->setPen(DeviationCellColour(index.column()));
        QString text = index.data(Qt::DisplayRole).toString();
        if (!heading && text.isEmpty()) text = QStringLiteral(" ");
        p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(Qt::DotLine);
            p->setPen(pen);
            // The focus frame is shrunk by one pixel on the right and bottom, so that its lines
            // stay inside the cell's rectangle.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
        fitColumns();
    }

private:
    // Widths follow the client width at the next drawing after it changed (not from inside this
    // paint: the new widths repaint the table once more).
    void fitColumns() const {
        if (!grid_) return;
        const int client = grid_->viewport()->width();
        if (client == widthSeen_) return;
        // The width is recorded before the widths are applied, so any further paints in the same
        // pass find no change and do not schedule another resize.
        widthSeen_ = client;
        const std::array<int, 3> w = DeviationColumnWidths(client, grid_->showGrid() ? 1 : 0);
        QPointer<QTableWidget> grid = grid_;
        // The timer uses the grid as its context and also checks the guarded pointer, so nothing
        // runs if the table has been destroyed in the meantime.
        QTimer::singleShot(0, grid, [grid, w] {
            if (!grid) return;
            for (int c = 0; c < 3 && c < grid->columnCount(); ++c) grid->setColumnWidth(c, std::max(0, w[size_t(c)]));
        });
    }

    QPointer<QTableWidget> grid_;
    int32_t& widthSeen_;
    QPointer<const QLabel> fontSource_;
};

// The widths also follow a resize with no row to draw (the headings sit in the table's own
// heading, which the delegate does not paint).
class ViewportWidthWatch final : public QObject {
public:
    ViewportWidthWatch(QTableWidget* grid, int32_t& widthSeen) : QObject(grid), grid_(grid), widthSeen_(widthSeen) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only resizes of the watched viewport count; a resize there sets the widths at once and
        // records the width, so the delegate's next paint finds no change.
        if (e->type() == QEvent::Resize && grid_ && watched == grid_->viewport()) {
            const int client = grid_->viewport()->width();
            widthSeen_ = client;
            const std::array<int, 3> w = DeviationColumnWidths(client, grid_->showGrid() ? 1 : 0);
            for (int c = 0; c < 3 && c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, std::max(0, w[size_t(c)]));
        }
        // The event is passed on to the base filter and not consumed, so the viewport still
        // handles its own resize.
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QTableWidget> grid_;
    int32_t& widthSeen_;
};

}  // namespace

namespace {

// Row 0 holds the headings, as the point store and the menu commands expect; the table shows
// them in its own heading, which stays in place while the rows scroll.
void showHeadingsAbove(QTableWidget* grid, const QLabel* fontSource) {
    // Each call builds new header items from the current row-0 texts; a column with no item in row
    // 0 gets an empty heading.
    if (grid->rowCount() > 0) grid->setRowHidden(0, true);
    QFont font = fontSource ? fontSource->font() : grid->font();
    font.setBold(true);
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* cell = grid->item(0, c);
        auto* head = new QTableWidgetItem(cell ? cell->text() : QString());
        head->setFont(font);
        head->setForeground(DeviationCellColour(c));
        head->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(c, head);
    }
}

}  // namespace

// Returns without doing anything for a null table.
void InstallDeviationGridDrawing(QTableWidget* grid, int32_t& widthSeen, const QLabel* fontSource) {
    if (!grid) return;
    QHeaderView* header = grid->horizontalHeader();
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #C0C0C0; border: 0px; "
                                         "border-right: 1px solid #A0A0A0; border-bottom: 1px solid #A0A0A0; }"));
    header->setSectionsClickable(false);
    header->show();
    QPointer<const QLabel> source = fontSource;
    auto sync = [grid, source] { showHeadingsAbove(grid, source); };
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, grid,
                     [grid, sync](const QModelIndex& from, const QModelIndex&) {
                         // Only a change range that starts at row 0 can alter the headings, so
                         // only those changes copy them into the header again.
                         if (from.row() == 0) sync();
                     });
    QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, grid, sync);
    sync();
    // Fixed sections, no stretch and no horizontal scroll bar leave the widths set by the delegate
    // and the resize watch as the only ones in force.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setItemDelegate(new GridOdchylkaDelegate(grid, widthSeen, fontSource));
    // Both the delegate and the filter are parented to the table, so they go when the table is
    // destroyed.
    grid->viewport()->installEventFilter(new ViewportWidthWatch(grid, widthSeen));
}

void SetDeviationGridHeadings(QTableWidget* g, const QStringList& titles, QAction* axisCommand) {
    // The headings row is made if the table has no rows yet; titles beyond the table's column
    // count are ignored.
    if (g->rowCount() < 1) g->setRowCount(1);
    for (int c = 0; c < titles.size() && c < g->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(titles[c]);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        // Enabled is the only flag, so heading cells cannot be selected or edited.
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        g->setItem(0, c, item);
    }
    // The command is kept on column 1's heading item as a QObject pointer under Qt::UserRole. This
    // happens only if that item exists, which needs at least two columns and either a second title
    // or an item already there.
    if (QTableWidgetItem* item = g->item(0, 1))
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(axisCommand)));
}
