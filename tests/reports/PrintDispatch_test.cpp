// What the print and preview commands print for each measurement type and page.
#include <gtest/gtest.h>

#include "foundations/NumberFormat.h"
#include "reports/PrintDispatch.h"

using namespace reports;

namespace {

// Records every call as one line; reports are named after what was asked for.
class FakeHost : public IPrintHost {
public:
    // The index ChoosePrintChart hands back; the cases use -1 for a cancelled choice, after which
    // Drukuj makes no report at all.
    int choice = 0;            // answer of the chart choice
    // Answer of RunPrinterSetup; false leaves the call list ending at the "setup" line, so nothing
    // is printed.
    bool setupConfirmed = true;
    // Answer of AskForMachineData; only when it is true does Drukuj go on to EditMachineData.
    bool wantsMachineData = false;
    // One line per call, in call order; the tests compare the whole list, so an extra, missing or
    // reordered call fails.
    QStringList calls;

    bool AskForMachineData() override {
        calls << "ask";
        return wantsMachineData;
    }
    void EditMachineData() override { calls << "edit"; }
    // The two flags print as 0 or 1, so "choose 0 1" is a chart choice for printing (not export)
    // with forAxes set, and "choose 0 0" one without it.
    int ChoosePrintChart(bool forExport, bool forAxes) override {
        calls << QStringLiteral("choose %1 %2").arg(forExport).arg(forAxes);
        return choice;
    }
    std::unique_ptr<Report> MakeChartReport(PrintChart chart, const QString& title) override {
        // Indexed by the enumerator's value, so this order has to follow PrintChart's declaration
        // for lines such as "chart WykresOsY 'Pion'" to name the right chart.
        static const char* names[] = {"wykres", "WykresOsY", "WykresPredkosci", "WykresPlaskosci",
                                      "WykresPK", "FFTCzas",   "FFTFreq"};
        // The title is quoted so that an empty one still shows, as ''.
        return named(QStringLiteral("chart ") + names[int(chart)] + " '" + title + "'");
    }
    std::unique_ptr<Report> MakeResultsTable() override { return named("table"); }
    std::unique_ptr<Report> MakeProtocol(int standard) override { return named("protocol " + QString::number(standard)); }
    // The report's name is recorded before the answer, so a cancelled set-up still leaves its
    // "setup" line.
    bool RunPrinterSetup(Report& r) override {
        calls << "setup " + r.name;
        return setupConfirmed;
    }
    void PrintReport(Report& r) override { calls << "print " + r.name; }
    // Takes the report over; it is freed when this call returns, once its name is recorded.
    void PreviewReport(std::unique_ptr<Report> r) override { calls << "preview " + r->name; }

private:
    // Builds an empty report that carries only its name, so the calls show which report was asked
    // for, not its contents.
    static std::unique_ptr<Report> named(const QString& n) {
        auto r = std::make_unique<Report>();
        r->name = n;
        return r;
    }
};

// Fixed captions and velocity for every case: standard 1 shows up as "protocol 1", and 12.375 at
// precision 2 prints as 12, the system separator, 38, then the unit with no space.
PrintState state(int mode, PrintedPage page, int buttonPage, int method = 0) {
    PrintState s;
    s.measurementMode = mode;
    s.shownPage = page;
    s.buttonPage = buttonPage;
    s.straightnessMethod = method;
    s.standard = 1;
    s.backlashCaption = "Luz";
    s.verticalStraightnessCaption = "Pion";
    s.velocityLabel = "Prędkość średnia:";
    s.velocityValue = 12.375;
    s.velocityPrecision = 2;
    s.velocityUnit = "mm/s";
    return s;
}

}  // namespace

