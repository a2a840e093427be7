// What the sequences show on the pages: which readouts, gauges and buttons each start routine
// prepares, decided here and shown by the pages through their views.
#include "app/runs/ModeSequences.h"

#include "foundations/MeasurementModes.h"

namespace modes {

namespace {

const TTagSet& positioningReadoutTags() {
    static const TTagSet tags = TagSet({MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek});
    return tags;
}

}  // namespace

void ButZerowanieWynikuClick(IModeHost& h) { RestartCounting(h); }

void ShowPositioningPanels(IModeHost& h) {
    const IModeHost::MenuTicks ticks = h.Ticks();
    h.Linear().ShowPositioningReadouts(ticks.TargetValue, ticks.DeviationTable);
    h.EnableMenuItemsByTag(positioningReadoutTags(), true);
}

void HidePositioningPanels(IModeHost& h) {
    h.Linear().HidePositioningReadouts();
    h.EnableMenuItemsByTag(positioningReadoutTags(), false);
}

void ShowAngularPanels(IModeHost& h) {
    h.Angular().ShowAngleReadouts(h.Ticks().TotalAngle);
    h.EnableMenuItemsByTag(TagSet({MenuTag::MenuItemKatCalkowity}), true);
}

void HideAngularPanels(IModeHost& h) {
    h.Angular().HideAngleReadouts();
    h.EnableMenuItemsByTag(TagSet({MenuTag::MenuItemKatCalkowity}), false);
}

void PrepareStartControls(IModeHost& h, StartRoutine r) {
    switch (r) {
    case StartRoutine::Linear:
        if (h.MeasurementModeField() == kModePositioning) {
            ShowPositioningPanels(h);
            h.Linear().HideStraightnessGauge();
        } else {
            h.Linear().ShowStraightnessReadouts();
        }
        h.Linear().ShowStartButton();
        h.Linear().EnableStart();
        h.EnableStartCommand();
        break;
    case StartRoutine::Velocity:
        h.Velocity().ShowStartControls();
        // The run's start button of the positioning page shows too (not enabled): it stays
        // shown for the next positioning run.
        h.Linear().ShowStartButton();
        h.EnableStartCommand();
        break;
    case StartRoutine::Display:
        h.Readout().ShowReadoutPage(0);
        break;
    case StartRoutine::Angular:
        ShowAngularPanels(h);
        h.Angular().ShowStartControls();
        h.EnableStartCommand();
        break;
    case StartRoutine::Fft:
        h.Vibration().ShowStartControls();
        break;
    case StartRoutine::None:
        break;
    }
}

void FinishLinearStartControls(IModeHost& h, uint8_t mode) {
    if (mode == kModePositioning) {
        h.Linear().ShowAcceptButton(h.Ticks().ManualAccept);
    } else if (mode == kModeStraightness || mode == kModeFlatness) {
        h.Linear().ShowAutomaticAcceptance(h.Ticks().AutomaticAccept);
    }
}

}  // namespace modes
