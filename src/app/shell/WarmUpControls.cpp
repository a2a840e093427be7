/*
 * Turns the signal monitor's requests into changes of a waiting page's warm-up widgets, and sorts
 * window pages into the kinds the monitor tells apart. Each view call reaches one widget held in
 * its copy of WarmUpControls; the show, text and enable calls do nothing for a widget the controls
 * do not hold.
 */
#include "app/shell/WarmUpControls.h"
#include "app/rules/MainMenuCommands.h"

#include "app/shell/ModeSequencesMainForm.h"

#include <QLabel>
#include <QProgressBar>

namespace {

void setShown(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}

}  // namespace

// The four measuring pages share the one Measurement kind; any other value, unknown numbers
// included, gives Other.
MonitoredPage MonitoredPageOf(int mainPage) {
    switch (mainPage) {
    case int(::MainPage::Wyswietlacz): return MonitoredPage::Readout;
    case int(::MainPage::Pozycjonowanie):
    case int(::MainPage::Predkosc):
    case int(::MainPage::PodzialyKatowe):
    case int(::MainPage::AnalizaFFT): return MonitoredPage::Measurement;
    case int(::MainPage::Serwis): return MonitoredPage::Service;
    default: return MonitoredPage::Other;
    }
}

void WarmUpControlsView::SetGaugeShown(bool on) { setShown(c_.gauge, on); }
void WarmUpControlsView::ShowGaugeLevel(int level) { ShowSignalGauge(c_.gauge, level); }
void WarmUpControlsView::SetPanelShown(bool on) { setShown(c_.hidden, on); }
void WarmUpControlsView::SetStartShown(bool on) { setShown(c_.startControl, on); }
void WarmUpControlsView::SetLabelShown(bool on) { setShown(c_.label, on); }

void WarmUpControlsView::SetLabelText(const QString& text) {
    if (c_.label) c_.label->setText(text);
}

void WarmUpControlsView::EnableZeroing() {
    if (c_.zeroButton) c_.zeroButton->setEnabled(true);
}
