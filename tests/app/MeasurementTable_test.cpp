// The measured-cycles table page, the text imports of the three types and the default point
// lists beside the program, through the real window.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/PointLists.h"
#include "MainWindowFixture.h"
#include "app/dialogs/DialogParts.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/InfoForm.h"
#include "app/rules/MeasurementTable.h"
#include "app/runs/PositioningRun.h"
#include "foundations/MeasurementModes.h"
#include "platform/Registry.h"

namespace {

class MeasurementTableTest : public MainWindowTest {
protected:
    // Clears the file dialog hook before the base teardown, because a hook set in a test captures
    // that test's locals by reference and would otherwise outlive them.
    void TearDown() override {
        setFileDialogHook({});
        MainWindowTest::TearDown();
    }
    // Cycles of `points` targets each, 10 mm apart, the last target at 100 mm with Xa 3 µm.
    void fillCycles(int cycles, int points) {
        // Works on the document's cycle list directly, so the table shows these values without any
        // run. With cycles=1 and points=11, the targets are 0, 10 .. 100 mm. Every Xa is 0 except
        // the last, which is 3, and every Xr is -1.25.
        TCykl& c = form()->Document().PositioningCycles;
        c.Clear();
        for (int k = 0; k < cycles; ++k) {
            TPunkt& p = c.Add().Punkt;
            for (int i = 0; i < points; ++i) {
                TPunktItem& it = p.Add();
                it.Dystans = 10.0 * i;
                // Points other than the last carry 0.5 µm per cycle index, so cycle k (0-based) is
                // told apart by its Xa. For example, k=299 gives 149.5.
                it.Xa = i == points - 1 ? 3.0 : 0.5 * k;
                it.Xr = -1.25;
            }
        }
    }
    // Fails the current test at once if the file cannot be opened. The bytes are written
    // unchanged, so CRLF line ends reach the importer as given.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(MeasurementTableTest, TableShowsTheCurrentCycleAndGoesBackToTheChart) {
    start();
    TMainForm& f = *form();
    // Switches to the positioning page first, so the table command acts on positioning cycles.
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    fillCycles(1, 11);
    // The current cycle counts from 1, and fillCycles made exactly one cycle.
    f.PositioningControl().CurrentCycle() = 1;
    f.Commands().Start1->setEnabled(true);
    // With the page's start button off, showing the table must leave the menu's Start off too, as
    // the next checks show.
    Control<QPushButton>(&f, "ButtonPozStart")->setEnabled(false);
    f.Commands().TabelaPomiarow->setEnabled(true);
    f.Commands().TabelaPomiarow->trigger();

    // Page 7 is the table and page 3 is the chart. Row 0 holds the headings, and rows 1..11 hold
    // the 11 points, so there are 12 rows.
    EXPECT_EQ(int(f.ShownPage()), 7);
    EXPECT_FALSE(f.Commands().Start1->isEnabled());
    auto* grid = Control<QTableWidget>(&f, "CyklGrid");
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->item(0, 0)->text(), f.Document().PointColumnCaption);
    EXPECT_EQ(grid->item(0, 1)->text(), f.Document().DistanceColumnCaption + " [mm]");
    EXPECT_EQ(grid->item(0, 4)->text(), "Da [mm]");
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(grid->item(r, 0)->text(), QString::number(r - 1));
    // 100 mm and 3 µm: 100.003 with the system's separator (Polish here).
    EXPECT_EQ(grid->item(11, 1)->text(), "100,000");
    EXPECT_EQ(grid->item(11, 2)->text(), "3,000");
    // Da is 100 mm + 3 µm = 100.003, and Dr in the next line is 100 mm − 0.00125 mm = 99.99875,
    // shown as 99.999.
    EXPECT_EQ(grid->item(11, 4)->text(), "100,003");
    EXPECT_EQ(grid->item(11, 5)->text(), "99,999");  // -1.25 µm, rounded to 3 decimals
    // The first column keeps the fixed 80 px that MeasurementTableColumnWidths gives column 0.
    EXPECT_EQ(grid->columnWidth(0), 80);

