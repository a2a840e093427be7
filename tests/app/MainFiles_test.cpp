// The main window's file commands: save and open through the menu with the file dialogs
// answered by the test, the save question, damaged files, recent files, the command line and
// the target points editor.
#include <QAction>
#include <cerrno>
#include <cstring>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <optional>

#include "evaluation/MeasurementFilesDocument.h"
#include "MainWindowFixture.h"
#include "app/dialogs/PunktyPoz.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PositioningStats.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "support/FifoFile.h"

namespace {

// Builds `count` cycles of `points` points each. The point j of cycle k gets Dystans 100*j+offset,
// Xa 0.5*j+k+0.25 and Xr -0.75*j-k; for k=1, j=2 that is 200+offset, 2.25 and -2.5. All these
// values are exact in binary, so exact comparison still holds after a file round trip.
TCykl cycles(int count, int points, double offset = 0.0) {
    TCykl c;
    for (int k = 0; k < count; ++k) {
        TPunkt& p = c.Add().Punkt;
        for (int j = 0; j < points; ++j) {
            TPunktItem& it = p.Add();
            it.Dystans = 100.0 * j + offset;
            it.Xa = 0.5 * j + k + 0.25;
            it.Xr = -0.75 * j - k;
        }
    }
    return c;
}

// Exact field-by-field equality, with equal counts required.
bool same(const TPunkt& a, const TPunkt& b) {
    if (a.Count() != b.Count()) return false;
    for (int j = 0; j < a.Count(); ++j)
        if (a[j].Dystans != b[j].Dystans || a[j].Xa != b[j].Xa || a[j].Xr != b[j].Xr) return false;
    return true;
}

// Cycles are compared one by one through the point comparison.
bool same(const TCykl& a, const TCykl& b) {
    if (a.Count() != b.Count()) return false;
    for (int k = 0; k < a.Count(); ++k)
        if (!same(a[k].Punkt, b[k].Punkt)) return false;
    return true;
}

// Builds a point list from {Dystans, Xa, Xr} triples.
TPunkt points(std::initializer_list<std::array<double, 3>> values) {
    TPunkt p;
    for (const auto& v : values) {
        TPunktItem& it = p.Add();
        it.Dystans = v[0];
        it.Xa = v[1];
        it.Xr = v[2];
    }
    return p;
}

}  // namespace

class MainFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Records every file dialog and answers with the test's path, where nullopt means
        // cancelled. Once a save answer has been used it is replaced by saveAnswerNext, which is
        // empty unless a test sets it. So when a failed write opens the save dialog again, that
        // second dialog is cancelled.
        setFileDialogHook([this](const FileDialogSettings& s, bool save) {
            dialogs.push_back({s, save});
            const std::optional<QString> a = save ? saveAnswer : openAnswer;
            if (save && saveAnswer) saveAnswer = saveAnswerNext;
            return a;
        });
        // The save question gets saveQuestionAnswer. Any other box answers Ok when it has that
        // button, and No otherwise.
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            // The save question (Yes, No, Cancel) gets the test's answer; others their first.
            if (r.buttons == (mbYes | mbNo | mbCancel)) return saveQuestionAnswer;
            return r.buttons & mbOK ? int(mrOk) : int(mrNo);
        });
    }
    void TearDown() override {
        setFileDialogHook({});
        MainWindowTest::TearDown();
    }
    // Clears the start-up messages and marks all four data kinds as saved, so that no save
    // question comes up until the test leaves data unsaved.
    void startWindow() {
        start();
        f = form();
        messages.clear();
        f->Saved().DataSaved = f->Saved().VelocityDataSaved = f->Saved().FlatnessDataSaved = f->Saved().ExtraDataSaved = true;
    }
    // The current type of the window, as its page entry would leave it.
    void onType(int mode) {
        f->Document().MeasurementMode = uint8_t(mode);
        // The page for each mode from 0 to 5. Modes 0 and 2 share page 3, and other modes are out
        // of range for this table.
        const int pages[] = {3, 4, 3, 8, 5, 9};
        f->ShowPage(MainPage(pages[mode]));
    }
    // Finds the menu action by its object name. A missing action fails the test and returns before
    // the trigger.
    void trigger(const char* command) {
        QAction* a = MenuCommand(*f, QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        a->trigger();
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    int messagesOfType(TMsgDlgType type) const {
        int n = 0;
        for (const auto& m : messages) n += m.type == type;
        return n;
    }

    struct Dialog {
        FileDialogSettings settings;
        bool save;
    };
    TMainForm* f = nullptr;
    std::vector<Dialog> dialogs;
    std::optional<QString> openAnswer, saveAnswer, saveAnswerNext;
    // Unless a test sets it, the save question is answered No.
    int saveQuestionAnswer = mrNo;
};

TEST_F(MainFilesTest, PositioningRunSavedThroughTheMenuOpensWithTheSameData) {
    startWindow();
    onType(0);
    const TCykl run = cycles(2, 6, 10.0);
    f->Document().PositioningCycles = run;
    f->Files().MeasurementHeader().MachineType = "VMC 800";
    f->Files().MeasurementHeader().SerialNumber = "12/34";
    f->Files().MeasurementHeader().Axis = "X";
    f->Saved().DataSaved = false;

    const QString file = path("run1.dt2");
    saveAnswer = file;
    trigger("Zapisz1");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    // The default name joins the header's machine type, serial number and axis, with spaces and
    // slashes turned into underscores: "VMC 800", "12/34" and "X" give VMC_80012_34X.
    EXPECT_EQ(dialogs[0].settings.FileName, "VMC_80012_34X");
    EXPECT_EQ(dialogs[0].settings.DefaultExt, ".dt2");
    EXPECT_EQ(dialogs[0].settings.InitialDir, f->Settings().PositioningDir);
    EXPECT_TRUE(dialogs[0].settings.Filter.contains("*.dt2")) << dialogs[0].settings.Filter.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(f->Saved().DataSaved);
    // The title is the mode's caption, then " - " and the file name without its folder.
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0] + " - run1.dt2");
    EXPECT_EQ(f->Settings().RecentPositioning.Entry(0), file);
    // Right after a save nothing is unsaved, so Save is disabled.
    EXPECT_FALSE(f->Commands().Zapisz1->isEnabled());

    // Another run in the window, then the saved one opened again.
    f->Document().PositioningCycles = cycles(3, 7);
    // The header is cleared, so the loaded fields can only have come from the file.
    f->Files().MeasurementHeader() = TMeasurementHeader{};
    openAnswer = file;
    trigger("Otworz1");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].settings.InitialDir, f->Settings().PositioningDir);
    EXPECT_TRUE(same(f->Document().PositioningCycles, run));
    EXPECT_EQ(f->Files().MeasurementHeader().MachineType, "VMC 800");
    EXPECT_EQ(f->Files().MeasurementHeader().Axis, "X");
    // The target points are the points of cycle 1 of the opened run, and the start point equals
    // the first Dystans, 10.
    EXPECT_TRUE(same(f->Document().TargetPoints, run[1].Punkt));
    EXPECT_EQ(f->Settings().StartPoint, 10.0);
    EXPECT_EQ(Control<QStackedWidget>(f, "NotebookButton")->currentIndex(), 1);  // the review page
    EXPECT_TRUE(Control<QPushButton>(f, "ButtonPozUsun")->isEnabled());
    EXPECT_TRUE(f->Commands().Zapiszjako1->isEnabled());
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0] + " - run1.dt2");
    EXPECT_EQ(messagesOfType(TMsgDlgType::mtError), 0);
}

