/*
 * Turns the main window's text export and the vibration page's display choices into plain
 * decisions: the proposed file name and dialog settings, the writer for a mode, the chart data the
 * FFT writers need, the axis titles and the readout decimals. On the export path, ExportWriterFor
 * picks a writer, then WriteExport runs it with the sources the caller gathers, and ChartValues
 * supplies the two FFT charts. Nothing here keeps state.
 */
#include "app/rules/VibrationRules.h"

#include <algorithm>

#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/ChartSeries.h"

namespace vibrationrules {

QString ExportFileName(const QString& windowCaption, const QString& modeCaption) {
    // A caption that does not name a file (or a mode without a caption of its own) proposes
    // nothing rather than a piece of the caption.
    const QString prefix = modeCaption + QStringLiteral(" - ");
    if (modeCaption.isEmpty() || !windowCaption.startsWith(prefix)) return QString();
    const QString name = windowCaption.mid(prefix.size());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is removed, so "Pozycjonowanie - a.b.txt" with the mode caption
    // "Pozycjonowanie" proposes "a.b". A name whose only dot is its first character, such as
    // ".txt", is kept whole.
    return dot > 0 ? name.left(dot) : name;
}

FileDialogSettings ExportDialogSettings(const QString& fileName, const QString& initialDir) {
    FileDialogSettings s;
    // The filter is a list of label and pattern pairs separated by "|", with text files listed
    // before all files.
    s.Filter = TranslateString(QStringLiteral("stDokumentyTekstowe"), QStringLiteral("Dokumenty tekstowe")) +
               QStringLiteral(" (*.txt)|*.txt|") + Msg(QStringLiteral("stAllFiles")) + QStringLiteral(" (*.*)|*.*");
    s.FilterIndex = 1;
    s.FileName = fileName;
    s.DefaultExt = QStringLiteral(".txt");
    s.InitialDir = initialDir;
    return s;
}

ExportWriter ExportWriterFor(int mode, int chartChoice) {
    switch (mode) {
    case 0: return ExportWriter::Positioning;
    // Modes 1 and 7 share the velocity writer. Mode 5 has two exports, chosen by the chart shown,
    // and any other chart choice exports nothing.
    case 1:
    case 7: return ExportWriter::Velocity;
    case 2: return ExportWriter::Straightness;
    case 3: return ExportWriter::Flatness;
    case 4: return ExportWriter::Angular;
    case 5:
        if (chartChoice == 0) return ExportWriter::FftTime;
        if (chartChoice == 1) return ExportWriter::FftSpectrum;
        return ExportWriter::None;
    default: return ExportWriter::None;
    }
}

bool WriteExport(ExportWriter writer, const ExportSources& s, const QString& fileName) {
    switch (writer) {
    case ExportWriter::Positioning:
        if (!s.positioning) return false;
        ExportPositioningText(*s.positioning, fileName);
        return true;
    case ExportWriter::Velocity:
        if (!s.velocity) return false;
        ExportVelocityText(*s.velocity, fileName);
        return true;
    case ExportWriter::Straightness:
        if (!s.straightness) return false;
        ExportStraightnessText(*s.straightness, fileName);
        return true;
    case ExportWriter::Flatness:
        if (!s.flatness) return false;
        ExportFlatnessText(*s.flatness, fileName);
        return true;
    case ExportWriter::Angular:
        if (!s.angular) return false;
        ExportAngularText(*s.angular, fileName);
        return true;
    // The FFT sources are held by value, so these writers always run, even when there are no
    // points.
    case ExportWriter::FftTime: ExportFftTimeText(s.fftTime, fileName); return true;
    case ExportWriter::FftSpectrum: ExportFftSpectrumText(s.fftSpectrum, fileName); return true;
    case ExportWriter::None: break;
    }
    return false;
}

ChartExportValues ChartValues(const platform::TChart& chart) {
    ChartExportValues v;
    v.BottomAxisTitle = chart.BottomAxis().Title();
    v.LeftAxisTitle = chart.LeftAxis().Title();
    // A chart without series still gives its two axis titles, with an empty point list; only the
    // first series is ever read.
    if (chart.SeriesCount() > 0) {
        const platform::TChartSeries* s = chart.Series(0);
        v.Points.reserve(size_t(s->Count()));
        for (int i = 0; i < s->Count(); ++i) v.Points.emplace_back(s->XValue(i), s->YValue(i));
    }
    return v;
}

QString TimeAxisTitle(const ChoiceNames& names, int signal) {
    if (signal < 0 || signal >= int(names.FftSignalNames.size())) return QString();
    return names.FftSignalNames[size_t(signal)] + QStringLiteral(" ") + FftAxisUnits[size_t(signal)];
}

QString SpectrumAxisTitle(const ChoiceNames& names, int signal, int output) {
    const QStringList& outputs = names.FftOutputNames;
    if (output < 0 || output >= outputs.size()) return QString();
    // The phase output is checked before the signal, so it gets its degree title even for a signal
    // outside the unit table.
    if (output == 1) return outputs[1] + QStringLiteral(" [deg]");
    if (signal < 0 || signal >= int(FftAxisUnits.size())) return QString();
    return outputs[output] + QStringLiteral(" ") + FftAxisUnits[size_t(signal)];
}

// Only negative minima change; 0 and positive values pass through unchanged.
double LogAxisMinimum(double minimum) { return minimum < 0.0 ? 0.0 : minimum; }

// Positions outside 1..5 are clamped first: 1 gives 5 decimals and 5 gives 1, while 0 gives 5 and
// 9 gives 1.
int ReadoutDecimals(int position) { return 6 - std::clamp(position, 1, 5); }

}  // namespace vibrationrules