    // In inch units the positions are in inches, and their headings say so.
    f.Settings().LengthUnit = 1;
    // Goes back to the chart first, so the next trigger builds the table again with the inch
    // setting.
    Control<QPushButton>(&f, "ButtonTabelaBledu1")->click();
    f.Commands().TabelaPomiarow->trigger();
    EXPECT_EQ(grid->item(0, 1)->text(), f.Document().DistanceColumnCaption + " [in]");
    EXPECT_EQ(grid->item(0, 4)->text(), "Da [in]");
    EXPECT_EQ(grid->item(0, 5)->text(), "Dr [in]");
    // 100 / 25.4 = 3.937007.., shown with 5 decimals. Da is 100.003 / 25.4 = 3.937126.., shown as
    // 3,93713.
    EXPECT_EQ(grid->item(11, 1)->text(), "3,93701");
    EXPECT_EQ(grid->item(11, 2)->text(), "3,000");  // deviations stay in µm
    EXPECT_EQ(grid->item(11, 4)->text(), "3,93713");
    // Resets the unit and rebuilds the table, so the steps below start again from millimetres.
    f.Settings().LengthUnit = 0;
    f.Commands().TabelaPomiarow->trigger();

    // "&Wykres": back to the chart, the menu's Start as the page's start button is.
    Control<QPushButton>(&f, "ButtonTabelaBledu1")->click();
    EXPECT_EQ(int(f.ShownPage()), 3);
    EXPECT_FALSE(f.Commands().Start1->isEnabled());
    // With the page's start button on, leaving the table must turn the menu's Start on. It copies
    // that button in both directions.
    Control<QPushButton>(&f, "ButtonPozStart")->setEnabled(true);
    f.Commands().TabelaPomiarow->trigger();
    Control<QPushButton>(&f, "ButtonTabelaBledu1")->click();
    EXPECT_TRUE(f.Commands().Start1->isEnabled());
    grid->resize(900, 330);
    grid->show();
    QCoreApplication::processEvents();
    // Saves a picture of the grid to a fixed path. No check depends on it.
    grid->grab().save(QStringLiteral("/tmp/shots/table_page.png"));
}

TEST_F(MeasurementTableTest, CyclesAbove255AreListed) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    // 300 cycles of 3 points each. The table then has a heading row and 3 point rows, 4 in all,
    // for the chosen cycle.
    fillCycles(300, 3);
    // A cycle number above 255 must still select its own cycle. The check on row 1 reads point 0
    // of cycle 300, whose Xa comes from k=299.
    f.PositioningControl().CurrentCycle() = 300;
    f.Commands().TabelaPomiarow->setEnabled(true);
    f.Commands().TabelaPomiarow->trigger();
    auto* grid = Control<QTableWidget>(&f, "CyklGrid");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(1, 2)->text(), "149,500");  // 0.5 × 299 of cycle 300
}

TEST(MeasurementTableRules, ColumnsAndTextPosition) {
    // 80 + 5 × 101 = 585: the first column gets 80 and the other five split the rest evenly.
    EXPECT_EQ(MeasurementTableColumnWidths(585), (std::array<int, 6>{80, 101, 101, 101, 101, 101}));
    // A client width of 50 is less than the first column's 80, so nothing is left for column 1.
    EXPECT_EQ(MeasurementTableColumnWidths(50)[1], 0);
    // For cell x 0, width 90 and text 30: the text ends at 90 − 90/3 = 60, so it starts at 30.
    EXPECT_EQ(MeasurementTableTextX(0, 90, 30), 30);  // ends 30 px (a third) before the edge
    // Columns that need more keep it, the others share the rest; too little room: all scroll.
    const struct {
        int client;
        std::array<int, 6> needed, widths;
    } cases[] = {
        {585, {60, 90, 90, 90, 90, 90}, {80, 101, 101, 101, 101, 101}},
        {585, {90, 150, 0, 0, 0, 0}, {90, 150, 86, 86, 86, 86}},
        {585, {0, 150, 90, 0, 0, 0}, {80, 150, 90, 88, 88, 88}},  // 90 fits no share of 88 once 150 is taken
        {585, {200, 200, 200, 200, 200, 200}, {200, 200, 200, 200, 200, 200}},
    };
    // In the second case, 90 + 150 leave 345 for four columns, so each gets 86 (345/4 = 86.25,
    // rounded down). In the last case 6 × 200 exceeds 585, so every column keeps its need.
    for (const auto& c : cases) EXPECT_EQ(MeasurementTableColumnWidths(c.client, c.needed), c.widths);
    // The widest value ends a third before the edge and still starts inside its cell.
    for (int text : {0, 10, 60, 121}) {
        const int w = MeasurementTableNeededWidth(0, text);
        // 4 px is the smallest left offset the check accepts for any text width, including 0 and
        // 121.
        EXPECT_GE(MeasurementTableTextX(0, w, text), 4) << text;
    }
    // The heading's 100 px plus 8 px of margin gives 108.
    EXPECT_EQ(MeasurementTableNeededWidth(100, 10), 108);  // the heading with a margin each side
}

