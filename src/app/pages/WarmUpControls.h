#pragma once
// A waiting page's controls that the signal monitor's samples show the warm-up on. Each page
// that waits for the laser hands out its own; a page without one of them leaves it null.
class QLabel;
class QProgressBar;
class QWidget;

struct WarmUpControls {
    QProgressBar* gauge = nullptr;      // the page's signal gauge, hidden while warming up (display page: shown)
    QWidget* hidden = nullptr;          // a panel hidden while warming up
    QWidget* startControl = nullptr;    // the start button, hidden until the head is ready
    QLabel* label = nullptr;            // the warm-up or head-off text
    QWidget* zeroButton = nullptr;      // display page: zeroing, enabled once the head is ready
};
