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
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_options.h"
#include "app/shell/Unit_glowny_typepages.h"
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
#include "instrument/ComDrv32.h"
#include "platform/widgets/Chart.h"

// What the configuration command needs of the window.
class TMainForm::Parts::OptionsDialogHostAdapter final : public OptionsDialogHost {
public:
    explicit OptionsDialogHostAdapter(TMainForm& f) : f_(f) {}
    TSettings& OptionsSettings() override { return f_.Settings(); }
    int OptionsMeasurementMode() const override { return f_.Document().MeasurementMode; }
    // After the dialog's OK: the port choice and sensor ticks shown.
    void ShowStoredChoices() override;
    void ApplyEnvironmentEntryUnits() override { f_.Environment().ShowEnvironmentEntries(); }
    void ApplyLengthUnit() override { f_.Options().ApplyLengthUnit(); }
    // The hand-entry fields in the new units, the page of the current measurement type brought
    // up to date.
    void RefreshPageAfterOptions() override;
    void RememberSerialLink() override {
        saved_ = {f_.Link().Port().ComPort(), f_.Link().Port().ComPortSpeed(), f_.Link().SerialLinkOpen()};
    }
    // The port component as the configuration's port search leaves it: the port found, or the
    // one before the search.
    void SettleSerialLink(bool keepFound) override;
    instrument::PortSearchThreads& PortSearch() override { return f_.Threads(); }

private:
    TMainForm& f_;
    // The port component as it was before the configuration's port search.
    struct SavedSerialLink {
        TComPortNumber port{};
        TComPortBaudRate speed{};
        bool open = false;
    };
    SavedSerialLink saved_;
};

void TMainForm::Parts::OptionsDialogHostAdapter::SettleSerialLink(bool keepFound) {
    if (keepFound) {
        // The port that answered, at the speed that worked, is the link from now on.
        if (!f_.Link().Port().Connected()) f_.Link().Port().Connect();
    } else {
        f_.Link().Port().Disconnect();
        f_.Link().Port().SetComPort(saved_.port);
        f_.Link().Port().SetComPortSpeed(saved_.speed);
        if (saved_.open) f_.Link().Port().Connect();
    }
    // The connect and disconnect buttons and the link text show what came of it.
    if (f_.Link().Port().Connected()) {
        f_.Service().ShowPortOpen(true);
        f_.Link().SetStatusText(QStringLiteral("Połączony"));
        f_.Link().Port().ToggleRTS(true);
    } else {
        f_.Link().DisconnectPort();
        if (saved_.open || keepFound) MessageDlg(Msg("stNieMoznaOtworzyc"), TMsgDlgType::mtError, mbOK);
    }
}

TMainForm::OptionsParts& TMainForm::Options() {
    if (!parts_->options) parts_->options = std::make_shared<OptionsParts>(*this);
    return *parts_->options;
}

void TMainForm::OptionsParts::Connect() {
    if (QAction* a = f_.Commands().Konfiguracja1)
        QObject::connect(a, &QAction::triggered, &f_, [this] { BitBtnKonfiguracjaClick(false); });
}

void TMainForm::OptionsParts::BitBtnKonfiguracjaClick(bool fromBitButton) {
    // The dialog starts from what the window shows: its port choice and sensor ticks. Boxes
    // switched off for want of calibration offer the stored choice instead.
    if (f_.Service().ChosenPort() >= 0) f_.Settings().ComPortIndex = f_.Service().ChosenPort();
    f_.Environment().TakeSensorChoices(f_.Settings());
    std::shared_ptr<Parts::OptionsDialogHostAdapter>& host = f_.parts_->optionsDialogHost;
    if (!host) host = std::make_shared<Parts::OptionsDialogHostAdapter>(f_);
    RunOptionsDialog(*host, fromBitButton, f_.Link().CardInterfaceChosen(), &f_);
}

void TMainForm::Parts::OptionsDialogHostAdapter::ShowStoredChoices() {
    // The open link keeps its port: the connect command applies the choice when it next opens.
    f_.Service().ShowPort(f_.Settings().ComPortIndex);
    // Without calibration the boxes stay off; the choice is kept for when the file is back.
    f_.Environment().ShowSensorChoices(f_.Settings());
}