TEST_F(MeasurementTableTest, ImportOfEachTypeStartsInItsDataFolder) {
    start();
    TMainForm& f = *form();
    const struct {
        // Each case pairs a measurement mode with an import file, its text, and the settings
        // folder the open dialog must start in.
        uint8_t mode;
        const char* name;
        QByteArray text;
        QString folder;
    } cases[] = {
        {kModePositioning, "run.dta", "Tokarka\r\ns\r\nY\r\n12\r\n20.36 19.94\r\n/1.5 -1.5\r\n/2 -2\r\n$3 -3\r\n/4 -4\r\n/5 -5\r\n#6 -6\r\n", f.Settings().PositioningDir},
        {kModeStraightness, "line.lda", "Frezarka\r\nx\r\nZ\r\n50\r\n/1.5\r\n/-2\r\n#3\r\n", f.Settings().StraightnessDir},
        {kModeFlatness, "plate.fda", [] {
             QByteArray t = "Plyta\r\nabc\r\n25\r\n";
             for (int l = 0; l < 8; ++l) t += "/" + QByteArray::number(l) + "\r\n/1\r\n#2\r\n";
             return t;
         }(), f.Settings().FlatnessDir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.text);
        QString initial;
        // Records the dialog's starting folder and answers with the file just written, so the
        // import runs without a real dialog.
        setFileDialogHook([&](const FileDialogSettings& s, bool) -> std::optional<QString> {
            initial = s.InitialDir;
            return path;
        });
        f.Document().MeasurementMode = c.mode;
        // Marks the data as saved, so no unsaved-data question stops the import before the file
        // dialog.
        form()->Saved().DataSaved = form()->Saved().FlatnessDataSaved = true;
        f.Commands().ImportDanych->setEnabled(true);
        f.Commands().ImportDanych->trigger();
        EXPECT_EQ(initial, c.folder);
        // The starting folder must come from the settings and must not be a fixed drive root.
        EXPECT_NE(initial, "c:\\");
    }
    // Every import runs in the same window, so each type's result is checked once after the loop.
    // The positioning text gives 2 cycles of 3 points.
    ASSERT_EQ(f.Document().PositioningCycles.Count(), 2);
    EXPECT_EQ((f.Document().PositioningCycles)[1].Punkt[2].Xa, 6.0);
    ASSERT_EQ(f.Document().StraightnessPoints.Count(), 3);
    EXPECT_EQ((f.Document().StraightnessPoints)[2].Xa, 3.0);
    EXPECT_EQ((f.Document().FlatnessLines)[7].Punkt[0].Xa, 7.0);
    // Flatness data that has just been imported counts as unsaved, while the compensation table
    // command becomes available.
    EXPECT_FALSE(form()->Saved().FlatnessDataSaved);
    EXPECT_TRUE(f.Commands().TabelaKompensacji1->isEnabled());
}

TEST_F(MeasurementTableTest, ImportOverUnsavedDataAsksFirstAndCancelKeepsIt) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    fillCycles(1, 4);
    form()->Saved().DataSaved = false;
    bool dialogShown = false;
    // Flags whether the file dialog was reached at all. Returning no file would also cancel it.
    setFileDialogHook([&](const FileDialogSettings&, bool) -> std::optional<QString> {
        dialogShown = true;
        return std::nullopt;
    });
    // Answers Cancel to the unsaved-data question and keeps each request in the fixture's list of
    // messages.
    setMessageDlgHook([this](const MessageDlgRequest& r) {
        messages.push_back(r);
        return int(mrCancel);
    });
    f.Commands().ImportDanych->setEnabled(true);
    f.Commands().ImportDanych->trigger();
    // Cancel stops the import before the file dialog, so the 4 points from fillCycles and the
    // unsaved flag stay as they were.
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ((f.Document().PositioningCycles)[0].Punkt.Count(), 4);
    EXPECT_FALSE(form()->Saved().DataSaved);
    EXPECT_FALSE(messages.empty());
}

