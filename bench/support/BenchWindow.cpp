/*
 * Sets up the offscreen application and the program folders, then starts the real main window with
 * a missing serial device. It blocks until the loader thread has stopped and the main menu page is
 * shown.
 */
#include "BenchWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <QLocale>
#include <cstring>

#include "foundations/LocaleTable.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_loader.h"
#include "instrument/LadowanieProgramu.h"
#include "platform/AppPaths.h"

namespace bench {

void PrepareOffscreenWindow(const char* programName, const QString& folder) {
    // QApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[64];
    static char* argv[] = {name, nullptr};
    // At most 63 characters are copied, and the static buffer's last byte stays zero, so the name
    // stays terminated.
    std::strncpy(name, programName, sizeof name - 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    platform::setProgramDirectory(folder);
    platform::setAppRegistryFile(QDir(folder).filePath("settings.ini"));
    foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
}

app::StartedProgram StartWindowWithoutHead(const QString& folder) {
    qputenv("VKM30_COM1", QDir(folder).filePath("no-such-port").toLocal8Bit());
    app::StartedProgram program = app::StartProgram();
    if (!program.mainForm) std::abort();
    TMainForm& f = *program.mainForm;
    // Shorter link timings make the start-up against the missing port give up sooner.
    instrument::LoaderTimings t;
    t.serialSettleMs = 10;
    t.programTestWaitMs = 300;
    t.probePolls = 20;
    f.Loader().Timings = t;
    f.resize(1024, 768);
    f.show();
    QElapsedTimer wait;
    wait.start();
    // Each turn pumps events for up to 5 ms and then sleeps 2 ms. The benchmark aborts if the menu
    // is not reached within 20 seconds.
    while (!(f.Threads().Loader() && !f.Threads().Loader()->Running() && f.ShownPage() == MainPage(1))) {
        if (wait.elapsed() > 20000) std::abort();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return program;
}

}  // namespace bench
