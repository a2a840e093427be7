// What the window asks of the positioning page: its state at the window's start, its captions
// in the language, the stored choices of the results and of automatic acceptance, a run loaded
// from a file or imported from text, the view menu's panels and the chart's commands.
#include <algorithm>
#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>

#include "app/dialogs/SkalowanieOsi.h"
#include "app/pages/ChartClipboard.h"
#include "app/pages/DeviationGrids.h"
#include "app/pages/PageControls.h"
#include "app/pages/PositioningPage.h"
#include "app/pages/PointStoreWidgets.h"
#include "foundations/FR_Utils.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/ProgramMessages.h"
#include "platform/widgets/Chart.h"

namespace {

// Index of the review page in NotebookButton. ShowLoadedRun and ShowImportedRun switch to it.
// PositioningPage_twoaxis.cpp defines its own constant of the same name and value 1, so a change
// here must be made there as well.
constexpr int kReviewButtonPage = 1;
// ShowsResults compares the current page of NotebookButton with this index.
constexpr int kResultsButtonPage = 2;

}  // namespace

// --- the window's start and the language ---

void PositioningPage::ClearValueLabels() {
    // Only the texts are emptied. Whether each caption shows or hides is left as it was.
    LabelLuzZwrotny->clear();
    LabBladProsY->clear();
}

// Splits the results list's width at 50 % and 24 %. The third column takes whatever is left, so
// the three always add up to the width. For w = 401: s0 = nearbyint(200.5) = 200 (ties go to even
// under the default rounding), s1 = nearbyint(96.24) = 96, and the third is 105.
void PositioningPage::SplitResultsColumns() {
    const int w = ListboxWyniki->width();
    const int s0 = int(std::nearbyint(w * 0.5));
    const int s1 = int(std::nearbyint(w * 0.24));
    ListboxWyniki->SetSectionWidth(0, s0);
    ListboxWyniki->SetSectionWidth(1, s1);
    ListboxWyniki->SetSectionWidth(2, std::max(0, w - s0 - s1));
}

void PositioningPage::UseSmallStatusFont() { StatusBar1->UseSmallFont(); }

// The grid gets the point caption, then "Xa" and "Xr". The point-numbering command goes along, and
// SetDeviationGridHeadings decides what it changes.
void PositioningPage::ShowGridHeadings(const QString& pointCaption) {
    SetDeviationGridHeadings(GridOdchylka, {pointCaption, "Xa", "Xr"}, calls_.Commands().Numerpunktu1);
}

// True as soon as any item sits in the grid's first cell. This presence is the only test of
// whether headings have been written.
bool PositioningPage::GridHeadingsShown() const { return GridOdchylka->item(0, 0) != nullptr; }

// Sets the three section captions of the results list from the language, then refreshes the
// resolution button's caption with the same flag.
void PositioningPage::TranslateCaptions(bool resolution10) {
    ListboxWyniki->SetSectionText(0, Msg("stParametr"));
    ListboxWyniki->SetSectionText(1, TranslateString(QStringLiteral("stWarDop"), QStringLiteral("War. dop.")));
    ListboxWyniki->SetSectionText(2, Msg("stWartosc"));
    ShowResolution(resolution10);
}

void PositioningPage::ShowResolution(bool tenNm) {
    BRozdziel->setText(Msg("stRozdzielczosc") + (tenNm ? QStringLiteral(" 10 nm") : QStringLiteral(" 100 nm")));
}

// --- the stored choices ---

void PositioningPage::ShowMachines(const QStringList& names, int current) {
    // The list is rebuilt from scratch. An index of -1 leaves no machine selected.
    CBMaszyna->clear();
    CBMaszyna->addItems(names);
    CBMaszyna->setCurrentIndex(current);
}

// setEditText changes only the edit line, and only when the combo box is editable. The list of
// machines stays as it is.
void PositioningPage::ShowResultsChoice(int standard, const QString& machine) {
    ComboBoxNorma->setCurrentIndex(standard);
    CBMaszyna->setEditText(machine);
}

QString PositioningPage::ChosenMachine() const { return CBMaszyna->currentText(); }

// The value goes straight into the scroll bar and comes back unchanged from WaitingTime. The bar's
// range bounds it, not this code.
void PositioningPage::SetWaitingTime(int tenths) { ScrollBar16->setValue(tenths); }
int PositioningPage::WaitingTime() const { return ScrollBar16->value(); }

// --- a run loaded or imported ---

void PositioningPage::SetDeleteCycleEnabled(bool on) { ButtonPozUsun->setEnabled(on); }

// An empty optional hides the caption and clears it. An optional holding an empty string shows an
// empty caption.
void PositioningPage::ShowCycleBacklash(const std::optional<QString>& caption) {
    LabelLuzZwrotny->setText(caption.value_or(QString()));
    LabelLuzZwrotny->setVisible(caption.has_value());
}

// Order for a run loaded from a file: legend off, results panel hidden, axes automatic, cycle
// deletion allowed, then the review buttons.
void PositioningPage::ShowLoadedRun() {
    SetChartLegendVisible(wykres, false);
    PanelWyniki->hide();
    SetChartAxesAutomatic();
    ButtonPozUsun->setEnabled(true);
    NotebookButton->setCurrentIndex(kReviewButtonPage);
}

// Unlike ShowLoadedRun, this leaves the cycle-deletion button and the chart axes alone. It hides
// the straightness gauge and panel.
void PositioningPage::ShowImportedRun(const std::optional<QString>& backlash) {
    ShowCycleBacklash(backlash);
    GaugeProsto->hide();
    PanelWarProsto->hide();
    NotebookButton->setCurrentIndex(kReviewButtonPage);
}

// --- the view menu and the chart's commands ---

void PositioningPage::ShowTargetPanel(bool on) { PanelWarZadana->setVisible(on); }
void PositioningPage::ShowDeviationGrid(bool on) { GridOdchylka->setVisible(on); }

// widthSeen is passed on by reference. The caller's variable must live as long as the installed
// drawing uses it.
void PositioningPage::InstallGridDrawing(int32_t& widthSeen, const QLabel* fontSource) {
    InstallDeviationGridDrawing(GridOdchylka, widthSeen, fontSource);
}

bool PositioningPage::ShowsResults() const { return NotebookButton->currentIndex() == kResultsButtonPage; }
bool PositioningPage::StartEnabled() const { return ButtonPozStart->isEnabled(); }

void PositioningPage::CopyChart() { CopyChartToClipboard(*wykres); }
void PositioningPage::EditValueAxisScale() { EditAxisScale(wykres->LeftAxis(), QStringLiteral("y"), wykres->window()); }
// Both charts get the title. Unlike SetChartTitle, neither chart pointer is checked for null.
void PositioningPage::ShowXAxisTitle(const QString& title) {
    for (platform::TChart* chart : {wykres, WykresOsY}) chart->BottomAxis().SetTitle(title);
}

// A missing "DoPrzodu" series or an empty one both count as no straightness line.
bool PositioningPage::ShowsStraightnessLine() const {
    const platform::TChartSeries* line = wykres->SeriesByName(QStringLiteral("DoPrzodu"));
    return line && line->Count() > 0;
}

// These three setters tolerate a page whose widgets have not been built yet.
void PositioningPage::ShowRunningButtons() {
    if (NotebookButton) NotebookButton->setCurrentIndex(0);
}

void PositioningPage::SetBackCaption(const QString& text) {
    if (ButtonPozMainMenu) ButtonPozMainMenu->setText(text);
}

void PositioningPage::SetChartTitle(const QString& title) {
    if (wykres) wykres->SetTitleText(title);
}