TEST_F(MeasurementTableTest, DefaultPointListsAreWrittenAtTheEndAndReadAtStart) {
    start();
    {
        TMainForm& f = *form();
        for (double d : {0.0, 50.0, 125.5}) f.Document().TargetPoints.Add().Dystans = d;
        f.Commands().PunktyZListy->setChecked(true);  // as the points editor's OK leaves it
        f.Document().AngularTargetPoints.Add().Dystans = 90.0;
    }
    // Ending the program writes the default point lists next to the program's data folder, here
    // the test's temporary folder.
    app::EndProgram(program);
    EXPECT_TRUE(QFile::exists(DefaultPositioningListPath(dir.path() + '/')));
    EXPECT_TRUE(QFile::exists(DefaultAngularListPath(dir.path() + '/')));

    // A fresh start must read both lists back: 3 positioning targets, with 125.5 last, and 1
    // angular target, and the tick must be on.
    start();
    TMainForm& f = *form();
    EXPECT_TRUE(f.Commands().PunktyZListy->isChecked());
    ASSERT_EQ(f.Document().TargetPoints.Count(), 3);
    EXPECT_EQ((f.Document().TargetPoints)[2].Dystans, 125.5);
    ASSERT_EQ(f.Document().AngularTargetPoints.Count(), 1);
    EXPECT_TRUE(f.Commands().PunktyPozycjonowania1->isEnabled());
}

// Without "Punkty z listy" the positioning list on disk is neither read nor written over (the
// targets a run learns are not a list); the angular list returns at every start and is kept at
// every end. Reading the settings again with the tick on reads both lists.
TEST_F(MeasurementTableTest, PositioningListFollowsPointsFromList) {
    const QString dtp = DefaultPositioningListPath(dir.path() + '/');
    const QString dtk = DefaultAngularListPath(dir.path() + '/');
    TPunkt stored, angular;
    for (double d : {0.0, 250.0}) stored.Add().Dystans = d;
    angular.Add().Dystans = 45.0;
    SavePointList(stored, dtp);
    SavePointList(angular, dtk);
    // Writes the option under the key name spelled exactly as the program reads it, with the tick
    // off before the first start.
    platform::appRegistry().writeString(QString(kSettingsKey) + "\\Options", "PonitsFromList", "0");
    start();
    {
        TMainForm& f = *form();
        EXPECT_FALSE(f.Commands().PunktyZListy->isChecked());
        EXPECT_EQ(f.Document().TargetPoints.Count(), 0);
        ASSERT_EQ(f.Document().AngularTargetPoints.Count(), 1);
        EXPECT_EQ((f.Document().AngularTargetPoints)[0].Dystans, 45.0);
        // These targets exist only in memory. With the tick off, ending must leave the 2-point
        // list on disk unchanged.
        for (double d : {0.0, 10.0, 20.0}) f.Document().TargetPoints.Add().Dystans = d;  // learned by a run
        f.Document().AngularTargetPoints.Add().Dystans = 90.0;
    }
    app::EndProgram(program);
    TPunkt onDisk;
    LoadPointList(onDisk, dtp);
    ASSERT_EQ(onDisk.Count(), 2);
    EXPECT_EQ(onDisk[1].Dystans, 250.0);
    LoadPointList(onDisk, dtk);
    // The angular list is written at every end, so it now holds both 45 and 90.
    EXPECT_EQ(onDisk.Count(), 2);

    start();
    TMainForm& f = *form();
    EXPECT_EQ(f.Document().TargetPoints.Count(), 0);
    // Turns the tick back on in the settings, then has the window read its configuration again.
    // That read also loads the positioning list.
    platform::appRegistry().writeString(QString(kSettingsKey) + "\\Options", "PonitsFromList", "1");
    Control<QPushButton>(&f, "Button19")->click();  // "Odczyt Konfiguracji"
    EXPECT_TRUE(f.Commands().PunktyZListy->isChecked());
    ASSERT_EQ(f.Document().TargetPoints.Count(), 2);
    EXPECT_EQ((f.Document().TargetPoints)[1].Dystans, 250.0);
    EXPECT_TRUE(f.Commands().PunktyPozycjonowania1->isEnabled());
}

// With no targets, ending writes neither list, and the tick saved as on comes back off at the next
// start.
TEST_F(MeasurementTableTest, NoTargetsWriteNoListAndTurnListPointsOff) {
    start();
    form()->Document().TargetPoints.Clear();
    form()->Commands().PunktyZListy->setChecked(true);
    app::EndProgram(program);
    EXPECT_FALSE(QFile::exists(DefaultPositioningListPath(dir.path() + '/')));
    EXPECT_FALSE(QFile::exists(DefaultAngularListPath(dir.path() + '/')));
    start();
    EXPECT_FALSE(form()->Commands().PunktyZListy->isChecked());
    EXPECT_EQ(form()->Document().TargetPoints.Count(), 0);
}

}  // namespace
