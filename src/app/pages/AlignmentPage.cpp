// The alignment page: its chart.
#include "app/pages/AlignmentPage.h"

#include <QVBoxLayout>
#include <QWidget>

#include "app/pages/PageControls.h"

using namespace pagecontrols;

// The page is parented to the owner given, which frees it.
AlignmentPage::AlignmentPage(QObject* owner) : QObject(owner) {}

// Builds the page as a widget with the chart WykresJustowanie alone in a vertical layout; stretch
// 1 gives the chart all the page's height.
QWidget* AlignmentPage::Build() {
    auto* page = named(new QWidget, "Justowanie");
    auto* lay = new QVBoxLayout(page);
    WykresJustowanie = chart(page, "WykresJustowanie");
    lay->addWidget(WykresJustowanie, 1);
    return page;
}
