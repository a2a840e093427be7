// The velocity page: its controls, its entry from the main menu, the run toggle and the way back.
#include "app/pages/VelocityPage.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/dialogs/SkalowanieOsi.h"
#include "app/pages/PageControls.h"
#include "app/pages/WarmUpControls.h"
#include "app/rules/UnitConversions.h"
#include "app/runs/ModeSequences.h"
#include "foundations/widgets/Display.h"
#include "foundations/FR_Utils.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "platform/widgets/Chart.h"

using namespace pagecontrols;

namespace {

// The page's command bytes as the path the link's steps send through.
class PageCommandPath final : public ICommandLink {
public:
    // Lets the head's DropQueuedCounts send bytes through the window's SendHeadCommand while it
    // uses the head port's send lock.
    explicit PageCommandPath(VelocityPageCalls& calls) : calls_(calls) {}
    void SendCommandByte(uint8_t b) override { calls_.SendHeadCommand(b); }
    // Returns the head port's own lock, so bytes sent here and other sends on that port share one
    // mutex.
    std::recursive_mutex& SendLock() override { return calls_.HeadPort().SendLock(); }

private:
    VelocityPageCalls& calls_;
};

const TTagSet& VelocityShown() {
    // Function-local static: built on the first call and shared by every later call.
    static const TTagSet s = TagSet({MenuTag::Pomiar1, MenuTag::Edycja1, MenuTag::Pomoc1, MenuTag::Plik1});
    return s;
}
const TTagSet& VelocityHidden() {
    // Commands of other measuring modes, hidden while this page is entered.
    static const TTagSet s = TagSet({MenuTag::ImportDanych, MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::Dlugoscpodstawki, MenuTag::NoCommand17, MenuTag::ReczneZaliczeniePunktu, MenuTag::PointSource, MenuTag::StopPoKazdymCyklu1, MenuTag::PomiarProstoliniowosc, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::KorekcjaWartosciZadanej, MenuTag::Widok3D1});
    return s;
}
// Commands that stay off while a velocity run lasts: save, save as, print, preview, export.
const TTagSet& VelocityRunLocked() {
    static const TTagSet s = TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1});
    return s;
}

void enableIf(QAction* a, bool on) {
    // A null action is skipped, so commands the window does not supply are ignored.
    if (a) a->setEnabled(on);
}

// The chart's zoom by a drag on or off, its zoom undone first when asked.
void AllowZoom(platform::TChart& chart, bool allow, bool undoZoom) {
    // The zoom is undone before zooming is switched off, so the full view is restored before it is
    // locked.
    if (undoZoom) chart.UndoZoom();
    chart.SetAllowZoom(allow);
}
}  // namespace

// With the window as QObject parent, the page is deleted with the window.
VelocityPage::VelocityPage(QWidget* window, VelocityPageCalls& calls)
    : QObject(window), window_(window), calls_(calls) {}

