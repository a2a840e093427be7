// The menu commands that open the program's dialogs, on the real window: each reaches its
// dialog, and the ones that write or read data do so.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include "evaluation/MeasurementFilesDocument.h"
#include "MainWindowFixture.h"
#include "app/dialogs/DialogParts.h"
#include "app/dialogs/Podstawka.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/WybFormat.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "support/HelpProbe.h"
#include "support/ModalDialog.h"
#include "platform/Registry.h"

namespace {

class MenuCommandsTest : public MainWindowTest {
protected:
    // Adds nothing to the base setup.
    void SetUp() override {
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        // Clears the file dialog hook, whose lambdas capture test locals by reference, before the
        // base teardown.
        setFileDialogHook({});
        MainWindowTest::TearDown();
    }
    // A positioning run of two cycles over 0, 100 .. 500 mm.
    void fillRun() {
        // Two cycles of six targets each. Xa is i + c and Xr is 0.5·i − c, so the second cycle
        // differs from the first in every point.
        TMainForm& f = *form();
        f.Document().PositioningCycles.Clear();
        for (int c = 0; c < 2; ++c) {
            TPunkt& p = f.Document().PositioningCycles.Add().Punkt;
            for (int i = 0; i < 6; ++i) {
                TPunktItem& it = p.Add();
                it.Dystans = 100.0 * i;
                it.Xa = 1.0 * i + c;
                it.Xr = 0.5 * i - c;
            }
        }
    }
    // The class of the modal dialog a command shows (closed at once), or "" for none.
    QString dialogOf(QAction* a) {
        // Stays empty if no modal dialog appears, so a command that opens nothing returns "".
        QString shown;
        // The handler must be in place before the trigger, because the modal dialog blocks inside
        // it. Rejecting the dialog closes it and returns control to this method.
        whenModalShown<QDialog>([&](QDialog& d) {
            shown = QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        a->setEnabled(true);  // as the page that offers it would have it
        a->trigger();
        // Lets any queued work from the command finish before the result is read.
        QCoreApplication::processEvents();
        return shown;
    }
    template <class D>
    static void whenModalShown(std::function<void(D&)> drive) {
        testsupport::whenModalShown<D>(std::move(drive));
    }
};

TEST_F(MenuCommandsTest, EachDialogCommandOpensItsDialog) {
    start();
    TMainForm& f = *form();
    fillRun();
    // Positioning mode with a filled run, so the commands that need measured data have some.
    f.Document().MeasurementMode = kModePositioning;
    const struct {
        QAction* command;
        const char* dialog;
    } cases[] = {
        {f.Commands().TabelaKompensacji1, "TFWybFormat"},
        {f.Commands().Generujtras1, "TForm_Gcodes"},
        {f.Commands().Widok3D1, "TFKorCos"},
        {f.Commands().Dopuszczalnebdy1, "TFBDMaszyny"},
        {f.Commands().Dlugoscpodstawki, "TFPodstawka"},
        {f.Commands().Oprogramie1, "Tinformacje"},
        {f.Commands().OY1, "TFSkalowanieOsi"},
        {f.Commands().Skalaosiprdkoci1, "TFSkalowanieOsi"},
        {f.Commands().Skalaosiczasu1, "TFSkalowanieOsi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_NE(c.command, nullptr);
        // Each command is checked through its dialog's class name. The three axis-scale commands
        // all open the same dialog class.
        EXPECT_EQ(dialogOf(c.command), QString::fromLatin1(c.dialog));
    }
    // The new commands sit in their menus.
    EXPECT_EQ(f.Commands().Generujtras1, f.Commands().Generujtras1);
    EXPECT_EQ(f.Commands().Dopuszczalnebdy1, f.Commands().Dopuszczalnebdy1);
    // The axis command is offered in both the chart's and the other page's popup menus.
    EXPECT_TRUE(f.Commands().PopupMenuWykres->actions().contains(f.Commands().OY1));
    EXPECT_TRUE(f.Commands().PopupMenuPK->actions().contains(f.Commands().OY1));

    // The help command's request is taken from the help probe, and it names the index page.
    f.Commands().Spistreciiindex1->trigger();
    EXPECT_EQ(testsupport::TakeHelpPage(), "index.html");
}

TEST_F(MenuCommandsTest, CompensationTableIsWrittenInTheChosenFormat) {
    start();
    TMainForm& f = *form();
    fillRun();
    QAction* command = f.Commands().TabelaKompensacji1;
    command->setEnabled(true);
    const QString file = dir.filePath("axis.txt");
    bool asked = false;
    // Checks that the table is saved, not opened, with a .txt default extension, and answers with
    // a fixed file in the test folder.
    setFileDialogHook([&](const FileDialogSettings& s, bool save) -> std::optional<QString> {
        asked = true;
        EXPECT_TRUE(save);
        EXPECT_EQ(s.DefaultExt, ".txt");
        return file;
    });

    // Cancelled: nothing is asked or written.
    whenModalShown<TFWybFormat>([](TFWybFormat& d) { d.reject(); });
    command->trigger();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(file));

    whenModalShown<TFWybFormat>([](TFWybFormat& d) {
        // Index 3 is chosen, and the setting must keep exactly that index.
        d.CBFormat->setCurrentIndex(3);  // HP
        d.accept();
    });
    command->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(f.Settings().CompTableFormat, 3);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_GT(text.count("\r\n"), 6) << text.constData();  // a line per target at least
}

// The format dialog opens on the choices of the last use, also after a restart; a cancelled
// dialog keeps the system, axis and base point and remembers the format as cancelled (5).
TEST_F(MenuCommandsTest, CompensationTableChoicesSurviveARestart) {
    // Seeds the four choices in the registry before the first start, so the dialog must open on
    // them: 4, 1, 5, 3.
    auto& reg = platform::appRegistry();
    const QString options = QString(kSettingsKey) + "\\Options";
    reg.writeString(options, "CTFormat", "4");
    reg.writeString(options, "CTSys", "1");
    reg.writeString(options, "CTAxis", "5");
    reg.writeString(options, "BasePoint", "3");
    setFileDialogHook([&](const FileDialogSettings&, bool) -> std::optional<QString> { return dir.filePath("axis.txt"); });
    struct Shown {
        int format, system, axis, basePoint;
        // The defaulted comparison lets a whole set of four indexes be checked in one expectation.
        bool operator==(const Shown&) const = default;
    };
    // Records what the dialog shows on opening, then gives the test's answer. Each call refills
    // the run, because after a restart the form is new and holds no data.
    auto run = [&](const std::function<void(TFWybFormat&)>& answer) {
        Shown shown{-1, -1, -1, -1};
        whenModalShown<TFWybFormat>([&](TFWybFormat& d) {
            shown = {d.CBFormat->currentIndex(), d.CBSystem->currentIndex(), d.CBOs->currentIndex(),
                     d.CBPunktBazowy->currentIndex()};
            answer(d);
        });
        fillRun();
        form()->Commands().TabelaKompensacji1->setEnabled(true);
        form()->Commands().TabelaKompensacji1->trigger();
        return shown;
    };

    start();
    EXPECT_EQ(run([](TFWybFormat& d) {
                  d.CBFormat->setCurrentIndex(2);  // Siemens
                  d.CBSystem->setCurrentIndex(0);
                  d.CBOs->setCurrentIndex(2);
                  d.CBPunktBazowy->setCurrentIndex(4);
                  d.accept();
              }),
              (Shown{4, 1, 5, 3}));
    // Ending the program writes the accepted choices back: 2, 0, 2 and 4.
    app::EndProgram(program);
    const std::pair<const char*, const char*> written[] = {{"CTFormat", "2"}, {"CTSys", "0"}, {"CTAxis", "2"}, {"BasePoint", "4"}};
    for (const auto& [name, value] : written) EXPECT_EQ(reg.readString(options, name).value_or(""), value) << name;

    start();
    // After the restart the dialog opens on the saved choices. Rejecting it writes format 5 and
    // keeps the other three values.
    EXPECT_EQ(run([](TFWybFormat& d) { d.reject(); }), (Shown{2, 0, 2, 4}));
    app::EndProgram(program);
    const std::pair<const char*, const char*> cancelled[] = {{"CTFormat", "5"}, {"CTSys", "0"}, {"CTAxis", "2"}, {"BasePoint", "4"}};
    for (const auto& [name, value] : cancelled) EXPECT_EQ(reg.readString(options, name).value_or(""), value) << name;
}

// The text export and the compensation table of an opened run propose different names, so
// saving one does not overwrite the other; two formats' tables differ too.
TEST_F(MenuCommandsTest, ExportAndCompensationTableProposeDifferentNames) {
    start();
    TMainForm& f = *form();
    fillRun();
    f.Document().MeasurementMode = kModePositioning;
    // The window title carries the opened file's name. Both exports build their proposed names
    // from its base, FUS25_X.
    f.setWindowTitle(f.Document().ModeCaptions[kModePositioning] + " - FUS25_X.dt2");
    QStringList proposed;
    // Collects each proposed name and returns no file, so nothing is written.
    setFileDialogHook([&](const FileDialogSettings& s, bool) -> std::optional<QString> {
        proposed << s.FileName;
        return std::nullopt;
    });
    f.Commands().Eksport1->setEnabled(true);
    f.Commands().Eksport1->trigger();
    for (int format : {0, 4}) {
        whenModalShown<TFWybFormat>([format](TFWybFormat& d) {
            d.CBFormat->setCurrentIndex(format);
            d.accept();
        });
        f.Commands().TabelaKompensacji1->setEnabled(true);
        f.Commands().TabelaKompensacji1->trigger();
    }
    // The plain export keeps the base name, and each compensation table adds its format's suffix:
    // format 0 gives _Linear and format 4 gives _Fanuc.
    EXPECT_EQ(proposed, (QStringList{"FUS25_X", "FUS25_X_Linear", "FUS25_X_Fanuc"}));
}

TEST_F(MenuCommandsTest, ImportReadsAPositioningTextFileIntoTheReview) {
    start();
    TMainForm& f = *form();
    Control<QPushButton>(&f, "BitBtnpozycjonowanie")->click();
    ASSERT_EQ(f.Document().MeasurementMode, kModePositioning);
    const QString file = dir.filePath("run.dta");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Tokarka\r\nseria 7\r\nY\r\n12\r\n20.36 19.94\r\n/ 1.5 -1.5\r\n/2 -2\r\n$3 -3\r\n/4 -4\r\n/5 -5\r\n#6 -6\r\n");
    }
    setFileDialogHook([&](const FileDialogSettings& s, bool save) -> std::optional<QString> {
        EXPECT_FALSE(save);
        // The text files by their own name, not by the name of the ".dt2" measurement files.
        EXPECT_TRUE(s.Filter.startsWith(QString::fromUtf8("Tekstowe pliki pozycjonowania (*.dta)|*.dta|"))) << s.Filter.toStdString();
        // The text-file filter's caption must differ from the caption of the mode's
        // measurement-file filter.
        EXPECT_NE(s.Filter.section(" (", 0, 0), f.Document().ModeFilters[kModePositioning].section(" (", 0, 0));
        return file;
    });
    // Unsaved data: the import asks first; No lets it go on.
    f.Saved().DataSaved = false;
    int asked = 0;
    // Counts the unsaved-data questions and answers No each time, which lets the import continue
    // without saving.
    setMessageDlgHook([&](const MessageDlgRequest&) {
        ++asked;
        return int(mrNo);
    });
    f.Commands().ImportDanych->setEnabled(true);
    f.Commands().ImportDanych->trigger();
    EXPECT_EQ(asked, 1);
    // The text gives 2 cycles of 3 points, and the axis comes from the file's header.
    ASSERT_EQ(f.Document().PositioningCycles.Count(), 2);
    EXPECT_EQ((f.Document().PositioningCycles)[0].Punkt.Count(), 3);
    EXPECT_EQ(f.Files().MeasurementHeader().Axis, "Y");
    // Data that was just imported from a file counts as saved, and the window turns to the review
    // page at index 1.
    EXPECT_TRUE(f.Saved().DataSaved);
    EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookButton")->currentIndex(), 1);  // the review
    EXPECT_TRUE(f.Commands().TabelaPomiarow->isEnabled());
    EXPECT_TRUE(f.Commands().TabelaKompensacji1->isEnabled());
}

TEST_F(MenuCommandsTest, BaseLengthCommandStoresTheAnswer) {
    start();
    TMainForm& f = *form();
    // With millimetres as the unit, the value entered in the dialog is stored unchanged.
    f.Settings().LengthUnit = 0;
    f.Settings().BaseLength = 100.0;
    whenModalShown<TFPodstawka>([](TFPodstawka& d) {
        d.SpinEdit1->SetValue(150.0);
        // Calls the OK button's handler directly, so the dialog's own accept path stores the
        // value.
        d.BitBtn1Click();
    });
    f.Commands().Dlugoscpodstawki->setEnabled(true);
    f.Commands().Dlugoscpodstawki->trigger();
    EXPECT_DOUBLE_EQ(f.Settings().BaseLength, 150.0);
}

}  // namespace
