// The text export command ("&Eksport"); the positioning page's digit switch is made with it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/runs/ModeSequences.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/UWybDrukFFT.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_types.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/rules/VibrationRules.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/VibrationSpectrum.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "app/dialogs/UPomiarFFT.h"
#include "platform/widgets/ChartSeries.h"
#include "foundations/MeasurementModes.h"

// The export command is connected only when the menu built its action. The positioning page's
// digit switch is connected here as well, whether or not that action exists.
void TMainForm::ConnectExport() {
    if (QAction* a = Commands().Eksport1) connect(a, &QAction::triggered, this, [this] { Eksport1Click(); });
    PositioningView->ConnectDigitSwitch();
}

// --- export ---

void TMainForm::Eksport1Click() {
    // For every mode but vibration the choice stays -1 and goes to ExportWriterFor unchanged. For
    // vibration the print-chart dialog's answer picks the chart, and -1 from it means the dialog
    // was cancelled, so the command ends before any file dialog.
    int choice = -1;
    if (Document().MeasurementMode == kModeVibration) {
        choice = ChoosePrintChart(true, false, this);
        if (choice == -1) return;
    }
    const vibrationrules::ExportWriter writer = vibrationrules::ExportWriterFor(Document().MeasurementMode, choice);
    // None means this mode and choice have nothing to write, and the command ends without a
    // message.
    if (writer == vibrationrules::ExportWriter::None) return;

    // The mode indexes the captions and the six folders only when it is below the caption count.
    // Otherwise the file name gets an empty caption and the dialog an empty folder.
    const bool typed = Document().MeasurementMode < Document().ModeCaptions.size();
    const std::array<QString, 6> dirs{Settings().PositioningDir, Settings().VelocityDir, Settings().StraightnessDir, Settings().FlatnessDir, Settings().AngularDir, Settings().FftDir};
    const QString name =
        vibrationrules::ExportFileName(windowTitle(), typed ? Document().ModeCaptions[Document().MeasurementMode] : QString());
    // true asks for a save dialog, as the document's SaveDialog callback does; an empty result
    // means the dialog was cancelled.
    const auto file = RunFileDialog(this, vibrationrules::ExportDialogSettings(name, typed ? dirs[Document().MeasurementMode] : QString()), true);
    if (!file) return;

    // The five collections are handed over as pointers into the document, and the writer reads the
    // one its kind needs.
    vibrationrules::ExportSources s;
    s.positioning = &Document().PositioningCycles;
    s.velocity = &Document().VelocitySamples;
    s.straightness = &Document().StraightnessPoints;
    s.flatness = &Document().FlatnessLines;
    s.angular = &Document().AngularPoints;
    // Chart values are gathered only for the two FFT writers, from the vibration page's time or
    // spectrum chart.
    if (writer == vibrationrules::ExportWriter::FftTime) s.fftTime = vibrationrules::ChartValues(*VibrationView->TimeChart());
    if (writer == vibrationrules::ExportWriter::FftSpectrum) s.fftSpectrum = vibrationrules::ChartValues(*VibrationView->SpectrumChart());
    // Only a MeasurementFileError is caught here: it is shown as an error box and the command
    // ends.
    try {
        vibrationrules::WriteExport(writer, s, *file);
    } catch (const MeasurementFileError& e) {
        MessageDlg(e.message(), TMsgDlgType::mtError, mbOK);
    }
}
