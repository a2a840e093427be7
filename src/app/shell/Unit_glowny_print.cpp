// "&Drukuj" and "Podgląd wydruku": the dispatch of reports/PrintDispatch over the window's
// charts, captions and the run the results page evaluated.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>

#include "app/dialogs/UWybDrukFFT.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/pages/VelocityPageRequests.h"
#include "evaluation/MeasurementHeader.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/AirCorrection.h"
#include "platform/AppPaths.h"
#include "platform/widgets/Chart.h"
#include "platform/Registry.h"
#include "reports/PositioningReports.h"
#include "reports/PrintDispatch.h"
#include "reports/Protokol.h"
#include "reports/RaportDruk.h"
#include "reports/prev1_32.h"
#include "foundations/MeasurementModes.h"

namespace {

// Where the texts of the printed headers are kept; none of them has a default.
const QString kReportTextsKey = QStringLiteral("SOFTWARE\\Brantova\\VKM30\\Reports");

// Looks up a named header text under kReportTextsKey. An absent value comes back as an empty
// string, so the printout shows a blank field instead of failing.
QString reportText(const char* name) {
    return platform::appRegistry().readString(kReportTextsKey, QString::fromLatin1(name)).value_or(QString());
}

// Today's date in the system locale's short format. It is read again on each call, so each report
// carries the date on which it was built.
QString printDate() { return foundations::systemLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

// Hands the window's pressure and temperature unit choices to the report parts through
// reports::IConditionUnits. The units are copied at construction, so a later change of settings
// does not alter a printout that already exists.
class WindowConditionUnits : public reports::IConditionUnits {
public:
    WindowConditionUnits(uint8_t pressureUnit, uint8_t temperatureUnit)
        : pressure_(pressureUnit), temperature_(temperatureUnit) {}
    // The value arrives in hPa and is formatted in the unit chosen at construction.
    QString FormatPressure(double hPa) const override { return instrument::FormatPressure(pressure_, hPa); }
    QString FormatTemperature(double c) const override { return instrument::FormatTemperature(temperature_, c); }
    // The reference temperature comes in as text and is reformatted with the chosen temperature
    // unit and the system decimal separator.
    QString FormatReferenceTemperature(const QString& text) const override {
        return reports::ReferenceTemperatureText(text, temperature_, foundations::systemDecimalSeparator());
    }

private:
    // The unit codes as Settings holds them; their meaning is left to the instrument formatters.
    uint8_t pressure_, temperature_;
};

// The protocol printout owns what its parts read.
class ProtocolPrintout : public reports::CompositeReport {
public:
    // ProtocolData keeps only a raw pointer to these units (d.units). Holding the object here
    // makes it live as long as the printout whose parts read it.
    std::unique_ptr<WindowConditionUnits> units;
};

}  // namespace

// Implements reports::IPrintHost over the main window for reports::Drukuj. A new adapter is made
// for each triggered command, so the printer chosen in set-up lives only for that one command.
class TMainForm::Parts::PrintHostAdapter : public reports::IPrintHost {
public:
    explicit PrintHostAdapter(TMainForm& form) : f(form) {}

    // A Yes/No confirmation. Only mrYes returns true, so any other result counts as a refusal.
    bool AskForMachineData() override {
        return MessageDlgCaption(Msg("stPotwierdz"), Msg("stBrakInfo"), TMsgDlgType::mtConfirmation, mbYes | mbNo) ==
               mrYes;
    }
    void EditMachineData() override { f.RunControl().Danemaszyny1Click(); }
    // Delegates to the global chooser, with the window as parent, and returns its integer choice
    // unchanged.
    int ChoosePrintChart(bool forExport, bool forAxes) override { return ::ChoosePrintChart(forExport, forAxes, &f); }

    // Maps the requested chart to a widget. The two positioning charts are references and so
    // always exist; the other pages return pointers that may be null. A null chart, or a value not
    // listed in the switch, gives nullptr and so no report.
    std::unique_ptr<reports::Report> MakeChartReport(reports::PrintChart chart, const QString& title) override {
        const platform::TChart* c = nullptr;
        switch (chart) {
        case reports::PrintChart::wykres: c = &f.PositioningView->ChartToPrint(); break;
        case reports::PrintChart::WykresOsY: c = &f.PositioningView->SecondAxisChartToPrint(); break;
        case reports::PrintChart::WykresPredkosci: c = f.Velocity().Chart(); break;
        case reports::PrintChart::WykresPlaskosci: c = f.Flatness().Chart(); break;
        case reports::PrintChart::WykresPK: c = f.Angular().Chart(); break;
        case reports::PrintChart::FFTCzas: c = f.FftAnalysis().TimeChart(); break;
        case reports::PrintChart::FFTFreq: c = f.FftAnalysis().SpectrumChart(); break;
        }
        if (!c) return nullptr;
        // Customer name and town come from the stored report texts, and the date is today's.
        auto r = std::make_unique<reports::TRaportDrukowanieWykresow>(
            f.Document().MeasurementMode, reportText("CustomerName"), reportText("CustomerTown"), printDate());
        // The chart and the measurement header are read here, when the report is prepared.
        r->PrepareChartReport(*c, title, f.Files().MeasurementHeader());
        return r;
    }

    std::unique_ptr<reports::Report> MakeResultsTable() override {
        return std::make_unique<reports::TRTabela1Form>(f.Document().PositioningCycles, f.Files().MeasurementHeader(), MeasurementName(),
                                                        printDate(), foundations::systemDecimalSeparator());
    }