// The window evaluates its run again after the run changed (a value changed in place, another
// file opened over it): what it shows is the evaluation of the changed run, never the last one.
TEST_F(MainFilesTest, AnEvaluationAfterTheRunChangedIsThatOfTheChangedRun) {
    startWindow();
    onType(0);
    // Recomputes the means and sigmas from an independent copy of the expected run, then compares
    // them with what the window holds as its forward and backward statistics.
    const auto expectEvaluationOf = [this](const TCykl& run) {
        const TCykl fresh(run);  // its own flat copy
        TPunkt means, sigmas;
        evaluation::ComputePointMeans(fresh, means);
        evaluation::ComputePointSigmas(fresh, sigmas);
        EXPECT_TRUE(same(f->Document().ForwardStats, means));
        EXPECT_TRUE(same(f->Document().BackwardStats, sigmas));
    };
    const QString first = path("first.dt2"), second = path("second.dt2");
    SavePositioningFile(first, TMeasurementHeader(), cycles(3, 6));
    SavePositioningFile(second, TMeasurementHeader(), cycles(2, 8, 5.0));
    openAnswer = first;
    trigger("Otworz1");
    expectEvaluationOf(cycles(3, 6));

    (f->Document().PositioningCycles)[1].Punkt[2].Xa += 4;
    f->Summary().EvaluatePositioning(true);
    TCykl changed = cycles(3, 6);
    changed[1].Punkt[2].Xa += 4;
    expectEvaluationOf(changed);

    openAnswer = second;
    trigger("Otworz1");
    // The second file has a different shape, 2 cycles of 8 points, so statistics left over from
    // the first file would not match.
    expectEvaluationOf(cycles(2, 8, 5.0));
}

