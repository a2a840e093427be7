// The protocol, the table of measured cycles and the chart printout on their page models.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <QPainter>

#include "foundations/IniFile.h"
#include "platform/Registry.h"

#include "platform/widgets/Chart.h"
#include "reports/Protokol.h"
#include "reports/RaportDruk.h"
#include "reports/ReportsFixture.h"

using namespace reports;

namespace {

// Texts of every item of that name on every page, in page order, so a report's rows can be
// compared as one list.
std::vector<QString> texts(const PageModel& m, const QString& name) {
    std::vector<QString> out;
    for (const Page& p : m.pages)
        for (const PlacedItem* it : p.Named(name)) out.push_back(it->text);
    return out;
}

// Shows the numbers the conditions are converted from.
class RecordingUnits : public IConditionUnits {
public:
    // Prints the bare number behind a condition, so "p=1013.1" shows which value the text was
    // turned into.
    QString FormatPressure(double hPa) const override { return QStringLiteral("p=") + QString::number(hPa); }
    QString FormatTemperature(double c) const override { return QStringLiteral("t=") + QString::number(c); }
    QString FormatReferenceTemperature(const QString& text) const override {
        // Unit 0 with a dot, so an empty reference prints as "20.0 °C".
        return ReferenceTemperatureText(text, 0, u'.');
    }
};

}  // namespace

// With two "*" the middle field is dropped: the first part goes to the names, the last to the
// values.
TEST(ProtocolReport, SplitResultLinesKeepsTheMemosAligned) {
    struct Case {
        QString line, name, value;
    };
    const Case cases[] = {
        {"Dokładność A * 12.0 * 3.4 µm", "Dokładność A ", " 3.4 µm"},
        {"Wyniki wg ISO", "Wyniki wg ISO", ""},  // no "*": whole into the names, empty value
        {"Luz * 1.5 µm", "Luz ", " 1.5 µm"},      // a single "*": the rest is the value
    };
    QStringList source, names, values;
    for (const Case& c : cases) source << c.line;
    // A stale entry up front: the final size of 3 shows the lists are refilled, not appended to.
    names << "stale";
    SplitResultLines(names, values, source);
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(values.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(names[i], cases[i].name);
        EXPECT_EQ(values[i], cases[i].value);
    }
}

// "--" and empty both mean the defaults 1013.1 hPa and 20.0; "hPa" makes a pressure only, "C" a
// temperature only, a bare number both, and a comma counts as the decimal point.
TEST(ProtocolReport, ConditionTextsToNumbers) {
    struct Case {
        QString text;
        std::optional<double> pressure, temperature;
    };
    const Case cases[] = {
        {"--", 1013.1, 20.0},
        {"", 1013.1, 20.0},
        {"1002.4 hPa", 1002.4, std::nullopt},
        {"1002,4 hPa", 1002.4, std::nullopt},  // typed with a comma
        {"1002,4", 1002.4, 1002.4},
        {"21.3 \u00b0C", std::nullopt, 21.3},
        {"21,3C", std::nullopt, 21.3},
        {"brak", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PressureOfText(c.text), c.pressure) << c.text.toStdString();
        EXPECT_EQ(TemperatureOfText(c.text), c.temperature) << c.text.toStdString();
    }
    // The reference temperature in the unit of the other temperatures, with the given separator.
    const struct {
        QString text;
        uint8_t unit;
        QChar separator;
        QString printed;
    } references[] = {
        {"", 0, u'.', "20.0 \u00b0C"},
        {"", 1, u',', "68,0 \u00b0F"},
        {"20.5", 0, u',', "20,5 \u00b0C"},
        {"20.0", 1, u',', "68,0 \u00b0F"},
        {"25,0", 1, u'.', "77.0 \u00b0F"},
        {"brak", 1, u',', "brak \u00b0C"},  // no number: as it is, with the unit
    };
    for (const auto& r : references)
        EXPECT_EQ(ReferenceTemperatureText(r.text, r.unit, r.separator), r.printed) << r.text.toStdString();
}

