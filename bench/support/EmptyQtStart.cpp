// The anchor of the program start: an empty Qt Widgets program that shows one empty window of
// the main window's size and ends as soon as it is painted.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget w;
    w.resize(1024, 768);
    w.show();
    QElapsedTimer wait;
    wait.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed())) {
        if (wait.elapsed() > 20000) std::_Exit(2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    std::_Exit(0);
}
