#pragma once
// How the main window puts the head into the state of a page: the command bytes in their fixed
// order, the start and stop of reading, the way back to the main menu, and the live readout
// page's switches. Plain code over IModeHost, so a test checks every byte against a recording
// host; the main window implements the host over its fields, its pages and the real link.
#include "app/rules/MainMenuCommands.h"
#include "app/runs/ModePageViews.h"
#include "app/rules/Settings.h"
#include "instrument/HeadLinkState.h"
#include "instrument/CommandLink.h"
#include "instrument/LinkEvents.h"
#include "instrument/LinkPort.h"
#include "instrument/ReadingSession.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace modes {

constexpr uint8_t kResolution10nm = HeadCommand::Resolution10nm;
constexpr uint8_t kResolution100nm = HeadCommand::Resolution100nm;

// 'e' only when the resolution button is offered and 10 nm is chosen; otherwise 'f'.
uint8_t ResolutionByte(bool resolutionButtonVisible, bool resolution10);

// Decimals of the live readout by unit index (0 mm, 1 µm, 2 inch, 3 mils, 4 velocity x0.001,
// 5 velocity as measured, 6 in/s, 7 in/min, 8 unused, 9 angle and Wollaston).
using PrecisionTable = std::array<uint8_t, 10>;
PrecisionTable PrecisionTableFor(uint8_t resolutionByte);

// Which start routine a page runs once the head is ready.
enum class StartRoutine { None, Display, Linear, Velocity, Angular, Fft };
// By NotebookMainForm page: 2 display, 3 linear, 4 velocity, 5 angular, 9 FFT.
StartRoutine StartRoutineForPage(int page);

// What the sequences need from the main window. Fields are handed out by reference; the pages
// are handed out as their views.
class IModeHost : public ICommandLink, public instrument::CountRestartSide,
                  public instrument::LinkWatchdogSwitch {
public:
    // The link to the head, which the calls below go through.
    virtual instrument::LinkPort& HeadPort() const = 0;
    // The link's SendCommandByte and send lock.
    void SendCommandByte(uint8_t b) override;
    std::recursive_mutex& SendLock() override;
    // The reading's shared state (stop reason, filter's previous value).
    virtual instrument::ReadingSession& Session() = 0;
    // The link threads' events (a stop sets their quit events).
    virtual instrument::LinkEvents& ThreadEvents() = 0;
    // What the link has heard from the head (status and flag bytes, the interface error) and its
    // parser's state.
    virtual instrument::HeadLinkState& LinkState() = 0;
    // The window's setting values (the length unit).
    virtual const SettingValues& Values() = 0;
    // --- main-window fields ---
    virtual uint8_t& MeasurementModeField() = 0;
    virtual PrecisionTable& DisplayPrecisionField() = 0;
    virtual uint8_t& DisplayLengthUnitField() = 0;
    virtual uint8_t& DisplayVelocityUnitField() = 0;
    virtual uint8_t& MeasuredAxisField() = 0;
    virtual bool ResolutionButtonVisible() const = 0;  // BRozdziel offered on this page
    virtual bool Resolution10() const = 0;
    virtual int StraightnessMethod() const = 0;
    virtual int MainPage() const = 0;                      // NotebookMainForm page
    virtual bool HeadReady();                              // the link's HeadReady
    // The chosen link, whose differences the sequences go through.
    virtual std::shared_ptr<instrument::HeadLink> Link() const;

    // --- threads and link ---
    // Creates and runs the one reading thread (TOdczyt) with this generation, newly taken
    // from the session's ReadingThreadGeneration.
    virtual void CreateReadingThread(uint64_t generation) = 0;
    virtual void StartSignalMonitor() = 0;
    virtual void RestartMeteoReading() = 0;
    void Sleep(int ms) override;
    void ClearFifo() override = 0;
    virtual void ResetSampleSkip();    // SkipSamples := 1, SkippedSamples := 0
    virtual void SetHeadStatusBits(uint8_t mask);  // HeadStatus |= mask
    virtual void SetHeadFlags(uint8_t flags);      // HeadFlags := flags
    void SetLinkWatchdogEnabled(bool on) override = 0;  // PSTimer2

    // --- window ---
    virtual void ShowMainPage(int page) = 0;        // NotebookMainForm
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual void HideTopLevelMenus() = 0;
    virtual void EnableMenuItemsByTag(const TTagSet&, bool) = 0;
    // The menu's ticks that decide which readouts and buttons a start shows.
    struct MenuTicks {
        bool TargetValue = false;     // MenuItemWartosczadana
        bool DeviationTable = false;  // MenuItemTabelkaOdchylek
        bool TotalAngle = false;      // MenuItemKatCalkowity
        bool ManualAccept = false;    // ReczneZaliczeniePunktu
        bool AutomaticAccept = false; // Automatyczny1
    };
    virtual MenuTicks Ticks() const = 0;
    virtual void EnableStartCommand() = 0;  // Start1
    virtual void ShowSetupPicture() = 0;

    // --- pages ---
    virtual ReadoutPageView& Readout() = 0;
    // The positioning page, where the linear reading (positioning, straightness, flatness) runs.
    virtual PositioningPageView& Linear() = 0;
    virtual VelocityPageView& Velocity() = 0;
    virtual AngularPageView& Angular() = 0;
    virtual VibrationPageView& Vibration() = 0;
};

