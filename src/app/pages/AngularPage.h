#pragma once
// The angular division page ("PodzialyKatowe") of the main window. It owns the page's controls
// (the chart WykresPK, the signal gauge, the division and total angle readouts, the deviation
// table GridOdchylkaPK, the manual acceptance and start buttons, the prompt LabelInfoPK over the
// chart, the way back to the main menu and the status bar StatusBar2), builds them, and holds the page's entry, the start, stop
// and end of a run and the page's menu commands. The acceptance engine decides the points; the
// points stay in the window's AngularPoints. It reaches the window through AngularPageCalls; the window
// reaches the page only through AngularPageRequests.
#include <QObject>
#include <QString>
#include <cstdint>

#include "app/pages/AngularPageRequests.h"
#include "app/pages/PageControls.h"
#include "app/pages/PageMenuCalls.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "app/runs/ModePageViews.h"
#include "app/rules/ChoiceNames.h"
#include "app/rules/Settings.h"
#include "instrument/HeadLinkState.h"
#include "instrument/LinkPort.h"
#include "instrument/ReadingSession.h"

class QLabel;
class StartPointEdit;
class QFrame;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;
class TDisplay;
class TPunkt;
struct WarmUpControls;
namespace instrument {
struct AcceptanceState;
}
namespace platform {
class TChart;
}

// What the angular page asks of the window.
class AngularPageCalls : public PageMenuCalls {
public:
    virtual ~AngularPageCalls() = default;
    // The measurement document's saved flags (DataSaved, VelocityDataSaved, ...).
    virtual SavedData& Saved() = 0;
    // The reading's shared state (whether a run is under way, ...).
    virtual instrument::ReadingSession& Session() = 0;
    // What the link has heard from the head (whether it failed).
    virtual instrument::HeadLinkState& LinkState() = 0;
    // The window's setting values: the length unit and the start points.
    virtual SettingValues& Values() = 0;
    // The names of the rotation directions in the language in use.
    virtual const ChoiceNames& Names() = 0;
    // The window's measurement mode, and the window's caption of the mode set.
    virtual void SetMeasurementMode(uint8_t mode) = 0;
    virtual void ShowModeCaption() = 0;
    // Through the mode sequences: the page's readout panels of a run shown or hidden, the
    // angular reading started, counting from zero, the head's flags reset.
    virtual void ShowAngularPanels() = 0;
    virtual void HideAngularPanels() = 0;
    virtual void StartAngularReading() = 0;
    virtual void RestartCounting() = 0;
    virtual void ResetHeadFlags() = 0;
    // The head is ready; else the signal monitor waits for it. The environment reading again.
    virtual bool HeadReady() = 0;
    virtual void StartSignalMonitor() = 0;
    virtual void RestartMeteoReading() = 0;
    virtual void SendHeadCommand(uint8_t byte) = 0;
    // The link to the head, which the reflector's set-up dialog turns the motor through.
    virtual instrument::LinkPort& HeadPort() = 0;
    // The point store: the page's chart and deviation table emptied, the points drawn; the
    // deviation table's width measured again.
    virtual void ResetAngularChart() = 0;
    virtual void PlotAngularPoints() = 0;
    virtual void ResetDeviationGridWidth() = 0;
    // The recent angular files on the file menu.
    virtual void ShowRecentFiles() = 0;
    virtual void ShowPage(MainPage page) = 0;
    // The acceptance engine: its run state, the manual acceptance of the angular page, the
    // window's acceptance settings handed to it.
    virtual instrument::AcceptanceState& AcceptanceState() = 0;
    virtual void SetManualAcceptance(bool on) = 0;
    virtual void ApplyAcceptanceSettings() = 0;
    // The measured points emptied; the target angles (degrees); the rotation direction (0 left,
    // 1 right).
    virtual void ClearAngularPoints() = 0;
    virtual const TPunkt& AngularTargets() = 0;
    virtual uint8_t RotationDirection() = 0;
    virtual void FillHeaderEnvironment() = 0;
    // The current mode's measurement not saved is saved or given up; false: cancelled.
    virtual bool SaveOrDiscardChanges() = 0;
    // The measuring page is left (after its save question).
    virtual void LeaveMeasurementPage() = 0;
};

// Why a run does not start with fewer than two target angles, and where they are set.
QString TooFewAngularTargetsText();

class AngularPage final : public QObject, public AngularPageRequests, public modes::AngularPageView {
public:
    // The window owns the page and parents its dialogs.
    AngularPage(QWidget* window, AngularPageCalls& calls);

    // --- handlers ---
    // "&Główne Menu" (and Esc on the page): refused during a run, then the save question.
    void ButtonMainMenuPKClick();
    void ButtonZaliczeniePKClick();
    void ReczneZaliczeniePunktuPKClick();
    void UstawSilnik1Click();
    void MenuItemKatCalkowityClick();
    // --- what the mode sequences show (AngularPageView) ---
    void ShowAngleReadouts(bool totalShown) override;
    void HideAngleReadouts() override;
    void ShowStartControls() override;
    void MenuItemTabelkaOdchylekPKClick();
    void Numerpunktu2Click();
    void Kat1Click();
    void WykresPKResize();

    // The chart again with the bottom axis of the pop-up menu's choice (not during a run).
    void RedrawAngularChart();

    // --- what the window asks of the page (AngularPageRequests) ---
    QWidget* Build() override;
    void Connect() override;
    void BitBtnPodzKatoweClick() override;
    void BStartPKClick() override;
    WarmUpControls SignalWarmUpControls() const override;
    modes::AngularPageView& ModeView() override { return *this; }
    void ShowAngularInfo(const QString& text) override;
    void ShowAngularParameters() override;
    void FinishAngularMeasurement() override;
    void ShowRunStopped() override;
    void ShowLoadedRun() override;
    void ShowAngle(double division, double total) override;
    void ShowDeviationTable(bool on) override;
    void ShowDeviationHeadings(const QString& pointCaption) override;
    void UseSmallStatusBar() override;
    platform::TChart* Chart() const override { return WykresPK; }
    QTableWidget* DeviationGrid() const override { return GridOdchylkaPK; }
    QProgressBar* SignalGauge() const override { return GaugePodzKat; }
    void BuildStartPoint() override;
    void ShowStartPoint() override;
    void EnterStartPoint(double degrees) override;

private:
    QWidget* window_;
    AngularPageCalls& calls_;
    StartPointEdit* PunktStartowyPK = nullptr;
    platform::TChart* WykresPK = nullptr;
    QProgressBar* GaugePodzKat = nullptr;
    QFrame* PanelWMierzonaPK = nullptr;
    QFrame* PanelWZadanaPK = nullptr;
    TDisplay* DisplayPodzKat = nullptr;
    TDisplay* DispKatCalkowity = nullptr;
    QLabel* LabPoczPK = nullptr;
    QTableWidget* GridOdchylkaPK = nullptr;
    QPushButton* ButtonZaliczeniePK = nullptr;
    QPushButton* BStartPK = nullptr;
    QPushButton* ButtonMainMenuPK = nullptr;
    QLabel* LabelInfoPK = nullptr;
    pagecontrols::PanelStatusBar* StatusBar2 = nullptr;
};