QWidget* VelocityPage::Build() {
    auto* page = named(new QWidget, "Predkosc");
    auto* lay = new QHBoxLayout(page);
    // The chart gets stretch 3 and the side box 1 (added at the end of Build).
    WykresPredkosci = chart(page, "WykresPredkosci");
    lay->addWidget(WykresPredkosci, 3);
    auto* side = new QVBoxLayout;
    Panel19 = panel(page, "Panel19");
    auto* p = new QGridLayout(Panel19);
    p->addWidget(label(Panel19, "LabPredkosc", QStringLiteral("Prędkość")), 0, 0, 1, 2);
    // Three decimals until UpdateVelocityUnitCaptions sets the chosen unit's precision.
    DisplayPredkosc = display(Panel19, "DisplayPredkosc", 3);
    LabVelUnit1 = label(Panel19, "LabVelUnit1", QStringLiteral(" mm/s"));
    p->addWidget(DisplayPredkosc, 1, 0);
    p->addWidget(LabVelUnit1, 1, 1);
    LabPredkoscSr = label(Panel19, "LabPredkoscSr", QStringLiteral("Prędkość średnia"));
    p->addWidget(LabPredkoscSr, 2, 0, 1, 2);
    DispPredkoscSr = display(Panel19, "DispPredkoscSr", 3);
    LabVelUnit2 = label(Panel19, "LabVelUnit2", QStringLiteral("  mm/s"));
    p->addWidget(DispPredkoscSr, 3, 0);
    p->addWidget(LabVelUnit2, 3, 1);
    side->addWidget(Panel19);
    Gauge4 = gauge(page, "Gauge4");
    side->addWidget(Gauge4);
    // Empty at first. It is the warm-up label in SignalWarmUpControls, and ShowStartControls hides
    // it.
    LabPoczPredkosc = label(page, "LabPoczPredkosc", QString());
    side->addWidget(LabPoczPredkosc);
    side->addStretch(1);
    ButtonStartV = button(page, "ButtonStartV", QStringLiteral("&Start"));
    side->addWidget(ButtonStartV);
    // backButton fills Button2, which Connect wires to Button2Click.
    side->addWidget(backButton(page, Button2, "Button2"));
    auto* sideBox = new QWidget(page);
    sideBox->setLayout(side);
    // The chart takes the room a small screen leaves; the side is at least 230 px wide, wider
    // when a readout's text needs it, and the readouts need no more than 300 px.
    side->addSpacerItem(new QSpacerItem(230, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    sideBox->setMaximumWidth(300);
    lay->addWidget(sideBox, 1);
    return page;
}

void VelocityPage::Connect() {
    connect(ButtonStartV, &QPushButton::clicked, this, &VelocityPage::ButtonStartVClick);
    connect(Button2, &QPushButton::clicked, this, &VelocityPage::Button2Click);
    // Every chart redraw reaches Series2AfterDrawValues, which re-shows the mean only when the
    // view or the data changed.
    connect(WykresPredkosci, &platform::TChart::afterDraw, this, &VelocityPage::Series2AfterDrawValues);
    connect(WykresPredkosci, &platform::TChart::axisClicked, this,
            [this](platform::TChartAxis* axis, Qt::MouseButton) { WykresPredkosciClickAxis(axis); });
}

void VelocityPage::Series2AfterDrawValues() {
    // During a run no mean is shown here; stopping the run shows it once.
    if (calls_.Session().VelocityRunning) return;
    const platform::TChartAxis& x = WykresPredkosci->BottomAxis();
    // The key is the visible time range plus the sample count. A zoom, a scroll or new samples
    // change it. For example, 0–10 s with 500 samples is shown once, and a redraw with the same
    // key returns at the comparison below.
    const MeanShownFor now{x.Minimum(), x.Maximum(), calls_.VelocitySampleCount()};
    if (now == meanShownFor_) return;
    // The key is stored before the mean is shown, so a redraw caused by the mean's own series
    // finds it already equal.
    meanShownFor_ = now;
    calls_.ShowMeanVelocity();
}

void VelocityPage::WykresPredkosciClickAxis(platform::TChartAxis* axis) {
    if (!axis) return;
    // The left axis is the velocity axis. Any other axis gets the time caption.
    if (axis == &WykresPredkosci->LeftAxis())
        EditAxisScale(*axis, TranslateString(QStringLiteral("stPredkosci"), QStringLiteral("Prędkości")), window_);
    else
        EditAxisScale(*axis, TranslateString(QStringLiteral("stCzasu"), QStringLiteral("Czasu")), window_);
}

void VelocityPage::BitBtnpredkoscClick() {
    calls_.SetMeasurementMode(kModeVelocity);
    // The readout's unit is reset to index 0. The captions below are then taken from the chart's
    // unit.
    calls_.SetDisplayVelocityUnit(0);
    UpdateVelocityUnitCaptions();
    calls_.ResetPositioningButtons();
    calls_.ClearVelocityRun();
    ButtonStartV->setVisible(true);
    // Visible but disabled until ShowStartControls reports the head is ready.
    ButtonStartV->setEnabled(false);
    calls_.ShowModeCaption();
    calls_.ShowMenuItemsByTag(VelocityShown(), true);
    calls_.ShowMenuItemsByTag(VelocityHidden(), false);
    calls_.ShowRecentFiles();
    // On a link error the gauge and readout panel are hidden and both the button and the menu's
    // Start are disabled. No reading starts, but the page is still shown.
    if (calls_.LinkState().InterfaceError) {
        Gauge4->setVisible(false);
        Panel19->setVisible(false);
        DisableVelocityStart();
    } else {
        calls_.StartVelocityReading();
    }
    calls_.ShowPage(MainPage::Predkosc);
}

void VelocityPage::ButtonStartVClick() {
    // Both branches reset the head flags and lock save, print and export. The stop branch unlocks
    // them again, so they stay off only while a run lasts.
    calls_.ResetHeadFlags();
    calls_.Saved().VelocityDataSaved = true;
    calls_.EnableMenuItemsByTag(VelocityRunLocked(), false);
    // Stop branch. VelocityDataSaved becomes false, so the finished run counts as unsaved until it
    // is saved.
    if (calls_.Session().VelocityRunning) {
        enableIf(calls_.Commands().Start1, true);
        enableIf(calls_.Commands().Stop1, false);
        enableIf(calls_.Commands().Konfiguracja1, true);
        calls_.Saved().VelocityDataSaved = false;
        calls_.Session().VelocityRunning = false;
        ButtonStartV->setText(QStringLiteral("&Start"));
        calls_.ShowReadoutRunPanel(false);
        calls_.EnableMenuItemsByTag(VelocityRunLocked(), true);
        // Zooming is allowed again without undoing the zoom, then the mean is shown for the whole
        // recorded run.
        AllowZoom(*WykresPredkosci, true, false);
        calls_.ShowMeanVelocity();
        return;
    }
    // Start branch: the menu's Start goes off, Stop on, Configuration off.
    enableIf(calls_.Commands().Start1, false);
    enableIf(calls_.Commands().Stop1, true);
    enableIf(calls_.Commands().Konfiguracja1, false);
    calls_.FillHeaderEnvironment();
    calls_.SetMeasurementMode(kModeVelocity);
    calls_.ShowReadoutRunPanel(true);
    ButtonStartV->setText(QStringLiteral("&Stop"));
    // The previous run's samples and series are emptied before the FIFO is restarted.
    calls_.ClearVelocityRun();
    // The whole run stays in view while it lasts.
    AllowZoom(*WykresPredkosci, false, true);
    // A local object, so this path serves only the call below.
    PageCommandPath path(calls_);
    // Queued counts are dropped, then the FIFO is started, and only after that is the run flagged
    // as running.
    calls_.HeadPort().Head()->DropQueuedCounts(path, calls_);
    calls_.SendHeadCommand(HeadCommand::StartFifo);
    calls_.Session().VelocityRunning = true;
}

void VelocityPage::Button2Click() {
    // Leaving is refused with a message while a run lasts; it must be stopped first.
    if (calls_.Session().VelocityRunning) {
        ShowMessage(Msg("stZakoncz"));
        return;
    }
    // If the save question is cancelled, the page stays.
    if (!calls_.SaveOrDiscardChanges()) return;
    calls_.ReturnToMainMenu();
}

void VelocityPage::DisableVelocityStart() {
    ButtonStartV->setEnabled(false);
    enableIf(calls_.Commands().Start1, false);
}

void VelocityPage::DisableStartButton() { ButtonStartV->setEnabled(false); }
void VelocityPage::ShowRunStopped() { ButtonStartV->setText(QStringLiteral("&Start")); }

void VelocityPage::UpdateVelocityUnitCaptions() {
    const uint8_t chartUnit = calls_.VelocityChartUnit();
    // An out-of-range chart unit falls back to index 0. For example, unit 7 with six names shows
    // names[0]. The same index chooses the decimals.
    const int unit = chartUnit < VelocityUnitNames.size() ? chartUnit : 0;
    const QString name = QString::fromUtf8(VelocityUnitNames[unit]);
    WykresPredkosci->LeftAxis().SetTitle(Msg("stPredkosc") + QStringLiteral(" [") + name + u']');
    LabVelUnit1->setText(u' ' + name);
    // The mean's unit is printed through MeanVelocityUnit with this two-space prefix.
    LabVelUnit2->setText(QStringLiteral("  ") + name);
    DisplayPredkosc->SetPrecision(VelocityDisplayDecimals(unit));
    DispPredkoscSr->SetPrecision(VelocityDisplayDecimals(unit));
}

void VelocityPage::TranslateCaptions() {
    WykresPredkosci->SetTitleText(Msg("stWykresPred"));
    WykresPredkosci->BottomAxis().SetTitle(Msg("stCzas") + QStringLiteral(" [s]"));
}

void VelocityPage::ShowVelocity(double value) { DisplayPredkosc->SetValue(value); }
void VelocityPage::ShowMeanVelocity(double value) { DispPredkoscSr->SetValue(value); }
QString VelocityPage::MeanVelocityCaption() const { return LabPredkoscSr->text(); }
double VelocityPage::MeanVelocity() const { return DispPredkoscSr->Value(); }
int VelocityPage::MeanVelocityPrecision() const { return DispPredkoscSr->Precision(); }
QString VelocityPage::MeanVelocityUnit() const { return LabVelUnit2->text(); }

// Gauge, panel, start button and warm-up label; the page has no control for the fifth member.
WarmUpControls VelocityPage::SignalWarmUpControls() const { return {Gauge4, Panel19, ButtonStartV, LabPoczPredkosc, nullptr}; }

void VelocityPage::ShowStartControls() {
    // Undoes the warm-up view: gauge, panel and start button shown, start enabled, warm-up label
    // hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{Gauge4, Panel19, ButtonStartV}) w->show();
    ButtonStartV->setEnabled(true);
    LabPoczPredkosc->hide();
}
