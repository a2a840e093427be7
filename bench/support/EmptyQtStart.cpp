// The anchor of the program start: an empty Qt Widgets program that shows one empty window of
// the main window's size and ends as soon as it is painted.
#include <QApplication>
#include <QWidget>

#include "EndWhenShown.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget w;
    w.resize(1024, 768);
    w.show();
    bench::EndWhenShown(w);
}
