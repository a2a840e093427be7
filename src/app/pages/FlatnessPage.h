#pragma once
// The flatness map page ("MapaPlaskosci") of the main window. It owns the page's controls (the
// 3-D view Panel18 with the map WykresPlaskosci and its rotation and elevation bars, the map's
// value LabElewacja, the line start, "&Nowa Mapa" and the way back), builds them, and holds the
// page's entry, the choice of each line, the map built from the window's FlatnessLines (through
// evaluation/FlatnessMap) and the view's turning. A line itself is measured on the straightness
// page. It reaches the window through FlatnessPageCalls.
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/pages/FlatnessPageRequests.h"
#include "app/pages/PageMenuCalls.h"
#include "instrument/ReadingSession.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
class TCykl;
namespace platform {
class TChart;
class TPoint3DSeries;
}

// Picks the next flatness line (1-based) given the current one; -1 cancels.
class FlatnessLineChooser {
public:
    virtual ~FlatnessLineChooser() = default;
    virtual int ChooseLine(int currentLine) = 0;
};

// What the flatness page asks of the window.
class FlatnessPageCalls : public PageMenuCalls {
public:
    virtual ~FlatnessPageCalls() = default;
    // The window's measurement mode, and the window's caption of the mode set.
    virtual void SetMeasurementMode(uint8_t mode) = 0;
    virtual void ShowModeCaption() = 0;
    // The reading's shared state (whether a run is under way, ...).
    virtual instrument::ReadingSession& Session() = 0;
    virtual void ShowPage(MainPage page) = 0;
    // The recent flatness files on the file menu.
    virtual void ShowRecentFiles() = 0;
    // The map's layout: the method (0 envelope, 1 grid) and the number of lines each way.
    virtual uint8_t FlatnessMethod() = 0;
    virtual int32_t FlatnessHLines() = 0;
    virtual int32_t FlatnessVLines() = 0;
    // The measured lines of the map, one cycle a line.
    virtual TCykl& FlatnessLines() = 0;
    // The straightness run's line being measured (1-based) and the mask of lines measured.
    virtual uint8_t FlatnessLine() = 0;
    virtual void SetFlatnessLine(uint8_t line) = 0;
    virtual void SetFlatnessLinesDone(uint16_t mask) = 0;
    virtual uint16_t FlatnessLinesDone() = 0;
    // A line is measured on the straightness page: its entry, the positioning page's run
    // buttons on their first page, the caption of its way back, its chart's title, and its chart
    // and deviation table emptied.
    virtual void EnterStraightness() = 0;
    virtual void ResetPositioningButtons() = 0;
    virtual void SetPositioningBackCaption(const QString& text) = 0;
    virtual void SetPositioningChartTitle(const QString& title) = 0;
    virtual void ResetPositioningChart() = 0;
    // A flatness map not saved is saved or given up; false: the inspector cancelled.
    virtual bool SaveOrDiscardChanges() = 0;
    // The flatness page is left (after its save question).
    virtual void LeaveFlatnessPage() = 0;
};

class FlatnessPage final : public QObject, public FlatnessPageRequests {
public:
    // The window owns the page and parents its dialogs.
    FlatnessPage(QWidget* window, FlatnessPageCalls& calls);
    ~FlatnessPage() override;

    QWidget* Build() override;
    void Connect() override;

    // --- handlers ---
    void BitBtnMapaPlaskosciClick() override;
    void ButtonMapaPlaskosciStartClick();
    void NowaMapaClick();
    void NastepnaOs1Click();
    void Button27Click();
    void ScrollBarRotationScroll();
    void ScrollBarElevationScroll();
    void Panel18Resize();
    void WykresPlaskosciMouseDown(QPoint pos, Qt::MouseButton button);
    void WykresPlaskosciMouseMove(QPoint pos, Qt::MouseButtons buttons);

    // --- the map ---
    // Value, label and chart from FlatnessLines in the layout of FlatnessMethod.
    void BuildFlatnessMap() override;
    void ClearFlatnessLines();  // every line emptied, the items kept
    void ClearFlatnessChart();  // every series of WykresPlaskosci emptied
    // FlatnessLinesDone from the lines that hold points (after a file is loaded).
    void UpdateLineMask() override;
    // A new map: lines emptied, mask cleared, the empty map drawn.
    void ResetFlatnessMap() override;
    void EnableNewMap(bool on) override;
    // Series k-1 of WykresPlaskosci for line k.
    std::vector<platform::TPoint3DSeries*> FlatnessSeries() const;
    // The next line as the chooser gives it; -1 when cancelled or not a line of the map.
    int ChooseNextFlatnessLine();
    // The chooser of each line: the axis choice form unless another is set (null: that form).
    void SetLineChooser(FlatnessLineChooser* chooser);
    void TranslateCaptions() override;

    platform::TChart* Chart() const override { return WykresPlaskosci; }

private:
    class AxisFormChooser;

    QWidget* window_;
    FlatnessPageCalls& calls_;
    QFrame* Panel18 = nullptr;
    platform::TChart* WykresPlaskosci = nullptr;
    QScrollBar* ScrollBarRotation = nullptr;
    QScrollBar* ScrollBarElevation = nullptr;
    QLabel* LabElewacja = nullptr;
    QPushButton* ButtonMapaPlaskosciStart = nullptr;
    QPushButton* NowaMapa = nullptr;
    QPushButton* Button27 = nullptr;
    std::vector<platform::TPoint3DSeries*> lineSeries_;  // series k-1 for line k, made by Build
    QPoint LastMouse;  // LastMouseX, LastMouseY
    std::unique_ptr<AxisFormChooser> axisForm_;
    FlatnessLineChooser* chooser_ = nullptr;
};