TEST_F(MainFilesTest, EachTypeOpensOnItsPage) {
    startWindow();
    TMeasurementHeader h;
    h.MachineType = "Tokarka";
    const TPunkt line = points({{0, 1.5, 0}, {10, -2.25, 0}, {20, 0.5, 0}, {30, 3, 0}});
    TVelValue velocity;
    for (double v : {12.5, 13.0, 12.75}) velocity.Add().Value = v;
    TCykl lines = cycles(5, 4);
    // Byte i is i*7 kept in 8 bits, so every sample is known and a byte lost or out of place would
    // show.
    QByteArray samples(kFftSampleBytes, '\0');
    for (int i = 0; i < samples.size(); ++i) samples[i] = char(i * 7);

    SaveVelocityFile(path("v.dt3"), h, velocity);
    SavePointSeriesFile(path("s.dt4"), h, line);
    // The last three arguments come back as the flatness settings: 4 horizontal lines, 5 vertical
    // lines and method 1.
    SaveFlatnessFile(path("m.dt5"), h, lines, 4, 5, 1);
    SavePointSeriesFile(path("a.dt6"), h, points({{0, 1, 2}, {90, 3, 4}, {180, 5, 6}}));
    SaveFftFile(path("f.dt7"), h, samples);

    struct Row {
        int mode;
        const char* file;
        std::function<void()> check;
    };
    const std::vector<Row> rows = {
        {1, "v.dt3", [&] {
             ASSERT_EQ(f->Document().VelocitySamples.Count(), 3);
             EXPECT_EQ((f->Document().VelocitySamples)[2].Value, 12.75);
         }},
        {2, "s.dt4", [&] { EXPECT_TRUE(same(f->Document().StraightnessPoints, line)); }},
        {3, "m.dt5", [&] {
             // The loaded list holds kFlatnessMaxLines lines even though the file was given 5
             // cycles. The fifth line still matches the one saved.
             EXPECT_EQ(f->Document().FlatnessLines.Count(), kFlatnessMaxLines);
             EXPECT_TRUE(same((f->Document().FlatnessLines)[4].Punkt, lines[4].Punkt));
             EXPECT_EQ(f->Settings().FlatnessHLines, 4);
             EXPECT_EQ(f->Settings().FlatnessVLines, 5);
             EXPECT_EQ(f->Settings().FlatnessMethod, 1);
         }},
        {4, "a.dt6", [&] {
             EXPECT_EQ(f->Document().AngularPoints.Count(), 3);
             EXPECT_TRUE(same(f->Document().AngularTargetPoints, f->Document().AngularPoints));
             EXPECT_EQ(Control<QPushButton>(f, "BStartPK")->text(), "&Pomiar");
         }},
        {5, "f.dt7", [&] { EXPECT_EQ(f->Files().FftSamples(), samples); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        // The mode is set before the open, so the dialog's filter and the page follow that mode.
        onType(r.mode);
        f->Files().MeasurementHeader() = TMeasurementHeader{};
        openAnswer = path(r.file);
        trigger("Otworz1");
        r.check();
        EXPECT_EQ(f->Files().MeasurementHeader().MachineType, "Tokarka");
        EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[size_t(r.mode)] + " - " + r.file);
        // Each mode keeps its own list of recent files, with the opened file first.
        EXPECT_EQ(f->Files().RecentFiles(r.mode).Entry(0), path(r.file));
        EXPECT_TRUE(dialogs.back().settings.Filter.contains(MeasurementFileExtension(r.mode)));
    }
    // Only open dialogs are recorded in this test, one per row. Index 1 is therefore mode 2 and
    // index 3 is mode 4.
    EXPECT_EQ(dialogs[1].settings.InitialDir, f->Settings().StraightnessDir);
    EXPECT_EQ(dialogs[3].settings.InitialDir, f->Settings().AngularDir);
    EXPECT_EQ(messagesOfType(TMsgDlgType::mtError), 0);
}

TEST_F(MainFilesTest, CancelledSaveDialogLeavesTheDataUnsavedAndThePendingOpenUndone) {
    startWindow();
    onType(0);
    const TCykl run = cycles(2, 6);
    f->Document().PositioningCycles = run;
    f->Saved().DataSaved = false;
    const QString title = f->windowTitle();

    // The save command, its dialog cancelled.
    trigger("Zapisz1");
    // With no saveAnswer the dialog returns nullopt, which is a cancel, so the data stays unsaved
    // and Save stays enabled.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(f->Saved().DataSaved);
    EXPECT_EQ(f->windowTitle(), title);
    EXPECT_TRUE(f->Commands().Zapisz1->isEnabled());

    // A file that cannot be written: its message, then the dialog again (cancelled here).
    saveAnswer = path("no-such-folder/run.dt2");
    // The failed write shows an error and opens the dialog again with the failed path preset.
    // saveAnswerNext is empty, so this second dialog is cancelled.
    trigger("Zapisz1");
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(messagesOfType(TMsgDlgType::mtError), 1);
    EXPECT_EQ(dialogs[2].settings.FileName, path("no-such-folder/run.dt2"));
    EXPECT_FALSE(f->Saved().DataSaved);
    // Only the first dialog is kept, so the indices used below start again at 1.
    dialogs.erase(dialogs.begin() + 1, dialogs.end());

    // Open while unsaved: Yes to the question, the save dialog cancelled: nothing is opened.
    saveQuestionAnswer = mrYes;
    openAnswer = path("other.dt2");
    // The file to open exists, so only the cancelled save can stop it from being opened.
    SavePositioningFile(*openAnswer, TMeasurementHeader{}, cycles(3, 7));
    trigger("Otworz1");
    // Only the save dialog opened. The open dialog never came, and the recent list stays empty.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[1].save);
    EXPECT_FALSE(f->Saved().DataSaved);
    EXPECT_TRUE(same(f->Document().PositioningCycles, run));
    EXPECT_EQ(f->windowTitle(), title);
    EXPECT_EQ(f->Settings().RecentPositioning.Entry(0), QString());

    // Cancel to the question: no dialog at all. No: opened without saving.
    saveQuestionAnswer = mrCancel;
    trigger("Otworz1");
    // After Cancel no dialog opens at all.
    EXPECT_EQ(dialogs.size(), 2u);
    saveQuestionAnswer = mrNo;
    // After No the open dialog comes, the other run is loaded, and the window counts as saved.
    trigger("Otworz1");
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_FALSE(dialogs[2].save);
    EXPECT_TRUE(same(f->Document().PositioningCycles, cycles(3, 7)));
    EXPECT_TRUE(f->Saved().DataSaved);
}

TEST_F(MainFilesTest, YesToTheQuestionSavesThenOpens) {
    startWindow();
    onType(2);
    f->Document().StraightnessPoints = points({{0, 1, 0}, {5, 2, 0}});
    f->Saved().DataSaved = false;
    SavePointSeriesFile(path("next.dt4"), TMeasurementHeader{}, points({{0, 7, 0}}));
    saveQuestionAnswer = mrYes;
    saveAnswer = path("first");  // the default extension is added
    openAnswer = path("next.dt4");
    trigger("Otworz1");
    // The save dialog comes first, then the open dialog.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[0].save);
    TPunkt saved;
    LoadPointSeriesFile(path("first.dt4"), saved, nullptr);
    EXPECT_TRUE(same(saved, points({{0, 1, 0}, {5, 2, 0}})));
    EXPECT_TRUE(same(f->Document().StraightnessPoints, points({{0, 7, 0}})));
    // The list holds four entries, newest first and padded with empty strings. The opened file
    // comes ahead of the one saved just before it.
    EXPECT_EQ(f->Settings().RecentStraightness.Entries(), (QStringList{path("next.dt4"), path("first.dt4"), "", ""}));
}

TEST_F(MainFilesTest, DamagedFileTakesTheFailurePath) {
    startWindow();
    onType(0);
    f->Document().PositioningCycles = cycles(2, 6);
    // A header and a stream that says 2 cycles and ends inside the first.
    QByteArray bytes = TMeasurementHeader{}.toBytes();
    bytes.append(QByteArray::fromHex("02000000" "06000000" "0000000000002440"));
    const QString file = path("damaged.dt2");
    writeProgramFile("damaged.dt2", bytes);
    openAnswer = file;
    trigger("Otworz1");
    ASSERT_EQ(messagesOfType(TMsgDlgType::mtError), 1);
    const QString text = messages.back().text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Nie można otworzyć pliku"))) << text.toStdString();
    EXPECT_TRUE(text.contains("damaged.dt2")) << text.toStdString();
    // A failed open empties the run, leaves the title without a file name, turns off the commands
    // that need data, and does not enter the file in the recent list.
    EXPECT_EQ(f->Document().PositioningCycles.Count(), 0);
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0]);
    EXPECT_FALSE(Control<QPushButton>(f, "ButtonPozUsun")->isEnabled());
    for (const char* c : {"Zapiszjako1", "Drukuj1", "Eksport1", "TabelaKompensacji1"})
        EXPECT_FALSE(MenuCommand(*f, c)->isEnabled()) << c;
    EXPECT_EQ(f->Settings().RecentPositioning.Entry(0), QString());

    // A failed angular file keeps the angular data.
    onType(4);
    f->Document().AngularPoints = points({{0, 1, 1}});
    // A file cut off inside its own header.
    writeProgramFile("damaged.dt6", TMeasurementHeader{}.toBytes().left(100));
    openAnswer = path("damaged.dt6");
    trigger("Otworz1");
    EXPECT_EQ(messagesOfType(TMsgDlgType::mtError), 2);
    // The message is still shown, but the angular points already in the window stay.
    EXPECT_EQ(f->Document().AngularPoints.Count(), 1);
}

