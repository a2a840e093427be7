/*
 * Wraps Qt's event loop with the program's start and end. RunProgram stops early when the instance
 * guard reports another running copy. Otherwise it routes activation requests to the main window,
 * builds the window through StartProgram behind a splash, shows it, runs the loop, then frees the
 * window with EndProgram. The help file name is shared through a static that StartProgram sets and
 * ApplicationHelpFile reads.
 */
#include "app/shell/ProgramStart.h"

#include <QApplication>
#include <QScreen>

#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/UPoczatek.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/multinst.h"

namespace app {

namespace {
// A function-local static, made on first use; it stays empty until StartProgram assigns it.
QString& helpFile() {
    static QString f;
    return f;
}

}  // namespace

QString ApplicationHelpFile() { return helpFile(); }

StartedProgram StartProgram() {
    auto* splash = new TPoczatekForm;
    splash->show();
    splash->repaint();
    // Lets the splash paint before the main window's construction holds up the event loop.
    QCoreApplication::processEvents();

    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    helpFile() = QString::fromLatin1(kHelpFileName);
    InstallContextHelpKey();

    StartedProgram p;
    p.mainForm = new TMainForm;

    splash->hide();
    splash->deleteLater();
    return p;
}

void EndProgram(StartedProgram& p) {
    CloseHelpWindow();
    delete p.mainForm;
    p.mainForm = nullptr;
}

void ShowMainWindow(TMainForm* form) {
    if (!form) return;
    const QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
    // Example: an available area of 1280x720 fails the height test and is maximised; 1920x1080
    // gets a 1280x800 window whose centre is moved onto the area's centre.
    if (avail.width() <= 1280 || avail.height() <= 800) {
        // Fill the screen also where no window manager maximises windows.
        form->setGeometry(avail);
        form->showMaximized();
    } else {
        form->resize(1280, 800);
        form->move(avail.center() - form->rect().center());
        form->show();
    }
}

int RunProgram(int argc, char** argv) {
    InstanceGuard::PrepareRuntimeDirectory();
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    InstanceGuard& guard = ProcessInstanceGuard();
    if (guard.flags() & ifOtherRunning) return 0;  // the running copy has been told
    StartedProgram program;
    // A request that comes while the window is being made finds none yet.
    const QMetaObject::Connection activation = QObject::connect(
        &guard, &InstanceGuard::activationRequested, [&program] { BringToFront(program.mainForm); });

    program = StartProgram();
    ShowMainWindow(program.mainForm);
    const int rc = application.exec();
    EndProgram(program);
    // The lambda holds a reference to the local `program`, so it is disconnected before that local
    // goes away.
    QObject::disconnect(activation);
    return rc;
}

}  // namespace app
