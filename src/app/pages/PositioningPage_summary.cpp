// The positioning page's parameter summary on its status bar, the zero line of its chart, its
// start point edit and the digit switch of its readouts.
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

#include "app/pages/PageControls.h"
#include "app/pages/PositioningPage.h"
#include "app/pages/StartPointRow.h"
#include "app/rules/ParameterSummary.h"
#include "app/rules/VibrationRules.h"
#include "foundations/widgets/Display.h"
#include "foundations/MeasurementModes.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"

namespace {

// The zero line is the axis's helper, not data: it never widens the chart's range, so a range
// that no longer includes 0 loses the line at the next drawing.
class ZeroLineSeries : public platform::TLineSeries {
public:
    double MinXValue() const override { return std::nan(""); }
    double MaxXValue() const override { return std::nan(""); }
    double MinYValue() const override { return std::nan(""); }
    double MaxYValue() const override { return std::nan(""); }

protected:
    platform::TChartSeries* NewInstance() const override { return new ZeroLineSeries; }
};

}  // namespace

void PositioningPage::ConnectSummary() {
    // The zero line, under the measured series.
    LiniaZera = new ZeroLineSeries;
    LiniaZera->setObjectName(QStringLiteral("LiniaZera"));
    LiniaZera->SetShowInLegend(false);
    LiniaZera->SetSeriesColor(Qt::black);
    LiniaZera->LinePen().width = 1;
    LiniaZera->Pointer().visible = false;
    wykres->AddSeries(LiniaZera);
    connect(wykres, &platform::TChart::beforeDrawAxes, this, [this] { wykresBeforeDrawAxes(); });

    // The start point, just above the resolution switch.
    const StartPointRow row = BuildStartPointRow(QStringLiteral("PunktStartowy"), QStringLiteral("Label68"),
                                                 StartPointUnitCaption(calls_.Values().LengthUnit),
                                                 summary::StartPointDecimals(calls_.Values().LengthUnit), BRozdziel);
    PunktStartowy = row.edit;
    Label68 = row.unit;
    PunktStartowy->installEventFilter(this);
    connect(PunktStartowy, &QLineEdit::textChanged, this, [this] { PunktStartowyChange(); });
}

void PositioningPage::ConnectDigitSwitch() {
    QLayout* readout = PanelWarMierzona->layout();
    UpDown1 = new QSpinBox(PanelWarMierzona);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(1, 5);
    UpDown1->setValue(2);
    UpDown1->setToolTip(QStringLiteral("Liczba cyfr"));
    readout->addWidget(UpDown1);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });
}

// --- the summary ---

void PositioningPage::ShowParameterSummary() {
    const summary::SummaryInput in = calls_.ParameterSummaryInput();
    const std::array<QString, 5> texts = summary::MeasurementParameterTexts(in);
    for (int i = 0; i < 5; ++i)
        if (QLabel* panel = StatusBar1->Panel(i)) panel->setText(texts[size_t(i)]);
    if (in.measurementMode != kModePositioning)
        LabelJedProsto->setText(summary::StraightnessUnitCaption(in.straightnessMethod));
}

// --- the zero line ---

void PositioningPage::wykresBeforeDrawAxes() {
    LiniaZera->Clear();
    if (!summary::ZeroLineShown(wykres->LeftAxis().Minimum(), wykres->LeftAxis().Maximum())) return;
    LiniaZera->AddXY(wykres->BottomAxis().Minimum(), 0.0);
    LiniaZera->AddXY(wykres->BottomAxis().Maximum(), 0.0);
}

void PositioningPage::DropZeroLineEnd() {
    if (LiniaZera->Count() > 0) LiniaZera->Delete(LiniaZera->Count() - 1);
}

// --- the start point ---

bool PositioningPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == PunktStartowy) {
        switch (e->type()) {
        // After the click that gave the focus has placed the cursor.
        case QEvent::FocusIn: QTimer::singleShot(0, PunktStartowy, [edit = PunktStartowy] { edit->selectAll(); }); break;
        // A number shown as the field shows it; any other text the field itself refuses.
        case QEvent::FocusOut:
            if (PunktStartowy->HoldsNumber()) PunktStartowy->SetValue(PunktStartowy->Value());
            break;
        // A page that comes up shows the start point as it is stored now.
        case QEvent::Show:
            if (!PunktStartowy->hasFocus()) ShowStartPoint();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, e);
}

void PositioningPage::PunktStartowyChange() {
    SettingValues& values = calls_.Values();
    values.StartPoint = summary::StartPointFromEdit(values.StartPoint, PunktStartowy->text(), PunktStartowy->Precision(),
                                                    values.LengthUnit, foundations::systemDecimalSeparator());
}

void PositioningPage::ShowStartPoint() {
    const SettingValues& values = calls_.Values();
    if (!std::isfinite(values.StartPoint)) return;
    const QSignalBlocker quiet(PunktStartowy);
    PunktStartowy->SetPrecision(summary::StartPointDecimals(values.LengthUnit));
    PunktStartowy->SetValue(summary::StartPointShown(values.StartPoint, values.LengthUnit));
    Label68->setText(StartPointUnitCaption(values.LengthUnit));
}

void PositioningPage::EnterStartPoint(double shown) { PunktStartowy->SetValue(shown); }

void PositioningPage::SetStartPointEnabled(bool on) { PunktStartowy->setEnabled(on); }

// --- the readouts' digits ---

void PositioningPage::UpDown1Click() {
    const int decimals = vibrationrules::ReadoutDecimals(UpDown1->value());
    DispWarMierzona->SetPrecision(decimals);
    DispWarZadana->SetPrecision(decimals);
}
