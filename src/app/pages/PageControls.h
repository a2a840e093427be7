/*
 * Inline builders that the page classes' Build methods use to make Qt controls. Each builder
 * creates the control under the given parent, so Qt deletes it with that parent, and sets its
 * objectName from the name through named. Each then applies the look that kind of control has on
 * every page. Names are read as Latin-1, so they are expected to be plain ASCII component names.
 * PanelStatusBar keeps its panel labels in creation order, so Panel(i) is the i-th label added.
 */
#pragma once
// Small builders the page classes share: every control gets its component name as objectName.
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "foundations/widgets/Display.h"
#include "platform/widgets/Chart.h"

namespace pagecontrols {

// Only a least size is set (200 x 140), so layouts can grow the chart but not squeeze it below
// that.
inline platform::TChart* chart(QWidget* parent, const char* name) {
    auto* c = new platform::TChart(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumSize(200, 140);
    return c;
}

// Returns the same pointer with its own type W, so a fresh widget can be named and used in one
// expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

inline QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    return named(new QLabel(caption, parent), name);
}

// Range 0..255 with no text, starting empty; callers set the value directly in that range.
inline QProgressBar* gauge(QWidget* parent, const char* name) {
    auto* g = named(new QProgressBar(parent), name);
    g->setRange(0, 255);
    g->setValue(0);
    g->setTextVisible(false);
    g->setToolTip(QStringLiteral("Poziom sygnału"));
    return g;
}

inline QFrame* panel(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The precision goes straight to TDisplay. The least height is the bold font's line height plus 12
// px, so the digits are never clipped; with the default 22 pt, a 34 px line gives 46 px.
inline TDisplay* display(QWidget* parent, const char* name, int precision, int pointSize = 22) {
    auto* d = named(new TDisplay(parent), name);
    d->SetPrecision(precision);
    QFont f = d->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    d->setFont(f);
    d->setMinimumHeight(QFontMetrics(f).height() + 12);
    return d;
}

inline QTableWidget* deviationGrid(QWidget* parent, const char* name) {
    // Row 0 holds the headings, row r + 1 point r, as the point store expects.
    auto* g = named(new QTableWidget(1, 3, parent), name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setMinimumWidth(220);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// A status bar of fixed panels, each a label named after the bar ("<bar>Panel<i>").
class PanelStatusBar : public QStatusBar {
public:
    // Each label is added with stretch 1, so the panels share the bar's width equally. A count of
    // zero or less gives a bar with no panels.
    PanelStatusBar(QWidget* parent, const char* name, int panels) : QStatusBar(parent) {
        setObjectName(QString::fromLatin1(name));
        setSizeGripEnabled(false);
        for (int i = 0; i < panels; ++i) {
            auto* l = new QLabel(this);
            l->setObjectName(QString::fromLatin1(name) + QStringLiteral("Panel") + QString::number(i));
            l->setFrameShape(QFrame::StyledPanel);
            addWidget(l, 1);
            panels_.push_back(l);
        }
    }
    // Panel i; null past the last.
    QLabel* Panel(int i) const { return i >= 0 && i < int(panels_.size()) ? panels_[size_t(i)] : nullptr; }
    // The bar and its panels in 8 pt, the bar as high as that font needs (at least 19 px).
    void UseSmallFont() {
        // findChildren takes every QLabel under the bar, not just the panels. The height example:
        // a 13 px font line gives max(19, 19) = 19 px, and a 16 px line gives 22 px.
        QFont f = font();
        f.setPointSize(8);
        setFont(f);
        for (QLabel* l : findChildren<QLabel*>()) l->setFont(f);
        setFixedHeight(std::max(19, QFontMetrics(f).height() + 6));
    }

private:
    // The panels in creation order; index i is the label named "<bar>Panel<i>".
    std::vector<QLabel*> panels_;
};

inline PanelStatusBar* panelStatusBar(QWidget* parent, const char* name, int panels) {
    return new PanelStatusBar(parent, name, panels);
}

// The new button is written into b for the caller's handler wiring and also returned as a QWidget
// for placing in a layout. The caption gives Alt+G.
inline QWidget* backButton(QWidget* parent, QPushButton*& b, const char* name) {
    b = button(parent, name, QStringLiteral("&Główne Menu"));
    return b;
}

}  // namespace pagecontrols