// --- reading ---
// The block every start routine runs: status byte on; when no reading thread runs, the count
// stream started, ReadingStopped cleared, one new thread; the link's watchdog restarted when asked.
void StartReadingBlock(IModeHost& h, bool withWatchdog);
void StartLinearReading(IModeHost& h);
void StartVelocityReading(IModeHost& h);
void StartDisplayReading(IModeHost& h);
void StartAngularReading(IModeHost& h);
void StartFftReading(IModeHost& h);
void RunStartRoutine(IModeHost& h, StartRoutine r);

// Sets the three stop flags, signals the two quit events and waits 200 ms; does not wait for
// the threads to end.
void StopReading(IModeHost& h);
void ResetHeadFlags(IModeHost& h);
void RestartCounting(IModeHost& h);
void ReturnToMainMenu(IModeHost& h);
void ReturnToMainMenuFromVelocity(IModeHost& h);
QString MainMenuCaption();
void UpdateCaption(IModeHost& h);

// The readouts and buttons each start routine prepares before its bytes.
void PrepareStartControls(IModeHost& h, StartRoutine r);
// After the linear sequence: the manual acceptance button or automatic acceptance's wait.
void FinishLinearStartControls(IModeHost& h, uint8_t mode);

// Panels of the positioning and angular pages, shown as their menu commands are checked.
void ShowPositioningPanels(IModeHost& h);
void HidePositioningPanels(IModeHost& h);
void ShowAngularPanels(IModeHost& h);
void HideAngularPanels(IModeHost& h);

// --- live readout page ---
void BitBtnWyswietlaczClick(IModeHost& h);
// Distance readout: resolution byte, decimal table, 0x8C, units by LengthUnit, optional 'X'.
ReadoutView SetDistanceDisplay(IModeHost& h);
// Distance -> velocity -> angle -> Wollaston -> distance.
ReadoutView ButtonTypPomiaruClick(IModeHost& h);
// Unit button of the length and velocity readouts.
ReadoutView SpeedButton1Click(IModeHost& h);
// Unit label and decimals of the current unit (length modes 0 and 6, velocity mode 7).
ReadoutView DisplayUnitView(uint8_t mode, uint8_t lengthUnit, uint8_t velocityUnit,
                            const PrecisionTable& precision);
// "+" <-> "-".
QString ToggleSignCaption(const QString& caption);
// Steps MeasuredAxis 0 -> 1 -> 2 -> 0, sets and gives the new ButtonOs caption.
QString ButtonOsClick(IModeHost& h);
// Zeroes the reading.
void ButZerowanieWynikuClick(IModeHost& h);

// What Esc does on a page of the main window.
enum class EscAction { None, CloseMainWindow, ReturnToMainMenu, LeaveMeasurementPage,
                       ReturnFromVelocity, LeaveServicePanel, LeaveFlatnessPage };
EscAction EscActionForPage(int page);
constexpr int kKeyEscape = 27;
constexpr int kKeyR = 82;
// Key handling of the main window: runs what this module owns (the live readout's return, R
// restart on page 2) and gives back the action the caller must still perform (close the window,
// leave a page through its own way back, which refuses during a run and asks to save: the
// velocity page's Esc is its back button, never the bare return).
EscAction FormKeyDown(IModeHost& h, int virtualKey);

}  // namespace modes
