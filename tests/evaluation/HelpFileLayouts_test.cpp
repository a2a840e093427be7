// The help pages on the text files: each example of the import page is read by the real reader
// as the page says, and each example of the export page is what the real writer writes for the
// values the page describes. The pages as the build ships them beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "evaluation/TextExports.h"
#include "evaluation/TextImport.h"
#include "foundations/Cp1250.h"
#include "platform/HelpFiles.h"

namespace {

// The <pre id="..."> examples of a help page by id, as text (entities resolved).
std::map<QString, QString> examplesOf(const QString& page) {
    QFile f(QDir(platform::helpFolder()).filePath(page));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    // The lazy `.*?` with DotMatchesEverythingOption lets an example run over several lines yet
    // stop at its own closing tag instead of the last `</pre>` on the page; only blocks whose
    // opening tag reads exactly `<pre id="...">` are collected.
    static const QRegularExpression pre(QStringLiteral("<pre id=\"([^\"]+)\">(.*?)</pre>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    std::map<QString, QString> out;
    for (auto it = pre.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(2);
        // `&lt;` and `&gt;` are resolved before `&amp;`, so a page text of `&amp;lt;` ends as the
        // literal `&lt;`; doing `&amp;` first would turn it into `<`.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Should two blocks share an id, the later one replaces the earlier in the map.
        out[m.captured(1)] = text;
    }
    return out;
}

class HelpFileLayoutsTest : public ::testing::Test {
protected:
    // An example written as a file, as an inspector would save it.
    QString fileOf(const QString& text, const char* name) {
        // The file lands in the fixture's temporary folder, which each test gets afresh, so
        // examples of different tests never meet.
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The text goes to disk as code page 1250 bytes, not UTF-8, so a character such as the
        // degree sign reaches the reader as one byte of that code page.
        f.write(foundations::toCp1250(text));
        return path;
    }
    // What a writer wrote, as text with plain line ends.
    QString written(const char* name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Counting CR LF pairs against every LF byte proves each LF is preceded by CR; a single
        // bare LF anywhere makes the two counts differ.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << name << ": every line ends with CR LF";
        // Decoding from code page 1250 comes before the line ends are reduced, so the comparison
        // with the page text is made on characters, not bytes.
        return foundations::fromCp1250(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QTemporaryDir dir;
};

TEST_F(HelpFileLayoutsTest, EveryImportExampleImportsAsThePageSays) {
    auto examples = examplesOf(QStringLiteral("pliki_importu.html"));
    // The count is exact, so an example added to the page fails here until this test reads it too.
    ASSERT_EQ(examples.size(), 3u);

    TCykl cycles;
    TMeasurementHeader header;
    QString caption;
    // An empty optional means the import reported no error; the caption is an optional output,
    // filled only because a pointer is passed.
    EXPECT_EQ(ImportMeasurementText(fileOf(examples["przyklad-dta"], "p.dta"), cycles, header, &caption), std::nullopt);
    ASSERT_EQ(cycles.Count(), 2);
    // Indexed as [cycle][point][Xa, Xr]; the distances are left out of the table because they are
    // expected to be 100 times the point index.
    const double dta[2][3][2] = {{{0.0, 0.3}, {1.2, 1.6}, {2.1, 2.4}}, {{0.1, 0.2}, {1.3, 1.5}, {2.0, 2.6}}};
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(cycles[c].Punkt.Count(), 3) << c;
        for (int p = 0; p < 3; ++p) {
            EXPECT_DOUBLE_EQ(cycles[c].Punkt[p].Dystans, 100.0 * p);
            EXPECT_DOUBLE_EQ(cycles[c].Punkt[p].Xa, dta[c][p][0]);
            EXPECT_DOUBLE_EQ(cycles[c].Punkt[p].Xr, dta[c][p][1]);
        }
    }
    EXPECT_EQ(caption, QStringLiteral(" Frezarka FV-580 nr 1234"));
    EXPECT_EQ(header.MachineType, QStringLiteral("Frezarka FV-580"));
    EXPECT_EQ(header.Axis, QStringLiteral("X"));
    EXPECT_EQ(header.AirTemperature, QString::fromUtf8("20.0°C"));
    EXPECT_EQ(header.Humidity, QStringLiteral("50 %"));

    TPunkt line;
    // The header is reset so that every value checked below comes from the lda example alone and
    // none is left over from the dta one.
    header = TMeasurementHeader();
    ImportTextReadings(fileOf(examples["przyklad-lda"], "p.lda"), line, header);
    const double lda[] = {0.0, 1.5, 2.1, 1.2, 0.0};
    ASSERT_EQ(line.Count(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(line[k].Dystans, 5.0 * k);  // every 50 mm, in cm
        EXPECT_DOUBLE_EQ(line[k].Xa, lda[k]);
    }
    EXPECT_EQ(header.Axis, QStringLiteral("X"));
    EXPECT_EQ(header.AirTemperature, QStringLiteral("--"));

    TCykl map;
    EXPECT_EQ(LoadFlatnessText(fileOf(examples["przyklad-fda"], "p.fda"), map, header), std::nullopt);
    // At least eight lines, not exactly eight: only the first eight are checked, and further lines
    // the loader may return are not.
    ASSERT_GE(map.Count(), 8);
    for (int l = 0; l < 8; ++l) {
        ASSERT_EQ(map[l].Punkt.Count(), 3) << l;
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(map[l].Punkt[k].Dystans, 20.0 * k);
    }
    EXPECT_DOUBLE_EQ(map[0].Punkt[1].Xa, 1.1);
    EXPECT_EQ(header.MachineType, QStringLiteral("Stol FV-580"));

    // The page's warning holds: a comma as the decimal separator is a format error.
    QString comma = examples["przyklad-dta"];
    // Only the pair "1.2 1.6" is rewritten, so a single reading with commas is enough to turn the
    // whole import into the format error.
    comma.replace(QStringLiteral("1.2 1.6"), QStringLiteral("1,2 1,6"));
    EXPECT_EQ(ImportMeasurementText(fileOf(comma, "comma.dta"), cycles, header), TextImportFormatMessage());
}

TEST_F(HelpFileLayoutsTest, EveryExportExampleIsWhatTheWriterWrites) {
    auto examples = examplesOf(QStringLiteral("pliki_eksportu.html"));
    ASSERT_EQ(examples.size(), 7u);
    // Each row is {Dystans, Xa, Xr} and becomes one point of the list.
    auto points = [](std::initializer_list<std::array<double, 3>> rows) {
        TPunkt p;
        for (const auto& r : rows) {
            TPunktItem& it = p.Add();
            it.Dystans = r[0];
            it.Xa = r[1];
            it.Xr = r[2];
        }
        return p;
    };

    TCykl cycles;
    cycles.Add().Punkt = points({{0, 0.0, 0.3}, {100, 1.2, 1.6}, {200, 2.1, 2.4}});
    cycles.Add().Punkt = points({{0, 0.1, 0.2}, {100, 1.3, 1.5}, {200, 2.0, 2.6}});
    ExportPositioningText(cycles, dir.filePath("poz.txt"));
    // Both sides go through toStdString so that a mismatch prints as readable text.
    EXPECT_EQ(written("poz.txt").toStdString(), examples["eksport-pozycjonowanie"].toStdString());

    TVelValue velocity;
    for (double v : {0.0, 12.5, 25.0, 25.003}) velocity.Add().Value = v;
    ExportVelocityText(velocity, dir.filePath("v.txt"));
    EXPECT_EQ(written("v.txt").toStdString(), examples["eksport-predkosc"].toStdString());

    ExportStraightnessText(points({{0, 0.0, 0}, {5, 1.5, 0}, {10, 2.1, 0}, {15, 1.2, 0}, {20, 0.0, 0}}),
                           dir.filePath("s.txt"));
    EXPECT_EQ(written("s.txt").toStdString(), examples["eksport-prostoliniowosc"].toStdString());

    TCykl map;
    map.Add().Punkt = points({{0, 0.0, 0}, {20, 1.1, 0}, {40, 0.0, 0}});
    map.Add().Punkt = points({{0, 0.0, 0}, {20, -0.7, 0}, {40, 0.0, 0}});
    ExportFlatnessText(map, dir.filePath("m.txt"));
    EXPECT_EQ(written("m.txt").toStdString(), examples["eksport-mapa"].toStdString());

    ExportAngularText(points({{0, 0.0, 0.0}, {30, 1.5, -0.8}, {60, 2.1, -1.2}}), dir.filePath("k.txt"));
    EXPECT_EQ(written("k.txt").toStdString(), examples["eksport-katowe"].toStdString());

    // Two axis titles come first, then the (x, y) pairs that are written.
    ChartExportValues time{QStringLiteral("Czas [s]"), QString::fromUtf8("Dystans [µm]"), {{0, 0.5}, {0.001, 0.75}, {0.002, -0.25}}};
    ExportFftTimeText(time, dir.filePath("t.txt"));
    EXPECT_EQ(written("t.txt").toStdString(), examples["eksport-drgania-czas"].toStdString());
    ChartExportValues spectrum{QString::fromUtf8("Częstotliwość [Hz]"), QString::fromUtf8("Amplituda [µm]"), {{1, 0.5}, {2, 0.25}, {3, 1.0}}};
    ExportFftSpectrumText(spectrum, dir.filePath("w.txt"));
    EXPECT_EQ(written("w.txt").toStdString(), examples["eksport-drgania-widmo"].toStdString());
}

}  // namespace