    // Builds one composite printout: the protocol form, then the TqrLista sheet, then a table
    // chosen by standard. Standards 0, 3, 4 and 5 share TQRNMTBA, 1 gives TQRTabISO and 2 gives
    // TTabLista2. Any other value leaves the printout with only the first two parts.
    std::unique_ptr<reports::Report> MakeProtocol(int standard) override {
        auto all = std::make_unique<ProtocolPrintout>();
        // The units must exist before d.units takes their address a few lines below.
        all->units = std::make_unique<WindowConditionUnits>(f.Settings().PressureUnit, f.Settings().TemperatureUnit);
        reports::ProtocolData d;
        d.header = f.Files().MeasurementHeader();
        d.measurementName = MeasurementName();
        d.standardName = f.PositioningView->ChosenStandardName();
        d.resultLines = f.PositioningView->ResultRows();
        // The protocol points at the positioning view's chart, so the printout must not outlive
        // that view.
        d.chart = &f.PositioningView->ChartToPrint();
        d.units = all->units.get();
        all->parts.push_back(std::make_unique<reports::TFormProtokol>(d, printDate()));
        all->title = QStringLiteral("PROTOKÓŁ POMIARU");

        // One sheet description is shared by the list part and the standard's table part.
        reports::ReportSheet sheet;
        sheet.header = f.Files().MeasurementHeader();
        sheet.measurementName = d.measurementName;
        sheet.standardName = d.standardName;
        sheet.reportNumber = f.Settings().ReportNumber;
        sheet.dateText = printDate();
        sheet.laboratoryName = reportText("LaboratoryName");
        sheet.laboratoryAddress = reportText("LaboratoryAddress");
        sheet.lengthUnit = f.Settings().LengthUnit;
        sheet.separator = foundations::systemDecimalSeparator();
        // The run is given as pointers into the document, not as copies, so the report parts read
        // the document's cycles and statistics directly.
        const reports::PositioningRunData run{&f.Document().PositioningCycles, &f.Document().ForwardStats, &f.Document().BackwardStats};
        all->parts.push_back(std::make_unique<reports::TqrLista>(sheet, run));
        switch (standard) {
        case 0:
        case 3:
        case 4:
        case 5: all->parts.push_back(std::make_unique<reports::TQRNMTBA>(sheet, run)); break;
        case 1: all->parts.push_back(std::make_unique<reports::TQRTabISO>(sheet, run)); break;
        case 2: all->parts.push_back(std::make_unique<reports::TTabLista2>(sheet, run)); break;
        default: break;
        }
        return all;
    }

    // The QPrinter is made on first use in HighResolution mode and reused for the rest of this
    // adapter's life. The method returns true only when the dialog is accepted.
    bool RunPrinterSetup(reports::Report&) override {
        if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), &f);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        return dialog.exec() == QDialog::Accepted;
    }
    // Prints nothing when no printer was created, that is when set-up was not run on this adapter.
    void PrintReport(reports::Report& report) override {
        if (printer) reports::PrintOnPrinter(report.Layout(), *printer);
    }
    // Ownership of the report passes to the preview, with the window as parent.
    void PreviewReport(std::unique_ptr<reports::Report> report) override { reports::ShowPreview(std::move(report), &f); }

    // A snapshot of everything Drukuj decides on. Only the cycles table, velocity and flatness map
    // pages are told apart; every other page maps to Other.
    reports::PrintState State() const {
        reports::PrintState s;
        s.measurementMode = f.Document().MeasurementMode;
        switch (f.ShownPage()) {
        case MainPage::TabelaPomiarow: s.shownPage = reports::PrintedPage::CyclesTable; break;
        case MainPage::Predkosc: s.shownPage = reports::PrintedPage::Velocity; break;
        case MainPage::MapaPlaskosci: s.shownPage = reports::PrintedPage::FlatnessMap; break;
        default: s.shownPage = reports::PrintedPage::Other; break;
        }
        s.buttonPage = f.PositioningView->ButtonPageShown();
        s.straightnessMethod = f.Settings().StraightnessMethod;
        s.standard = f.PositioningView->ChosenStandard();
        // The flag is true when the measurement header has no machine type.
        s.machineTypeEmpty = f.Files().MeasurementHeader().MachineType.isEmpty();
        s.backlashCaption = f.PositioningView->BacklashText();
        s.verticalStraightnessCaption = f.PositioningView->SecondAxisErrorText();
        s.velocityLabel = f.Velocity().MeanVelocityCaption();
        s.velocityValue = f.Velocity().MeanVelocity();
        s.velocityPrecision = f.Velocity().MeanVelocityPrecision();
        s.velocityUnit = f.Velocity().MeanVelocityUnit();
        return s;
    }

    // The file name: the caption less the positioning mode caption and " - ".
    QString MeasurementName() const { return reports::MeasurementNameFromCaption(f.windowTitle(), f.Document().ModeCaptions[kModePositioning]); }

    TMainForm& f;
    std::unique_ptr<QPrinter> printer;  // kept between set-up and printing of one command
};

// Connects both print commands to the same handler, which differs only in the preview flag.
void TMainForm::ConnectPrinting() {
    // "&Drukuj" prints after the printer set-up, "Podgląd wydruku" previews.
    for (const auto& [command, preview] : {std::pair{Commands().Drukuj1, false}, std::pair{Commands().Podgladwydruku1, true}}) {
        // The init-capture copies the bool, because before C++20 a structured binding cannot be
        // captured directly. Each trigger builds a fresh adapter, so no printer choice carries
        // over from one command to the next.
        connect(command, &QAction::triggered, this, [this, preview = preview] {
            Parts::PrintHostAdapter host(*this);
            reports::Drukuj(host, host.State(), preview);
        });
    }
}