void TMainForm::Parts::OptionsDialogHostAdapter::RefreshPageAfterOptions() {
    switch (f_.Document().MeasurementMode) {
    case kModePositioning:
        f_.Summary().ShowMeasurementParameters();
        // The two-axis review stays on screen, drawn with the new settings.
        if (f_.PositioningView->ShowsTwoAxisReview())
            f_.PositioningView->RedrawTwoAxisReview();
        else if (f_.Document().PositioningCycles.Count() == 0)
            f_.TypePages().ShowPositioningBackground();
        else if (f_.PositioningView->ShowsResults())
            f_.Summary().EvaluatePositioning(true);
        else
            f_.Points().ShowPositioningCycle(f_.PositioningControl().CurrentCycle());
        break;
    case kModeVelocity:
        f_.Velocity().UpdateVelocityUnitCaptions();
        f_.Points().PlotVelocity();
        break;
    case kModeStraightness: {
        // "3 D": the second chart takes half of the panel (the two share its layout equally).
        f_.PositioningView->ShowSecondAxisChart(f_.Settings().StraightnessMethod == 2);
        const bool tenNm = f_.Settings().StraightnessMethod == 1 || (f_.PositioningView->ResolutionSwitchShown() && f_.Document().Resolution10);
        f_.Link().SendHeadCommand(tenNm ? modes::kResolution10nm : modes::kResolution100nm);
        f_.Summary().ShowMeasurementParameters();
        if (f_.Document().StraightnessPoints.Count() > 0) f_.PlotStraightnessPoints();
        break;
    }
    case kModeFlatness:
        // A flatness line on screen is drawn again in the new length unit, as its axis title
        // already says; a chart emptied for the next line stays empty.
        if (f_.ShownPage() == MainPage::Pozycjonowanie && f_.PositioningView->ShowsStraightnessLine())
            f_.PlotStraightnessPoints();
        break;
    case kModeAngular: f_.Angular().ShowAngularParameters(); break;
    default: break;  // vibration and the live readout keep their pages
    }
}

void TMainForm::OptionsParts::ApplyLengthUnit() {
    const bool byPointNumber = f_.commands_.Numerpunktu1 && f_.commands_.Numerpunktu1->isChecked();
    const auto v = LengthUnitRules(f_.Settings().LengthUnit, f_.Document().MeasurementMode, byPointNumber,
                                   {f_.Settings().StartPoint, f_.Settings().StartPointPK, f_.Settings().StartPointDisp},
                                   f_.Document().DisplayLengthUnit, f_.Document().DisplayVelocityUnit);
    if (!v) return;
    f_.PositioningView->ShowStartPoint();
    f_.Angular().ShowStartPoint();
    f_.Readout().ShowStartPoint();
    f_.Document().DisplayLengthUnit = v->displayLengthUnit;
    f_.Document().DisplayVelocityUnit = v->displayVelocityUnit;
    f_.PositioningView->ShowXAxisTitle(v->axisTitle);
    ApplyDisplayUnit();
}

void TMainForm::OptionsParts::ApplyDisplayUnit() {
    const DisplayUnitView v =
        DisplayUnitRules(f_.Document().MeasurementMode, f_.Document().DisplayLengthUnit, f_.Document().DisplayVelocityUnit, f_.Document().DisplayPrecision);
    if (v.lengthLabel) f_.Readout().SetLengthUnitLabel(*v.lengthLabel);
    if (v.velocityLabel) f_.Readout().SetVelocityUnitLabel(*v.velocityLabel);
    if (v.decimals) f_.Readout().SetReadoutDecimals(*v.decimals);
}

// 10 nm <-> 100 nm: the head's resolution byte, the readout decimals of every unit and the
// filter's threshold follow; the count starts again at the new resolution.
void TMainForm::OptionsParts::BRozdzielClick() {
    f_.Document().Resolution10 = !f_.Document().Resolution10;
    f_.PositioningView->ShowResolution(f_.Document().Resolution10);
    const uint8_t byte = f_.Document().Resolution10 ? modes::kResolution10nm : modes::kResolution100nm;
    f_.Link().SendHeadCommand(byte);
    f_.Document().DisplayPrecision = modes::PrecisionTableFor(byte);
    f_.Document().FilterThreshold = f_.Document().Resolution10 ? 128 : 8;
    const uint8_t mode = f_.Document().MeasurementMode;
    if (mode == kModeDistanceReadout || mode == kModeVelocityReadout) {
        f_.ReadoutPage->ModeView().ShowReadoutView(
            modes::DisplayUnitView(mode, f_.Document().DisplayLengthUnit, f_.Document().DisplayVelocityUnit, f_.Document().DisplayPrecision));
    } else if (mode == kModeAngleReadout || mode == kModeWollastonReadout) {
        f_.ReadoutPage->SetReadoutDecimals(f_.Document().DisplayPrecision[9]);
    }
    modes::RestartCounting(f_.ModeHost());
}