TEST(ProtocolReport, OnePageWithHeaderConditionsResultsAndNotes) {
    platform::TChart chart;
    chart.AddNewSeries<platform::TLineSeries>("SredniaWPrzod")->AddXY(0, 1);
    chart.SetTitleText(QStringLiteral("Pozycjonowanie"));
    RecordingUnits units;
    ProtocolData d;
    d.header.MachineType = QStringLiteral("FV-580");
    d.header.Axis = QStringLiteral("X");
    // "--" for pressure and air temperature give the defaults, shown through RecordingUnits as
    // "p=1013.1" and "t=20".
    d.header.Pressure = QStringLiteral("--");
    d.header.AirTemperature = QStringLiteral("--");
    // Typed with a comma, it still comes out as "t=19.5".
    d.header.MaterialTemperature = QStringLiteral("19,5 \u00b0C");
    d.header.Notes[0] = QStringLiteral("uwaga 1");
    d.header.Notes[3] = QStringLiteral("uwaga 4");
    d.measurementName = QStringLiteral("os_x.dt2");
    d.standardName = QStringLiteral("ISO 230-2");
    // The line with no "*" gets an empty value, so both memos keep the same row count and each
    // value stays beside its name.
    d.resultLines = {QStringLiteral("Wg normy ISO"), QStringLiteral("A * -- * 3.4 µm")};
    d.chart = &chart;
    d.units = &units;
    // The second argument is the print date.
    TFormProtokol protocol(d, QStringLiteral("2026-12-10"));
    const PageModel m = protocol.Layout();
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.title, "PROTOKÓŁ POMIARU");
    const Page& p = m.pages[0];
    EXPECT_EQ(p.First("QRLabel37")->text, "p=1013.1");
    EXPECT_EQ(p.First("QRLabel38")->text, "t=20");
    EXPECT_EQ(p.First("QRLabel39")->text, "t=19.5");
    // No reference temperature is set, so the default 20.0 °C prints.
    EXPECT_EQ(p.First("QRLabel21")->text, "20.0 \u00b0C");
    EXPECT_EQ(p.First("QRLabel7")->text, "FV-580");
    EXPECT_EQ(p.First("QRPlik")->text, "os_x.dt2");
    EXPECT_EQ(p.First("QRNorma")->text, "ISO 230-2");
    EXPECT_EQ(p.First("QRMemo1")->lines, (QStringList{"Wg normy ISO", "A "}));
    EXPECT_EQ(p.First("QRMemo2")->lines, (QStringList{"", " 3.4 µm"}));
    // The memo holds five lines, with empty notes kept as blank lines so each note stays on its
    // own row.
    EXPECT_EQ(p.First("QRMemoUwagi")->lines, (QStringList{"uwaga 1", "", "", "uwaga 4", ""}));
    // The chart copy: white, no title, the series kept.
    const PlacedItem* c = p.First("Wykres");
    ASSERT_TRUE(c && c->chart);
    EXPECT_EQ(c->chart->chart->SeriesCount(), 1);
    // Its series are kept, but the chart's title is gone.
    EXPECT_TRUE(c->chart->chart->Title().text.isEmpty());
    // Nothing of the bands below runs into the next.
    EXPECT_LT(c->rect.bottom(), p.First("QRMemo1")->rect.top());
    // The result memo ends above the next band's first label, as the notes memo starts below the
    // feed rate.
    EXPECT_LT(p.First("QRMemo1")->rect.bottom(), p.First("QRLabel36")->rect.top());
    EXPECT_LT(p.First("QRFeedRate")->rect.bottom(), p.First("QRMemoUwagi")->rect.top());
    // A second layout starts again from the first record.
    EXPECT_EQ(protocol.Layout().PageCount(), 1);
}