TEST_F(MainFilesTest, RecentFilesListTheSavedFileAndOpenIt) {
    startWindow();
    onType(0);
    const TCykl run = cycles(2, 6);
    f->Document().PositioningCycles = run;
    f->Saved().DataSaved = false;
    saveAnswer = path("r.dt2");
    trigger("Zapisz1");

    // File01 is the first recent-file action. Its text is "&1 " followed by the full path.
    QAction* first = f->Commands().File01;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "&1 " + path("r.dt2"));
    EXPECT_FALSE(f->Commands().File11->isVisible());

    f->Document().PositioningCycles.Clear();
    first->trigger();
    EXPECT_TRUE(same(f->Document().PositioningCycles, run));
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0] + " - r.dt2");

    // During a run the command only says so.
    session().MeasurementRunning = true;
    f->Document().PositioningCycles.Clear();
    first->trigger();
    session().MeasurementRunning = false;
    EXPECT_EQ(messageCount(QString::fromUtf8("        Trwa Pomiar!!!!   ")), 1);
    EXPECT_EQ(f->Document().PositioningCycles.Count(), 0);

    // The velocity page shows its own (empty) list.
    f->Files().UpdateRecentFilesMenu(1);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(MainFilesTest, CommandLineFileOpensOnItsPage) {
    startWindow();
    TVelValue velocity;
    for (double v : {1.0, 2.0}) velocity.Add().Value = v;
    SaveVelocityFile(path("cmd.dt3"), TMeasurementHeader{}, velocity);
    f->Document().CommandLineFile = path("cmd.dt3");
    // Calling the link status's load-end handler is what makes the window open CommandLineFile in
    // this test.
    linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
    // The .dt3 extension selects mode 1 and its page 4, the same page onType uses.
    EXPECT_EQ(f->Document().MeasurementMode, 1);
    EXPECT_EQ(int(f->ShownPage()), 4);
    EXPECT_EQ(f->Document().VelocitySamples.Count(), 2);
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[1] + " - cmd.dt3");

    // Another extension is not a measurement file.
    f->Document().MeasurementMode = 10;
    f->Document().CommandLineFile = path("notes.txt");
    linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
    EXPECT_EQ(f->Document().MeasurementMode, 10);
}

