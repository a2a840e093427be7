#pragma once
// The end of a started program in the start benchmark, the program's and its anchor's alike:
// wait until the window is on the screen, let it paint, and end the process at once.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace bench {

[[noreturn]] inline void EndWhenShown(QWidget& w) {
    QElapsedTimer wait;
    wait.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed())) {
        if (wait.elapsed() > 20000) std::_Exit(2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    std::_Exit(0);
}

}  // namespace bench