// Cycles are numbered from 1, points from 0 within each cycle, for every combination of empty and
// filled cycles.
TEST(ResultsTable, RowsOfEveryCycleUnderTheirNumber) {
    struct Case {
        std::vector<int> points;   // per cycle
        std::vector<QString> cycleNumbers;
        std::vector<QString> pointNumbers;
    };
    const Case cases[] = {
        {{3, 3}, {"1", "2"}, {"0", "1", "2", "0", "1", "2"}},
        // An empty cycle in the middle prints its number and no rows; the report goes on and ends.
        {{2, 0, 1}, {"1", "2", "3"}, {"0", "1", "0"}},
        {{0, 2}, {"1", "2"}, {"0", "1"}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        TCykl cycles;
        for (int n : c.points) {
            TCyklItem& cy = cycles.Add();
            for (int k = 0; k < n; ++k) {
                TPunktItem& p = cy.Punkt.Add();
                // With distance 10 × k, the second row prints "10.0"; Xa 1.25 prints as "1.3" at
                // one decimal.
                p.Dystans = 10.0 * k;
                p.Xa = 1.25;
                p.Xr = -0.5;
            }
        }
        TMeasurementHeader h;
        h.MachineType = QStringLiteral("FV-580");
        // Cycles, header, measurement file name and print date; the date shows in QRSysData2 and
        // the machine in QRLabel11.
        TRTabela1Form table(cycles, h, QStringLiteral("os_x.dt2"), QStringLiteral("2026-12-10"));
        const PageModel m = table.Layout();
        EXPECT_EQ(texts(m, "QRNrCyklu"), c.cycleNumbers);
        EXPECT_EQ(texts(m, "QRNrPunktu"), c.pointNumbers);
        if (!c.pointNumbers.empty()) {
            EXPECT_EQ(texts(m, "QRDystans")[1], "10.0");
            EXPECT_EQ(texts(m, "QRXa")[0], "1.3");  // half away from zero
        }
        // The header prints once, even when there are no rows.
        EXPECT_EQ(texts(m, "QRLabel11"), (std::vector<QString>{"FV-580"}));
        EXPECT_EQ(texts(m, "QRSysData2"), (std::vector<QString>{"2026-12-10"}));
    }
}

// 5 cycles of 20 points make 100 rows, too many for one page.
TEST(ResultsTable, LongRunsGoOnToNumberedPages) {
    TCykl cycles;
    for (int c = 0; c < 5; ++c) {
        TCyklItem& cy = cycles.Add();
        for (int k = 0; k < 20; ++k) cy.Punkt.Add().Dystans = k;
    }
    TRTabela1Form table(cycles, TMeasurementHeader{}, QString(), QString());
    const PageModel m = table.Layout();
    ASSERT_GT(m.PageCount(), 1);
    EXPECT_EQ(texts(m, "QRNrPunktu").size(), 100u);
    std::vector<QString> numbers;
    for (int i = 1; i <= m.PageCount(); ++i) numbers.push_back(QString::number(i));
    // Every page carries its own number, from 1 up to the page count.
    EXPECT_EQ(texts(m, "QRSysData1"), numbers);
    for (const Page& p : m.pages) {
        ASSERT_FALSE(p.Named("QRNrPunktu").empty());
        // A page's last row ends above its page number, so rows never run into the footer.
        EXPECT_LT(p.Named("QRNrPunktu").back()->rect.bottom(), p.First("QRSysData1")->rect.top());
    }
}

TEST(ChartReport, CopiesTheChartAndFillsTheHeader) {
    TMeasurementHeader h;
    h.MachineType = QStringLiteral("FV-580");
    h.Date = QStringLiteral("10.12.2026");
    h.Axis = QStringLiteral("Y");
    h.Operator = QStringLiteral("Nowak");
    h.Company = QStringLiteral("Zakład");
    h.SerialNumber = QStringLiteral("77");
    platform::TChart empty;
    // Two title lines; the report takes only the first as its title.
    empty.SetTitleText(QStringList{"Prostoliniowość", "druga linia"});
    // Mode 2, two client lines and the print date, which is shown after the "Wydrukowano: "
    // prefix.
    TRaportDrukowanieWykresow r(2, QStringLiteral("Klient"), QStringLiteral("Miasto"), QStringLiteral("2026-12-10"));
    r.PrepareChartReport(empty, QStringLiteral("Błąd prostoliniowości"), h);
    const PageModel m = r.Layout();
    ASSERT_EQ(m.PageCount(), 1);
    const Page& p = m.pages[0];
    EXPECT_EQ(m.title, "Prostoliniowość");
    EXPECT_EQ(p.First("QRLuzZwrotny")->text, "Błąd prostoliniowości");
    EXPECT_EQ(p.First("QRSysData1")->text, "Wydrukowano: 2026-12-10");
    for (auto [n, t] : {std::pair{"QRMaszyna", "FV-580"}, {"QRDataPom", "10.12.2026"}, {"QROs", "Y"},
                        {"QROperator", "Nowak"}, {"QRFirma", "Zakład"}, {"QRNrSer", "77"},
                        {"QRLabelKlient1", "Klient"}, {"QRLabelKlient2", "Miasto"}})
        EXPECT_EQ(p.First(n)->text, QString::fromUtf8(t)) << n;
    // The copy of an empty chart has no series and a white background.
    EXPECT_EQ(r.QRChart1->chart->SeriesCount(), 0);
    EXPECT_EQ(r.QRChart1->chart->Color(), QColor(Qt::white));
}

TEST(ChartReport, ScaledToThePrintedWidthOnceExceptTheFlatnessMap) {
    struct Case {
        int mode;
        int expectedFont;
    };
    // The screen chart is twice the printed width: fonts and markers halve, except mode 3.
    for (const Case& c : {Case{0, 5}, Case{2, 5}, Case{3, 10}}) {
        platform::TChart chart;
        // Twice the band width, so the copy is scaled by one half: font 10 becomes 5 and marker
        // size 8 becomes 4, except in mode 3, where they stay as they are.
        chart.resize(int(kBandWidth * 2), 400);
        chart.LeftAxis().LabelFont().setPointSize(10);
        auto* s = chart.AddNewSeries<platform::TLineSeries>("S1");
        // Hidden markers are resized but stay hidden.
        s->Pointer().visible = false;
        s->Pointer().horizSize = 8;
        s->AddXY(0, 0);
        s->AddXY(1, 1);
        TRaportDrukowanieWykresow r(c.mode, QString(), QString(), QString());
        r.PrepareChartReport(chart, QString(), TMeasurementHeader{});
        const PageModel m = r.Layout();
        QImage img(int(kPageWidth), int(kPageHeight), QImage::Format_RGB32);
        for (int pass = 0; pass < 2; ++pass) {  // rendering again scales no further
            QPainter painter(&img);
            PaintPage(m.pages[0], painter);
        }
        // QRChart1 holds the copy the page paints; the screen chart itself is not the one checked.
        platform::TChart& copy = *r.QRChart1->chart;
        EXPECT_EQ(copy.LeftAxis().LabelFont().pointSize(), c.expectedFont) << c.mode;
        auto* line = qobject_cast<platform::TLineSeries*>(copy.Series(0));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->Pointer().horizSize, c.mode == 3 ? 8 : 4) << c.mode;
        EXPECT_FALSE(line->Pointer().visible);
    }
}