// A run opened from the command line shows its points in the deviation grid as a run opened from
// the menu does.
TEST_F(MainFilesTest, CommandLineRunFillsTheDeviationGridAsTheMenuDoes) {
    startWindow();
    SavePositioningFile(path("run.dt2"), TMeasurementHeader{}, cycles(2, 6));
    // Skips row 0, the header row. A missing cell counts as an empty string, so both grids can be
    // compared cell by cell.
    auto gridTexts = [this] {
        QTableWidget* g = Control<QTableWidget>(f, "GridOdchylka");
        std::vector<QString> texts;
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) texts.push_back(g->item(r, c) ? g->item(r, c)->text() : QString());
        return texts;
    };
    auto gridShown = [this] { return !Control<QTableWidget>(f, "GridOdchylka")->isHidden(); };

    // The inspector shows the table through the view menu once the run is on the page.
    auto showTable = [this] {
        QAction* table = f->Commands().MenuItemTabelkaOdchylek;
        // Turning the action off and then on always changes its state, so its handler runs even if
        // it was already checked.
        table->setChecked(false);
        table->setChecked(true);
    };

    f->Document().CommandLineFile = path("run.dt2");
    linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
    showTable();
    EXPECT_TRUE(gridShown());
    const std::vector<QString> fromCommandLine = gridTexts();

    // The main menu's positioning button is used to reach the page before the file is opened from
    // the menu.
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    openAnswer = path("run.dt2");
    trigger("Otworz1");
    showTable();
    const std::vector<QString> fromMenu = gridTexts();
    // Six points times three columns give 18 cells. Values are shown with one decimal and a comma,
    // so 0.75 appears as "0,8".
    ASSERT_EQ(fromMenu.size(), 18u);
    // Cycle 1's second point (numbered, as the axis is by point number): forward 0.75, backward -0.75.
    EXPECT_EQ((std::vector<QString>{"1", "0,8", "-0,8"}), std::vector<QString>(fromMenu.begin() + 3, fromMenu.begin() + 6));
    EXPECT_EQ(fromCommandLine, fromMenu);
}

