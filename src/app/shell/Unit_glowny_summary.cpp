// Parameter summary of the main window: the parameters of the next run on the positioning page's
// status bar, the flatness line commands, and the start points of the angular and live readout
// pages.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

#include "app/rules/ParameterSummary.h"
#include "app/pages/PositioningPage.h"
#include "app/pages/StartPointRow.h"
#include "app/dialogs/UProstopa.h"
#include "app/pages/LiveReadoutPage.h"
#include "app/pages/AngularPage.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/PointStore.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "foundations/MeasurementModes.h"

namespace {

// Runs the start point handlers on focus and on being shown.
class StartPointWatch : public QObject {
public:
    StartPointWatch(TMainForm& f, TRealSpinEdit* edit) : QObject(edit), f_(f), edit_(edit) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == edit_) {
            switch (e->type()) {
            case QEvent::FocusIn: f_.PunktStartowyEnter(edit_); break;
            case QEvent::FocusOut: f_.PunktStartowyExit(edit_); break;
            // A page that comes up shows the start point as it is stored now.
            case QEvent::Show:
                if (!edit_->hasFocus()) f_.ShowStartPoint(edit_);
                break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TMainForm& f_;
    TRealSpinEdit* edit_;
};

// The earlier cycles' series of wykres, forward and backward, on or off.
void showEarlierCycles(TMainForm& f, bool on) {
    const evaluation::PointStorePlots& plots = f.Points().Plots();
    for (evaluation::IPlotSeries* s : {plots.PoprzednieWPrzod, plots.PoprzednieWTyl})
        if (s) s->SetActive(on);
}

}  // namespace

void TMainForm::RefreshParameterSummary() {
    // The angular page has its own summary, on StatusBar2.
    if (MeasurementMode == kModeAngular) {
        Angular().ShowAngularParameters();
        return;
    }
    ShowMeasurementParameters();
    // The earlier cycles follow "Wszyskie cykle" from the page's first drawing on.
    if (MeasurementMode == kModePositioning) {
        showEarlierCycles(*this, commands_.WszyskieCykle1->isChecked());
    }
}

void TMainForm::ConnectParameterSummary() {
    // The positioning page's zero line and start point.
    PositioningView->ConnectSummary();

    if (QAction* a = Commands().WszyskieCykle1) {
        // The command decides its tick itself: the automatic toggle is undone first.
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            WszyskieCykle1Click();
        });
    }
    if (QAction* a = Commands().Prostopadlosc)
        connect(a, &QAction::triggered, this, &TMainForm::ProstopadloscClick);

    // The angular and live readout start points, each in a row "Punkt startowy:" [value] [unit].
    auto startRow = [this](const char* name, const char* unitName, const QString& unitText, QLabel*& unit,
                           QWidget* before) {
        const StartPointRow row = BuildStartPointRow(QString::fromLatin1(name), QString::fromLatin1(unitName),
                                                     unitText, summary::StartPointDecimals(LengthUnit), before);
        unit = row.unit;
        TRealSpinEdit* edit = row.edit;
        edit->installEventFilter(new StartPointWatch(*this, edit));
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { PunktStartowyChange(edit); });
        return edit;
    };
    PunktStartowyPK = startRow("PunktStartowyPK", "Label88", QStringLiteral("[deg]"), Label88, Angular().StartPointAnchor());
    PunktStartowyWysw = startRow("PunktStartowyWysw", "Label89", StartPointUnitCaption(LengthUnit), Label89,
                                 Readout().StartPointAnchor());
}

summary::SummaryInput TMainForm::ParameterSummaryInput() const {
    summary::SummaryInput in;
    in.measurementMode = MeasurementMode;
    auto command = [this](QAction* MainMenuCommands::*command, bool& checked, QString& caption) {
        const QAction* a = commands_.*command;
        checked = a->isChecked();
        caption = a->text();
    };
    command(&MainMenuCommands::ReczneZaliczeniePunktu, in.handAccept, in.handAcceptCaption);
    command(&MainMenuCommands::PunktyZListy, in.pointsFromList, in.pointsFromListCaption);
    command(&MainMenuCommands::StopPoKazdymCyklu1, in.stopAfterCycle, in.stopAfterCycleCaption);
    if (TargetPoints && TargetPoints->Count() > 0) in.lastTarget = (*TargetPoints)[TargetPoints->Count() - 1].Dystans;
    in.positioningMethod = PositioningMethod;
    in.cycleCount = CycleCount;
    in.uniDirectional = UniDirectional;
    in.straightnessMethod = StraightnessMethod;
    in.baseLength = BaseLength;
    in.straightnessPointCount = StraightnessPointCount;
    in.statisticsMethod = StatisticsMethod;
    in.statisticsMethodNames = StatisticsMethodNames;
    in.decimalSeparator = foundations::systemDecimalSeparator();
    return in;
}

void TMainForm::ShowMeasurementParameters() { PositioningView->ShowParameterSummary(); }

void TMainForm::WszyskieCykle1Click() {
    QAction* a = Commands().WszyskieCykle1;
    if (!a) return;
    a->setChecked(!a->isChecked());
    AllCycles = a->isChecked();
    showEarlierCycles(*this, AllCycles);
}

void TMainForm::PunktStartowyEnter(TRealSpinEdit* edit) {
    // After the click that gave the focus has placed the cursor.
    if (edit) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

void TMainForm::PunktStartowyExit(TRealSpinEdit* edit) {
    if (edit) edit->SetValue(edit->Value());
}

void TMainForm::PunktStartowyChange(TRealSpinEdit* edit) {
    if (!edit) return;
    double* stored = edit == PunktStartowyPK ? &StartPointPK : edit == PunktStartowyWysw ? &StartPointDisp : nullptr;
    if (!stored) return;
    // The angular start point is an angle: degrees in every length unit.
    const int unit = edit == PunktStartowyPK ? 0 : LengthUnit;
    *stored = summary::StartPointFromEdit(*stored, edit->text(), edit->Precision(), unit,
                                          foundations::systemDecimalSeparator());
}

void TMainForm::ShowStartPoint(TRealSpinEdit* edit) {
    const double stored = edit == PunktStartowyPK ? StartPointPK : edit == PunktStartowyWysw ? StartPointDisp
                                                                                             : std::nan("");
    if (!edit || !std::isfinite(stored)) return;
    const QSignalBlocker quiet(edit);
    const bool angle = edit == PunktStartowyPK;  // degrees in every length unit
    const int lengthUnit = angle ? 0 : LengthUnit;
    edit->SetPrecision(summary::StartPointDecimals(lengthUnit));
    edit->SetValue(summary::StartPointShown(stored, lengthUnit));
    QLabel* unit = angle ? Label88 : Label89;
    if (unit) unit->setText(angle ? QStringLiteral("[deg]") : StartPointUnitCaption(LengthUnit));
}

void TMainForm::ProstopadloscClick() { ShowPerpendicularityForm(StraightnessDir, ModeFilters[kModeStraightness], this); }