using ReportTranslation = ReportsFixture;

// Keys match the label names whatever their case; a Text line replaces the prefix before the date;
// Hint lines and unknown labels change nothing; Caption becomes the report's title.
TEST_F(ReportTranslation, TextsFromTheSectionOfTheReport) {
    WriteLanguageFile(
        "[RaportDrukowanieWykresow]\r\nCaption=Chart printout\r\nqrlabel1.caption=Brantova Vkm-30 (EN)\r\n"
        "QRSysData1.Text=Printed: \r\nQRMaszyna.Hint=ignored\r\nNoSuchLabel.Caption=x\r\n"
        "[RTabela1Form]\r\nQRLabel1.Caption=Table of measurements\r\n");
    TRaportDrukowanieWykresow chart(0, QString(), QString(), QStringLiteral("2026-12-10"));
    const PageModel m = chart.Layout();
    EXPECT_EQ(chart.title, "Chart printout");
    EXPECT_EQ(m.pages[0].First("QRLabel1")->text, "Brantova Vkm-30 (EN)");
    EXPECT_EQ(m.pages[0].First("QRSysData1")->text, "Printed: 2026-12-10");
    TCykl none;
    TRTabela1Form table(none, TMeasurementHeader{}, QString(), QString());
    EXPECT_EQ(table.Layout().pages[0].First("QRLabel1")->text, "Table of measurements");
}