TEST(PrintDispatch, EachTypeAndPagePreviewsItsReport) {
    // Taken from the system so the expected velocity title matches whatever separator the
    // formatter uses.
    const QChar sep = foundations::systemDecimalSeparator();
    struct Case {
        PrintState s;
        int choice;
        QStringList calls;
    };
    // In mode 0, button pages 1 and 3 give the backlash chart, page 2 the protocol, page 4 the
    // plane choice and page 5 nothing. In mode 2 only method 2 asks; methods 0 and 1 print the
    // first chart even when the choice would be 1.
    const Case cases[] = {
        {state(0, PrintedPage::CyclesTable, 2), 0, {"preview table"}},
        {state(0, PrintedPage::Other, 1), 0, {"preview chart wykres 'Luz'"}},
        {state(0, PrintedPage::Other, 3), 0, {"preview chart wykres 'Luz'"}},
        {state(0, PrintedPage::Other, 2), 0, {"preview protocol 1"}},
        // The two-axis review asks for the plane whatever the stored method.
        {state(0, PrintedPage::Other, 4, 0), 1, {"choose 0 1", "preview chart WykresOsY 'Pion'"}},
        {state(0, PrintedPage::Other, 5), 0, {}},
        {state(1, PrintedPage::Velocity, 0), 0, {QString::fromUtf8("preview chart WykresPredkosci 'Prędkość średnia: 12") + sep + "38mm/s'"}},
        {state(1, PrintedPage::Other, 0), 0, {}},
        {state(2, PrintedPage::Other, 0, 0), 1, {"preview chart wykres 'Luz'"}},
        {state(2, PrintedPage::Other, 0, 1), 1, {"preview chart wykres 'Luz'"}},
        {state(2, PrintedPage::Other, 0, 2), 0, {"choose 0 1", "preview chart wykres 'Luz'"}},
        {state(2, PrintedPage::Other, 0, 2), 1, {"choose 0 1", "preview chart WykresOsY 'Pion'"}},
        {state(2, PrintedPage::Other, 0, 2), -1, {"choose 0 1"}},  // a cancelled choice prints nothing
        {state(3, PrintedPage::FlatnessMap, 0), 0, {"preview chart WykresPlaskosci ''"}},
        {state(3, PrintedPage::Other, 0), 0, {}},
        {state(4, PrintedPage::Other, 0), 0, {"preview chart WykresPK ''"}},
        {state(5, PrintedPage::Other, 0), 0, {"choose 0 0", "preview chart FFTCzas ''"}},
        {state(5, PrintedPage::Other, 0), 1, {"choose 0 0", "preview chart FFTFreq ''"}},
        {state(5, PrintedPage::Other, 0), -1, {"choose 0 0"}},
        {state(6, PrintedPage::CyclesTable, 2), 0, {}},
        {state(10, PrintedPage::Other, 1), 0, {}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.choice = c.choice;
        PrintState s = c.s;
        // Set for every case, yet no expected list holds "ask": previewing never asks for machine
        // data.
        s.machineTypeEmpty = true;  // the preview never asks
        // The third argument true is the preview path, false the print path of the next test.
        Drukuj(host, s, true);
        // The failing row is named by its mode, shown page and button page.
        EXPECT_EQ(host.calls, c.calls) << c.s.measurementMode << " " << int(c.s.shownPage) << " " << c.s.buttonPage;
    }
}

TEST(PrintDispatch, PrintAsksForMissingMachineDataAndHonoursTheSetUp) {
    struct Case {
        bool typeEmpty, wantsData, setupConfirmed;
        QStringList calls;
    };
    // Each row: machine type empty, answer to the question, answer to the set-up, then the
    // expected calls.
    const Case cases[] = {
        {false, false, true, {"setup protocol 1", "print protocol 1"}},
        {true, false, true, {"ask", "setup protocol 1", "print protocol 1"}},  // No prints all the same
        {true, true, true, {"ask", "edit", "setup protocol 1", "print protocol 1"}},
        {false, false, false, {"setup protocol 1"}},  // a cancelled set-up prints nothing
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.wantsMachineData = c.wantsData;
        host.setupConfirmed = c.setupConfirmed;
        // Mode 0 with button page 2 makes the protocol, so every row prints "protocol 1".
        PrintState s = state(0, PrintedPage::Other, 2);
        s.machineTypeEmpty = c.typeEmpty;
        Drukuj(host, s, false);
        EXPECT_EQ(host.calls, c.calls);
    }
    // Display modes print nothing and ask nothing.
    FakeHost host;
    PrintState s = state(7, PrintedPage::Other, 0);
    s.machineTypeEmpty = true;
    Drukuj(host, s, false);
    EXPECT_TRUE(host.calls.isEmpty());
}

// Two parts of one and two sheets are joined into one three-sheet printout, with page number and
// page count running across both.
TEST(PrintDispatch, ProtocolPrintoutJoinsItsReports) {
    CompositeReport all;
    for (int pages : {1, 2}) {
        auto r = std::make_unique<Report>();
        r->title = pages == 1 ? "first" : "second";
        // Only the detail band repeats; the header band below carries the sheet number and the
        // sheet count.
        r->AddBand(BandKind::Detail, "D", 100);
        Band& h = r->AddBand(BandKind::PageHeader, "H", 20);
        h.Label("Sheet", QString(), 0, 0, 40, 18).kind = ItemKind::SysData;
        h.items.back().sysData = SysDataKind::PageNumber;
        h.Label("Of", "of ", 40, 0, 40, 18).kind = ItemKind::SysData;
        h.items.back().sysData = SysDataKind::PageCount;
        // The counter is shared by the two lambdas of one part; beforePrint resets it, so every
        // Layout reads the part's records from the first again.
        auto n = std::make_shared<int>(0);
        r->beforePrint = [n] { *n = 0; };
        // True for the first ten records (one part) or twenty (the other), then false, which ends
        // the part.
        r->needData = [n, pages] { return ++*n <= pages * 10; };
        all.parts.push_back(std::move(r));
    }
    const PageModel m = all.Layout();
    ASSERT_EQ(m.PageCount(), 3);
    // The joined printout takes its title from the first part.
    EXPECT_EQ(m.title, "first");
    // The sheets count through the whole printout, not per part.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.pages[size_t(i)].First("Sheet")->text, QString::number(i + 1));
        EXPECT_EQ(m.pages[size_t(i)].First("Of")->text, "of 3");
    }
    // Laid out again, it numbers the same.
    EXPECT_EQ(all.Layout().pages[2].First("Sheet")->text, "3");
}