TEST_F(MainFilesTest, CommandLineFifoOrOversizedFileIsRefusedAndTheWindowGoesOn) {
    startWindow();
    // A fifo: refused at once as a file that cannot be opened, and why, the window on its page.
    testsupport::FifoFile fifo(path("fifo.dt2"));
    ASSERT_TRUE(fifo.Made());
    f->Document().CommandLineFile = path("fifo.dt2");
    linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
    EXPECT_FALSE(fifo.Unblocked()) << "the window waited in the fifo";
    EXPECT_EQ(messageCount(QString::fromUtf8("Nie można otworzyć pliku ") + path("fifo.dt2") +
                           QString::fromUtf8("\nTo nie jest zwykły plik (potok, urządzenie lub gniazdo), więc program go nie czyta.")),
              1);
    // After the refusal the window stays on positioning, mode 0 on page 3.
    EXPECT_EQ(f->Document().MeasurementMode, 0);
    EXPECT_EQ(int(f->ShownPage()), 3);
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0]);

    // A folder, a file of garbage and one that is not there: each says why on its second line.
    ASSERT_TRUE(QDir().mkpath(path("folder.dt2")));
    {
        QFile garbage(path("garbage.dt3"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a measurement at all");
    }
    // The missing file's reason is the system's own ENOENT text, so the expected message matches
    // the local wording.
    const struct {
        const char* name;
        QString why;
    } unreadable[] = {
        {"folder.dt2", QString::fromUtf8("To jest folder, a nie plik.")},
        {"garbage.dt3", QString::fromUtf8("Plik jest uszkodzony albo nie jest plikiem pomiarowym .dt3.")},
        {"missing.dt6", QString::fromLocal8Bit(std::strerror(ENOENT))},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        messages.clear();
        f->Document().CommandLineFile = path(c.name);
        linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8("Nie można otworzyć pliku ") + path(c.name) + u'\n' + c.why);
    }

    // More points than a run makes: the usual line, then why; the run in the window is emptied.
    const QString limits = QString::fromUtf8("\nPlik zawiera więcej, niż może zmierzyć program: "
                                             "najwyżej 255 cykli po 256 punktów.");
    // One point more than kMaxRunPoints in a single cycle is over the limit.
    SavePositioningFile(path("257.dt2"), TMeasurementHeader{}, cycles(1, kMaxRunPoints + 1));
    {
        // One cycle claiming every point a file of the largest run's size and more could hold.
        SavePositioningFile(path("huge.dt2"), TMeasurementHeader{}, cycles(1, 1));
        QFile huge(path("huge.dt2"));
        ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
        // The four bytes right after the header and the cycle count hold the first cycle's point
        // count, written here in host byte order. The file is then grown past
        // kMaxPositioningFileBytes.
        huge.seek(TMeasurementHeader::Size + 4);
        const int32_t claimed = 8000000;
        huge.write(reinterpret_cast<const char*>(&claimed), 4);
        ASSERT_TRUE(huge.resize(kMaxPositioningFileBytes + 24));
    }
    for (const char* name : {"257.dt2", "huge.dt2"}) {
        SCOPED_TRACE(name);
        // The run is refilled before each open, so the empty run afterwards comes from this
        // refusal.
        f->Document().PositioningCycles = cycles(2, 6);
        messages.clear();
        f->Document().CommandLineFile = path(name);
        linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
        EXPECT_EQ(messageCount(QString::fromUtf8("Nie można otworzyć pliku ") + path(name) + limits), 1);
        EXPECT_EQ(f->Document().PositioningCycles.Count(), 0);
    }

    // The largest run opens whole.
    SavePositioningFile(path("largest.dt2"), TMeasurementHeader{}, cycles(kMaxRunCycles, kMaxRunPoints));
    messages.clear();
    f->Document().CommandLineFile = path("largest.dt2");
    linkStatus().KoniecPrzerwaniaLadowanieP(false, {});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(same(f->Document().PositioningCycles, cycles(kMaxRunCycles, kMaxRunPoints)));
    EXPECT_EQ(f->windowTitle(), f->Document().ModeCaptions[0] + " - largest.dt2");
}