// In English the printout's header and footer labels come from the program's English file.
TEST_F(ReportTranslation, ChartPrintoutLabelsInEnglish) {
    // The program's English file goes into the fixture's folder, and the registry then chooses it.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/Vkm30.EN", dir.filePath("Vkm30.EN")));
    platform::appRegistry().writeString(kLanguageChoiceKey, kLanguageChoiceValue, QStringLiteral("EN"));
    TRaportDrukowanieWykresow r(0, QString(), QString(), QStringLiteral("2026-12-10"));
    const PageModel m = r.Layout();
    const Page& p = m.pages[0];
    EXPECT_EQ(p.First("QRSysData1")->text, "Printed: 2026-12-10");
    for (auto [n, t] : {std::pair{"QRLabelDataPom", "Measured on:"}, {"QRLabelMaszyna", "Machine:"},
                        {"QRLabelOs", "Axis:"}, {"QRLabelNrSer", "Serial no.:"},
                        {"QRLabelOperator", "Measured by:"}, {"QRLabelFirma", "Company:"}}) {
        ASSERT_NE(p.First(n), nullptr) << n;
        EXPECT_EQ(p.First(n)->text, t) << n;
        // Not cut off where it prints.
        EXPECT_LE(TextWidth(p.First(n)->text, p.First(n)->font), p.First(n)->rect.width()) << n;
    }
    // No Polish label is left on the page.
    for (const char* polish : {"Wydrukowano", "Data pomiaru", "Maszyna", "Oś", "Nr seryjny", "Pomiar wykonał", "Firma"})
        for (const PlacedItem& it : p.items) EXPECT_FALSE(it.text.startsWith(QString::fromUtf8(polish))) << polish;
}

// The fixed labels of a report as built: name and text of every label that carries words.
std::vector<std::pair<QString, QString>> FixedLabels(Report& r) {
    // Walks each band and its child bands, keeping only labels with at least one letter, so
    // numbers and separators are left out.
    std::vector<std::pair<QString, QString>> out;
    std::function<void(const Band&)> walk = [&](const Band& b) {
        for (const BandItem& it : b.items)
            if (it.kind == ItemKind::Label && std::any_of(it.text.begin(), it.text.end(), [](QChar c) { return c.isLetter(); }))
                out.emplace_back(it.name, it.text);
        for (const Band& c : b.children) walk(c);
    };
    for (const Band& b : r.bands) walk(b);
    return out;
}

