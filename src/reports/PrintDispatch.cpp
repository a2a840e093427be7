/*
 * Turns the print and preview commands into at most one report: Drukuj reads the measurement mode
 * and the page or button on screen, and has the host build the matching report. output then gives
 * that report to the host's preview, or runs the printer set-up and prints it. The two-plane
 * straightness printout and the mode 5 printout first ask the host which of two charts to take,
 * and a cancelled choice prints nothing. CompositeReport joins several reports into one page model
 * with sheet numbers running through all of them.
 */
#include "reports/PrintDispatch.h"

#include "foundations/NumberFormat.h"

namespace reports {

QString VelocityChartTitle(const PrintState& s) {
    return s.velocityLabel + u' ' +
           foundations::formatFixed(s.velocityValue, 10, s.velocityPrecision, foundations::systemDecimalSeparator()) +
           s.velocityUnit;
}

void PrintReportWithSetup(IPrintHost& host, Report& report) {
    if (host.RunPrinterSetup(report)) host.PrintReport(report);
}

namespace {

// A null report prints nothing. Preview hands ownership to the host. The print path keeps the
// report here, so it is freed when this returns, whether or not the set-up was confirmed.
void output(IPrintHost& host, std::unique_ptr<Report> report, bool preview) {
    if (!report) return;
    if (preview)
        host.PreviewReport(std::move(report));
    else
        PrintReportWithSetup(host, *report);
}

void chartPrintout(IPrintHost& host, PrintChart chart, const QString& title, bool preview) {
    output(host, host.MakeChartReport(chart, title), preview);
}

// The straightness charts: with both planes measured the inspector picks one.
void straightness(IPrintHost& host, const PrintState& s, int method, bool preview) {
    // Only method 2 asks. Choice 1 takes the vertical chart and its caption, any other
    // non-negative choice keeps the first chart with the backlash caption, and a cancel returns.
    PrintChart chart = PrintChart::wykres;
    QString title = s.backlashCaption;
    if (method == 2) {
        const int choice = host.ChoosePrintChart(false, true);
        if (choice < 0) return;
        if (choice == 1) {
            chart = PrintChart::WykresOsY;
            title = s.verticalStraightnessCaption;
        }
    }
    chartPrintout(host, chart, title, preview);
}

}  // namespace

void Drukuj(IPrintHost& host, const PrintState& s, bool preview) {
    if (s.measurementMode < 0 || s.measurementMode > 5) return;
    // Only a real print asks for the missing machine data; preview never does.
    if (!preview && s.machineTypeEmpty && host.AskForMachineData()) host.EditMachineData();

    switch (s.measurementMode) {
    case 0:
        // The cycles table page takes priority over the button page. Button pages other than 1 to
        // 4 print nothing.
        if (s.shownPage == PrintedPage::CyclesTable) {
            output(host, host.MakeResultsTable(), preview);
        } else if (s.buttonPage == 1 || s.buttonPage == 3) {
            chartPrintout(host, PrintChart::wykres, s.backlashCaption, preview);
        } else if (s.buttonPage == 2) {
            output(host, host.MakeProtocol(s.standard), preview);
        } else if (s.buttonPage == 4) {
            // The two-axis review prints as a two-plane straightness run, whatever the method.
            straightness(host, s, 2, preview);
        }
        break;
    case 1:
        if (s.shownPage == PrintedPage::Velocity) chartPrintout(host, PrintChart::WykresPredkosci, VelocityChartTitle(s), preview);
        break;
    case 2:
        straightness(host, s, s.straightnessMethod, preview);
        break;
    case 3:
        if (s.shownPage == PrintedPage::FlatnessMap) chartPrintout(host, PrintChart::WykresPlaskosci, QString(), preview);
        break;
    case 4:
        chartPrintout(host, PrintChart::WykresPK, QString(), preview);
        break;
    case 5: {
        // A cancel (-1) matches neither branch and prints nothing.
        const int choice = host.ChoosePrintChart(false, false);
        if (choice == 0) chartPrintout(host, PrintChart::FFTCzas, QString(), preview);
        if (choice == 1) chartPrintout(host, PrintChart::FFTFreq, QString(), preview);
        break;
    }
    default:
        break;
    }
}

PageModel CompositeReport::Layout() {
    PageModel all;
    all.title = title;
    std::vector<std::pair<PageModel, QString>> laidOut;
    int sheets = 0;
    // The total sheet count must be known before any part is numbered, so every part is laid out
    // first and numbering runs in a second pass. Null parts are skipped.
    for (const auto& part : parts) {
        if (!part) continue;
        laidOut.emplace_back(part->Layout(), part->dateText);
        sheets += laidOut.back().first.PageCount();
    }
    // One printout: its sheets are numbered through all of its parts.
    int first = 1;
    // Example: parts of 1, 2 and 3 pages start at sheets 1, 2 and 4, and each is told the total of
    // 6. The printout's own title wins; otherwise the first part with a non-empty title supplies
    // it.
    for (auto& [m, date] : laidOut) {
        FillSysData(m, date, first, sheets);
        first += m.PageCount();
        if (all.title.isEmpty()) all.title = m.title;
        for (Page& p : m.pages) all.pages.push_back(std::move(p));
    }
    return all;
}

}  // namespace reports
