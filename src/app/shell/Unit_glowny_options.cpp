// The configuration command ("Ko&nfiguracja" on the main menu page, "Edycja > Konfiguracja"),
// what follows the length and readout units, the two service threshold captions and the serial
// speed choice.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>

#include "app/pages/AngularPageRequests.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/runs/PositioningRun.h"
#include "app/rules/UnitConversions.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/dialogs/opcje.h"
#include "evaluation/PointStore.h"
#include "foundations/FR_Utils.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "instrument/ComDrv32.h"
#include "platform/widgets/Chart.h"

// What the configuration command needs of the window.
class TMainForm::OptionsDialogHostAdapter final : public OptionsDialogHost {
public:
    explicit OptionsDialogHostAdapter(TMainForm& f) : f_(f) {}
    TSettings& OptionsSettings() override { return f_; }
    int OptionsMeasurementMode() const override { return f_.MeasurementMode; }
    void ShowStoredChoices() override { f_.ShowOptionChoices(); }
    void ApplyEnvironmentEntryUnits() override { f_.Environment().ShowEnvironmentEntries(); }
    void ApplyLengthUnit() override { f_.ApplyLengthUnit(); }
    void RefreshPageAfterOptions() override { f_.RefreshPageAfterOptions(); }
    void RememberSerialLink() override {
        saved_ = {f_.Link().Port().ComPort(), f_.Link().Port().ComPortSpeed(), f_.Link().SerialLinkOpen()};
    }
    void SettleSerialLink(bool keepFound) override { f_.SettleSerialLink(saved_, keepFound); }
    instrument::PortSearchThreads& PortSearch() override { return f_.Threads(); }

private:
    TMainForm& f_;
    SavedSerialLink saved_;
};

void TMainForm::SettleSerialLink(const SavedSerialLink& saved, bool keepFound) {
    if (keepFound) {
        // The port that answered, at the speed that worked, is the link from now on.
        if (!Link().Port().Connected()) Link().Port().Connect();
    } else {
        Link().Port().Disconnect();
        Link().Port().SetComPort(saved.port);
        Link().Port().SetComPortSpeed(saved.speed);
        if (saved.open) Link().Port().Connect();
    }
    // The connect and disconnect buttons and the link text show what came of it.
    if (Link().Port().Connected()) {
        Service().ShowPortOpen(true);
        Link().SetStatusText(QStringLiteral("Połączony"));
        Link().Port().ToggleRTS(true);
    } else {
        Link().DisconnectPort();
        if (saved.open || keepFound) MessageDlg(Msg("stNieMoznaOtworzyc"), TMsgDlgType::mtError, mbOK);
    }
}

void TMainForm::ConnectOptions() {
    if (QAction* a = Commands().Konfiguracja1)
        connect(a, &QAction::triggered, this, [this] { BitBtnKonfiguracjaClick(false); });
}

void TMainForm::BitBtnKonfiguracjaClick(bool fromBitButton) {
    // The dialog starts from what the window shows: its port choice and sensor ticks. Boxes
    // switched off for want of calibration offer the stored choice instead.
    if (Service().ChosenPort() >= 0) ComPortIndex = Service().ChosenPort();
    Environment().TakeSensorChoices(*this);
    if (!optionsDialogHost_) optionsDialogHost_ = std::make_shared<OptionsDialogHostAdapter>(*this);
    RunOptionsDialog(*optionsDialogHost_, fromBitButton, this);
}

void TMainForm::ShowOptionChoices() {
    // The open link keeps its port: the connect command applies the choice when it next opens.
    Service().ShowPort(ComPortIndex);
    // Without calibration the boxes stay off; the choice is kept for when the file is back.
    Environment().ShowSensorChoices(*this);
}

void TMainForm::RefreshPageAfterOptions() {
    switch (MeasurementMode) {
    case kModePositioning:
        ShowMeasurementParameters();
        if (PositioningCycles->Count() == 0)
            ShowPositioningBackground();
        else if (PositioningView->ShowsResults())
            EvaluatePositioning(true);
        else
            Points().ShowPositioningCycle(PositioningControl().CurrentCycle());
        break;
    case kModeVelocity:
        Velocity().UpdateVelocityUnitCaptions();
        Points().PlotVelocity();
        break;
    case kModeStraightness: {
        // "3 D": the second chart takes half of the panel (the two share its layout equally).
        PositioningView->ShowSecondAxisChart(StraightnessMethod == 2);
        const bool tenNm = StraightnessMethod == 1 || (PositioningView->ResolutionSwitchShown() && Resolution10);
        Link().SendHeadCommand(tenNm ? modes::kResolution10nm : modes::kResolution100nm);
        ShowMeasurementParameters();
        if (StraightnessPoints->Count() > 0) PlotStraightnessPoints();
        break;
    }
    case kModeAngular: Angular().ShowAngularParameters(); break;
    default: break;  // flatness, vibration and the live readout keep their pages
    }
}

void TMainForm::ApplyLengthUnit() {
    const auto v = LengthUnitRules(LengthUnit, MeasurementMode, {StartPoint, StartPointPK, StartPointDisp},
                                   DisplayLengthUnit, DisplayVelocityUnit);
    if (!v) return;
    PositioningView->ShowStartPoint();
    Angular().ShowStartPoint();
    Readout().ShowStartPoint();
    DisplayLengthUnit = v->displayLengthUnit;
    DisplayVelocityUnit = v->displayVelocityUnit;
    PositioningView->ShowXAxisTitle(v->axisTitle);
    ApplyDisplayUnit();
}

void TMainForm::ApplyDisplayUnit() {
    const DisplayUnitView v = DisplayUnitRules(MeasurementMode, DisplayLengthUnit, DisplayVelocityUnit, DisplayPrecision);
    if (v.lengthLabel) Readout().SetLengthUnitLabel(*v.lengthLabel);
    if (v.velocityLabel) Readout().SetVelocityUnitLabel(*v.velocityLabel);
    if (v.decimals) Readout().SetReadoutDecimals(*v.decimals);
}
