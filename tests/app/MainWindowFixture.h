#pragma once
// The main window made through the real start-up path, with a program folder and a settings
// file of the test's own; message boxes are answered and recorded instead of shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <vector>

#include "app/shell/LinkThreads.h"
#include "app/shell/ProgramStart.h"
#include "app/dialogs/Stol.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/Unit_glowny_options.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_service.h"
#include "app/shell/Unit_glowny_settings.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_runs.h"
#include "foundations/FR_Utils.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RadioGroup.h"
#include "instrument/HeadLinkState.h"
#include "instrument/OdczytMeteo.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/ComDrv32.h"
#include "platform/AppPaths.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/Chart3DSeries.h"
#include "evaluation/PositioningStats.h"

// A control of the window by its component name (the pages keep their controls to themselves).
template <class T = QWidget>
T* Control(const QObject* window, const char* name) {
    T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The window's notebook of pages, for what a test looks at on a page itself.
inline QStackedWidget* Notebook(const TMainForm* w) { return Control<QStackedWidget>(w, "NotebookMainForm"); }
inline QStackedWidget* Notebook(const TMainForm& w) { return Notebook(&w); }

// A chart's title and axis titles as they are drawn.
enum class ChartAxis { Left, Bottom };
inline QString ChartTitle(const platform::TChart* chart) {
    return chart ? chart->Title().text.join(u'\n') : QString();
}
inline QString ChartAxisTitle(const platform::TChart* chart, ChartAxis axis) {
    if (!chart) return QString();
    return (axis == ChartAxis::Left ? chart->LeftAxis() : chart->BottomAxis()).Title();
}

// A menu or pop-up command of the window by its component name, for tables of names in tests.
inline QAction* MenuCommand(const QObject& window, const QString& name) {
    QAction* a = window.findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name.toStdString();
    return a;
}

// The flatness page's line choice answered by a test's function (given the line the axis form
// opens on, the line it returns; -1 cancels) in place of the inspector; an empty function
// cancels the form, as the fixture does unless a test answers it.
inline void SetFlatnessLineChoice(TMainForm&, std::function<int(int)> choose) {
    if (!choose) {
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
        return;
    }
    TWyborOsi::setExecuteHook([choose = std::move(choose)](TWyborOsi& form) {
        const int line = choose(form.SelectedLine());
        if (line < 1) return int(QDialog::Rejected);
        form.RadioGroupOsie->SetItemIndex(line - 1);
        return int(QDialog::Accepted);
    });
}

// The flatness map's series, the series of line k at index k - 1.
inline std::vector<platform::TPoint3DSeries*> FlatnessSeries(const QObject* window) {
    std::vector<platform::TPoint3DSeries*> series;
    if (auto* map = Control<platform::TChart>(window, "WykresPlaskosci"))
        for (int i = 0; i < map->SeriesCount(); ++i)
            series.push_back(qobject_cast<platform::TPoint3DSeries*>(map->Series(i)));
    return series;
}

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::setProgramDirectory(dir.path());
        platform::setAppRegistryFile(dir.filePath("settings.ini"));
        foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
        CloseLanguageFile();
        // COM1 (the default port) is a device that is not there, unless a test attaches a head.
        qputenv("VKM30_COM1", dir.filePath("no-such-port").toLocal8Bit());
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            return int(mrOk);
        });
        // The axis choice form is cancelled unless a test answers it: offscreen nobody would.
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
    }
    void TearDown() override {
        app::EndProgram(program);
        setMessageDlgHook({});
        TWyborOsi::setExecuteHook({});
        CloseLanguageFile();
        qunsetenv("VKM30_COM1");
        foundations::setSystemLocaleOverride(std::nullopt);
        platform::setProgramDirectory(QString());
        platform::setAppRegistryFile(QTemporaryDir().filePath("unused.ini"));
    }
    void start() {
        program = app::StartProgram();
        QCoreApplication::processEvents();
        ASSERT_NE(program.mainForm, nullptr);
    }
    TMainForm* form() const { return program.mainForm; }
    // The started window's link status window.
    TKomunikaty& linkStatus() const { return program.mainForm->LinkStatus(); }
    // The started window's reading session (stop reason, raw count, ...).
    instrument::ReadingSession& session() const { return program.mainForm->Threads().Session(); }
    // What the started window's link has heard from the head (status and flag bytes, the
    // interface error) and its parser's state.
    instrument::HeadLinkState& linkState() const { return program.mainForm->Threads().LinkState(); }
    // Shows the window with short loader pauses and waits for the interface start-up to end on
    // the main menu (no head: it gives up quickly); the messages held back meanwhile follow.
    bool finishStartup() {
        instrument::LoaderTimings t;
        t.serialSettleMs = 10;
        t.programTestWaitMs = 300;
        t.probePolls = 20;
        form()->Loader().Timings = t;
        form()->show();
        return pumpUntil(
            [&] {
                return form()->Threads().Loader() && !form()->Threads().Loader()->Running() &&
                       int(form()->ShownPage()) == 1;
            },
            15000);
    }
    // The boxes shown with this text.
    int messageCount(const QString& text) const {
        int n = 0;
        for (const MessageDlgRequest& r : messages) n += r.text == text;
        return n;
    }
    // Keeps the window's event loop and serial polling going until cond holds or ms have passed.
    bool pumpUntil(const std::function<bool()>& cond, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!cond()) {
            if (t.elapsed() > ms) return false;
            if (form()) form()->Link().Port().Poll();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return true;
    }
    // The pictures the build put beside the program (the set-up bundle and the chart
    // backgrounds), installed in the test's program folder as in the build's.
    void installShippedPictures() {
        const QDir built(QCoreApplication::applicationDirPath());
        const QStringList files = built.entryList({QStringLiteral("foto.rcc"), QStringLiteral("*.svg")}, QDir::Files);
        ASSERT_TRUE(files.contains(QStringLiteral("foto.rcc"))) << built.path().toStdString();
        for (const QString& name : files) ASSERT_TRUE(QFile::copy(built.filePath(name), dir.filePath(name))) << name.toStdString();
    }
    void writeProgramFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    app::StartedProgram program;
    std::vector<MessageDlgRequest> messages;
};