TEST_F(MainFilesTest, PositioningWithSecondAxisAlsoWritesTheMeanLine) {
    startWindow();
    onType(0);
    f->Settings().PosAndStr = true;
    f->Document().PositioningCycles = cycles(2, 6);
    f->Document().CyclesY.Clear();
    // The Y cycles have 3 and 4 points. The mean line has only the three points both cycles share:
    // (1+3)/2 gives 2 and (2+4)/2 gives 3. The extra (30, 100, 100) is left out.
    for (const TPunkt& c : {points({{0, 1, 2}, {10, 3, 4}, {20, 5, 6}}),
                            points({{0, 3, 4}, {10, 5, 6}, {20, 7, 8}, {30, 100, 100}})})
        f->Document().CyclesY.Add().Punkt = c;
    f->Saved().DataSaved = false;
    saveAnswer = path("xy.dt2");
    trigger("Zapisz1");
    // The mean line is written to the straightness folder under the run's base name with the .dt4
    // extension.
    const QString line = QDir(f->Settings().StraightnessDir).filePath("xy.dt4");
    TPunkt mean;
    LoadPointSeriesFile(line, mean, nullptr);
    EXPECT_TRUE(same(mean, points({{0, 2, 3}, {10, 4, 5}, {20, 6, 7}})));
    EXPECT_EQ(f->Settings().RecentStraightness.Entry(0), line);
    EXPECT_EQ(f->Settings().RecentPositioning.Entry(0), path("xy.dt2"));
    EXPECT_EQ(f->Commands().File01->text(), "&1 " + path("xy.dt2"));  // the menu keeps the run's list
}

TEST_F(MainFilesTest, TargetPointsEditedThroughTheWindowsCommand) {
    startWindow();
    onType(0);
    f->Settings().LengthUnit = 1;  // inches on screen, millimetres kept
    // 25.4 mm is 1 inch, so the editor shows 1.0 as the start point.
    f->Settings().StartPoint = 25.4;
    f->Document().TargetPoints.Clear();
    // The handler below runs the editor modally and blocks. So this function polls every 10 ms
    // until the editor is the active modal widget, then fills it and presses OK. It captures
    // itself by reference to schedule the next poll.
    std::function<void()> drive = [&drive] {
        auto* e = qobject_cast<TFPunktyPoz*>(QApplication::activeModalWidget());
        if (!e) {
            QTimer::singleShot(10, drive);
            return;
        }
        EXPECT_DOUBLE_EQ(e->findChild<TRealSpinEdit*>("StartPointEdit")->Value(), 1.0);
        for (double v : {1.0, 2.0, 3.0, 4.0, 5.0})
            e->PunktyGridSetEditText(1, e->WorkPoints.Count() + 1, QString::number(v));
        e->findChild<TRealSpinEdit*>("StartPointEdit")->SetValue(2.0);
        e->BitBtnOkClick();
    };
    // The zero-delay timer fires inside the editor's own event loop, after the call below has
    // opened it.
    QTimer::singleShot(0, drive);
    f->TypePages().PunktyZListyClick();
    // The unit is switched back to millimetres after the dialog has closed. Values in inches were
    // stored as millimetres: 1 inch gives 25.4, 5 inches give 127.0 and a start point of 2 inches
    // gives 50.8.
    f->Settings().LengthUnit = 0;
    ASSERT_EQ(f->Document().TargetPoints.Count(), 5);
    EXPECT_DOUBLE_EQ((f->Document().TargetPoints)[0].Dystans, 25.4);
    EXPECT_DOUBLE_EQ((f->Document().TargetPoints)[4].Dystans, 127.0);
    EXPECT_DOUBLE_EQ(f->Settings().StartPoint, 50.8);
    EXPECT_TRUE(f->Commands().PunktyZListy->isChecked());
}