// In English every fixed label of the protocol and of the table of measured cycles is printed
// from the program's English file, and fits where it prints.
TEST_F(ReportTranslation, ProtocolAndTableLabelsInEnglish) {
    TCykl cycles;
    // One cycle with one point, so the table has a row to lay out.
    cycles.Add().Punkt.Add().Dystans = 10.0;
    ProtocolData data;
    // Builds fresh reports on every call, so the first set takes the Polish texts and the second
    // the English ones chosen afterwards.
    auto make = [&] {
        std::vector<std::unique_ptr<Report>> r;
        r.push_back(std::make_unique<TFormProtokol>(data, QStringLiteral("2026-12-10")));
        r.push_back(std::make_unique<TRTabela1Form>(cycles, TMeasurementHeader{}, QString(), QString()));
        return r;
    };
    std::vector<std::vector<std::pair<QString, QString>>> polish;
    for (const auto& r : make()) polish.push_back(FixedLabels(*r));

    CloseLanguageFile();
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/Vkm30.EN", dir.filePath("Vkm30.EN")));
    platform::appRegistry().writeString(kLanguageChoiceKey, kLanguageChoiceValue, QStringLiteral("EN"));
    // Read on its own to give the expected text: section named after the report, key being the
    // label name plus ".Caption".
    foundations::IniFile english;
    ASSERT_TRUE(english.load(dir.filePath("Vkm30.EN")));
    const auto reports = make();
    for (size_t i = 0; i < reports.size(); ++i) {
        Report& r = *reports[i];
        SCOPED_TRACE(r.name.toStdString());
        const PageModel m = r.Layout();
        ASSERT_GE(m.PageCount(), 1);
        const Page& page = m.pages[0];
        for (const auto& [name, pl] : polish[i]) {
            SCOPED_TRACE(pl.toStdString());
            // A label with no name cannot be reached by a key in the language file.
            ASSERT_FALSE(name.isEmpty()) << "a fixed label the language file cannot reach";
            const auto en = english.value(r.name, name + QStringLiteral(".Caption"));
            ASSERT_TRUE(en) << name.toStdString() << " has no English line";
            const PlacedItem* it = page.First(name);
            ASSERT_NE(it, nullptr) << name.toStdString();
            EXPECT_EQ(it->text, *en);
            // The English text must fit the label's rectangle in its font.
            EXPECT_LE(TextWidth(it->text, it->font), it->rect.width()) << it->text.toStdString();
        }
        // No Polish letter is left among the page's fixed texts.
        for (const PlacedItem& it : page.items)
            for (QChar c : it.text) EXPECT_FALSE(QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(c)) << it.text.toStdString();
    }
    // Spot checks on one label of each report.
    EXPECT_EQ(reports[0]->Layout().pages[0].First("QRLabelTempPodl")->text, "Material temperature:");
    EXPECT_EQ(reports[1]->Layout().pages[0].First("QRLabelBladPrzod")->text, "Forward error");
}

// The protocol's chart is halved to the printed width and then taken to two thirds: 12 → 6 → 4 and
// 18 → 9 → 6, however often it is laid out or painted.
TEST(ProtocolReport, ChartScaledToThePrintedWidthAndByTwoThirdsOnce) {
    platform::TChart chart;
    chart.resize(int(kBandWidth * 2), 400);
    chart.LeftAxis().LabelFont().setPointSize(12);
    chart.LeftAxis().TitleFont().setPointSize(18);
    ProtocolData d;
    d.chart = &chart;
    TFormProtokol protocol(d, QString());
    QImage img(int(kPageWidth), int(kPageHeight), QImage::Format_RGB32);
    for (int layout = 0; layout < 2; ++layout) {  // a new layout copies the chart afresh
        const PageModel m = protocol.Layout();
        for (int pass = 0; pass < 3; ++pass) {  // preview, then print: drawn again, never smaller
            QPainter painter(&img);
            PaintPage(m.pages[0], painter);
            // Twice the printed width on the screen: half, and two thirds of that.
            EXPECT_EQ(protocol.Wykres->chart->LeftAxis().LabelFont().pointSize(), 4) << layout << pass;
            EXPECT_EQ(protocol.Wykres->chart->LeftAxis().TitleFont().pointSize(), 6) << layout << pass;
        }
    }
}
