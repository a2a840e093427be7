/*
 * Drives the measuring head through an IModeHost as the pages change mode. It maps a page to its
 * start routine and runs it, stops the reading threads, returns to the main menu, and steps the
 * live readout through distance, velocity, angle and Wollaston. The host gives access to the head
 * port, the shared link, session and thread-event state, and the mode, unit and precision fields
 * these functions read and rewrite. What a page should show is built as a ReadoutView, and merge
 * lets a later view override an earlier one only in the members it sets. Each start routine sends
 * its setup commands before StartReadingBlock starts the stream and the thread.
 */
#include "app/runs/ModeSequences.h"

#include "foundations/FR_Utils.h"
#include "foundations/SharedGlobals.h"
#include "instrument/HeadProtocol.h"
#include "instrument/LinkPort.h"
#include "instrument/RawConversion.h"
#include "instrument/SerialFrameParser.h"
#include "platform/Sync.h"
#include "foundations/MeasurementModes.h"

#include <chrono>
#include <thread>

namespace modes {

namespace {

namespace head = instrument::head;

uint8_t res(IModeHost& h) { return ResolutionByte(h.ResolutionButtonVisible(), h.Resolution10()); }

// An empty string, an unset optional or negative decimals count as unset, so they never overwrite
// what into already holds.
void merge(ReadoutView& into, const ReadoutView& from) {
    if (!from.TypeCaption.isEmpty()) into.TypeCaption = from.TypeCaption;
    if (from.LengthLabelShown) into.LengthLabelShown = from.LengthLabelShown;
    if (from.VelocityLabelShown) into.VelocityLabelShown = from.VelocityLabelShown;
    if (!from.LengthLabel.isEmpty()) into.LengthLabel = from.LengthLabel;
    if (!from.VelocityLabel.isEmpty()) into.VelocityLabel = from.VelocityLabel;
    if (from.Decimals >= 0) into.Decimals = from.Decimals;
    if (from.PhotoShown) into.PhotoShown = from.PhotoShown;
}

}  // namespace

uint8_t ResolutionByte(bool resolutionButtonVisible, bool resolution10) {
    // A hidden resolution button means 100 nm even when the 10 nm choice is set.
    return resolutionButtonVisible && resolution10 ? kResolution10nm : kResolution100nm;
}

PrecisionTable PrecisionTableFor(uint8_t resolutionByte) {
    // The 10 nm table is one decimal finer than the 100 nm table at every index except 8. Indexes
    // 0–3 serve mm, µm, inch and mils, 4–7 serve the velocity units, and 9 serves the angle and
    // Wollaston readouts.
    if (resolutionByte == kResolution10nm) return {6, 3, 5, 2, 7, 4, 5, 4, 0, 2};
    return {5, 2, 4, 1, 6, 3, 4, 3, 0, 1};
}

StartRoutine StartRoutineForPage(int page) {
    switch (page) {
    case int(::MainPage::Wyswietlacz): return StartRoutine::Display;
    case int(::MainPage::Pozycjonowanie): return StartRoutine::Linear;
    case int(::MainPage::Predkosc): return StartRoutine::Velocity;
    case int(::MainPage::PodzialyKatowe): return StartRoutine::Angular;
    case int(::MainPage::AnalizaFFT): return StartRoutine::Fft;
    default: return StartRoutine::None;
    }
}

void IModeHost::SendCommandByte(uint8_t b) { HeadPort().SendCommandByte(b); }
std::recursive_mutex& IModeHost::SendLock() { return HeadPort().SendLock(); }
bool IModeHost::HeadReady() { return HeadPort().HeadReady(); }
void IModeHost::ResetSampleSkip() {
    LinkState().SkipSamples = true;
    LinkState().SkippedSamples = 0;
}
void IModeHost::SetHeadStatusBits(uint8_t mask) { LinkState().HeadStatus.fetch_or(mask); }
void IModeHost::SetHeadFlags(uint8_t flags) { LinkState().HeadFlags = flags; }

std::shared_ptr<instrument::HeadLink> IModeHost::Link() const { return HeadPort().Head(); }

void IModeHost::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// --- reading ---

void StartReadingBlock(IModeHost& h, bool withWatchdog) {
    // The status byte is enabled on every call, but the count stream and reading thread start only
    // while reading is stopped, so a repeated call does not start a second thread. Each new thread
    // gets the incremented generation, one above any earlier thread's.
    h.LinkState().StatusByteEnabled = true;
    if (h.Session().ReadingStopped.load()) {
        head::StartCountStream(h);
        h.Session().ReadingStopped = false;
        h.CreateReadingThread(++h.Session().ReadingThreadGeneration);
    }
    if (withWatchdog) h.Link()->StartWatchdog(h);
}

void StartLinearReading(IModeHost& h) {
    PrepareStartControls(h, StartRoutine::Linear);
    head::EnterMeasuringSetup(h, res(h));
    // XyOn goes out after the measuring setup and before reading starts. On straightness and
    // flatness lines the method then adds one command: method 1 sends the 10 nm resolution
    // command, method 2 sends XyOn again, and other methods send nothing.
    h.SendCommandByte(HeadCommand::XyOn);
    StartReadingBlock(h, true);
    const uint8_t mode = h.MeasurementModeField();
    if (mode == kModeStraightness || mode == kModeFlatness) {
        if (h.StraightnessMethod() == 1) h.SendCommandByte(HeadCommand::Resolution10nm);
        else if (h.StraightnessMethod() == 2) h.SendCommandByte(HeadCommand::XyOn);
    }
    FinishLinearStartControls(h, mode);
}

void StartVelocityReading(IModeHost& h) {
    PrepareStartControls(h, StartRoutine::Velocity);
    head::EnterVelocitySetup(h, res(h));
    StartReadingBlock(h, true);
}

void StartDisplayReading(IModeHost& h) {
    PrepareStartControls(h, StartRoutine::Display);  // the readout page of NotebookWyswietlacz
    head::EnterReadoutSetup(h, res(h));
    h.MeasurementModeField() = 6;
    head::SignalLevelAndXyOn(h);
    StartReadingBlock(h, false);
}

void StartAngularReading(IModeHost& h) {
    PrepareStartControls(h, StartRoutine::Angular);
    head::EnterMeasuringSetup(h, res(h));
    StartReadingBlock(h, true);
}

void StartFftReading(IModeHost& h) {
    PrepareStartControls(h, StartRoutine::Fft);
    head::EnterMeasuringSetup(h, res(h));
    StartReadingBlock(h, true);
}

void RunStartRoutine(IModeHost& h, StartRoutine r) {
    switch (r) {
    case StartRoutine::Display: StartDisplayReading(h); break;
    case StartRoutine::Linear: StartLinearReading(h); break;
    case StartRoutine::Velocity: StartVelocityReading(h); break;
    case StartRoutine::Angular: StartAngularReading(h); break;
    case StartRoutine::Fft: StartFftReading(h); break;
    case StartRoutine::None: break;
    }
}

void StopReading(IModeHost& h) {
    // The stop flags are set before the quit events fire, so a thread woken by its event already
    // sees the stop. The 200 ms pause comes before anything the caller does next.
    h.Session().ReadingStopped = true;
    h.ThreadEvents().MeteoStopped = true;
    h.Session().SignalMonitorStopped = true;
    h.ThreadEvents().ReadQuitEvent.set();
    h.ThreadEvents().MeteoQuitEvent.set();
    h.Sleep(200);
}

void ResetHeadFlags(IModeHost& h) {
    head::ResetHeadFlags(h);
    h.SetHeadStatusBits(0x08 | 0x10);
    h.SetHeadFlags(0);
}

void RestartCounting(IModeHost& h) {
    h.ResetSampleSkip();
    h.Link()->RestartCountStream(h, h);
    h.Session().FilterPrevious = 0.0;
}

void ReturnToMainMenu(IModeHost& h) {
    // The stop reason is set before StopReading signals the threads. The watchdog is stopped last,
    // after the head has left the readout.
    h.Session().StopReason = instrument::kStopLeftReadout;
    StopReading(h);
    h.ShowMainPage(int(::MainPage::MenuGlowne));
    head::LeaveReadout(h);
    UpdateCaption(h);
    h.Link()->StopWatchdog(h);
}

void ReturnToMainMenuFromVelocity(IModeHost& h) {
    h.Session().StopReason = instrument::kStopLeftVelocity;
    StopReading(h);
    h.ShowMainPage(int(::MainPage::MenuGlowne));
    UpdateCaption(h);
    // Unlike the return from the readout, the head gets a FIFO reset instead of leaving the
    // readout, and the document menu items are disabled.
    h.SendCommandByte(HeadCommand::ResetFifo);
    h.Link()->StopWatchdog(h);
    // save, save as, print, preview, export
    h.EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1}), false);
}

QString MainMenuCaption() {
    return TranslateString("stCap", "Veldrasta") + " - " + TranslateString("stCapMenu", "Menu Główne");
}

void UpdateCaption(IModeHost& h) {
    h.SetWindowCaption(MainMenuCaption());
    h.HideTopLevelMenus();
}

// --- live readout page ---

void BitBtnWyswietlaczClick(IModeHost& h) {
    const std::shared_ptr<instrument::HeadLink> link = h.Link();
    // When the status arrives with the frames, the page starts waiting for the laser and shows the
    // readout page first.
    if (link->StatusArrivesWithFrames()) {
        h.Session().WaitingForLaser = true;
        h.Readout().ShowReadoutPage(0);
    }
    h.ShowMainPage(int(::MainPage::Wyswietlacz));
    h.SetWindowCaption(TranslateString("stCap", "Veldrasta") + " - " +
                       TranslateString("stCapWysw", "Wyświetlacz"));
    h.Readout().EnableSwitches();
    // The entry view shows µm with 2 decimals and sets the length unit to µm, but when the
    // interface is present, SetDistanceDisplay below then resets the unit to mm (0) or inch (4).
    ReadoutView entry;
    entry.LengthLabel = QStringLiteral("µm");
    entry.Decimals = 2;
    h.Readout().ShowReadoutView(entry);
    h.DisplayLengthUnitField() = 1;
    h.MeasurementModeField() = 6;
    h.ShowSetupPicture();
    // With an interface error the sequence stops here: no FIFO reset, head command, meteo restart
    // or watchdog follows, and the message page stays shown.
    if (h.LinkState().InterfaceError.load()) {
        h.Readout().ShowInterfaceError();
        h.Readout().ShowReadoutPage(1);
        return;
    }
    link->ResetInterfaceFifo(h);
    head::EnterLiveReadout(h);
    SetDistanceDisplay(h);
    // A ready head starts reading at once. Otherwise the page shows the head-off message, and the
    // started signal monitor takes over.
    if (h.HeadReady()) {
        StartDisplayReading(h);
    } else {
        h.Readout().ShowReadoutPage(0);
        h.Readout().ShowHeadOff(TranslateString("stLaserOff", "Głowica wyłączona"));
        h.Readout().ShowReadoutPage(1);
        // The monitor runs the page logic only while WaitingForLaser is set; on the card link
        // nothing else sets it, and the readout would then never start.
        h.Session().WaitingForLaser = true;
        h.StartSignalMonitor();
    }
    h.RestartMeteoReading();
    link->StartWatchdog(h);
}

ReadoutView DisplayUnitView(uint8_t mode, uint8_t lengthUnit, uint8_t velocityUnit,
                            const PrecisionTable& precision) {
    ReadoutView v;
    // This mirrors DisplayUnitRules, except that the velocity label is set only for a unit inside
    // VelocityUnitNames while the decimals switch runs anyway. An unmatched unit leaves Decimals
    // at −1, which counts as unset.
    if (mode == kModePositioning || mode == kModeDistanceReadout) {
        switch (lengthUnit) {
        case 0: v.LengthLabel = "mm"; v.Decimals = precision[0]; break;
        case 1: v.LengthLabel = QStringLiteral("µm"); v.Decimals = precision[1]; break;
        case 4: v.LengthLabel = "in"; v.Decimals = precision[2]; break;
        case 5: v.LengthLabel = "mils"; v.Decimals = precision[3]; break;
        default: break;
        }
    } else if (mode == kModeVelocityReadout) {
        switch (velocityUnit) {
        case 0: v.Decimals = precision[5]; break;
        case 1: v.Decimals = precision[4]; break;
        // For example, a precision[4] of 6 gives this unit 5 decimals, while a precision[4] of 0
        // stays 0 rather than becoming −1.
        case 2: v.Decimals = precision[4] > 0 ? precision[4] - 1 : 0; break;
        case 4: v.Decimals = precision[6]; break;
        case 5: v.Decimals = precision[7]; break;
        default: break;
        }
        if (velocityUnit < VelocityUnitNames.size())
            v.VelocityLabel = QString::fromUtf8(VelocityUnitNames[velocityUnit]);
    }
    return v;
}

ReadoutView SetDistanceDisplay(IModeHost& h) {
    ReadoutView v;
    v.PhotoShown = !h.Readout().AlignmentChecked();
    const uint8_t r = res(h);
    // The same resolution byte goes to the head and picks the precision table, so the readout
    // decimals match the resolution in use.
    h.SendCommandByte(r);
    h.DisplayPrecisionField() = PrecisionTableFor(r);
    h.SendCommandByte(HeadCommand::ModeSetup8C);
    v.TypeCaption = TranslateString("stDystans", "Dystans");
    v.VelocityLabelShown = false;
    v.LengthLabelShown = true;
    h.ClearFifo();
    h.MeasurementModeField() = 6;
    // The length unit follows the main unit: inch gives the inch readout (4) and millimetres give
    // mm (0), replacing any earlier choice such as µm.
    h.DisplayLengthUnitField() = h.Values().LengthUnit == 1 ? 4 : 0;
    merge(v, DisplayUnitView(6, h.DisplayLengthUnitField(), h.DisplayVelocityUnitField(),
                             h.DisplayPrecisionField()));
    if (h.MainPage() == int(::MainPage::Wyswietlacz) && h.Readout().AlignmentChecked()) h.SendCommandByte(HeadCommand::XyOn);
    h.Readout().ShowReadoutView(v);
    return v;
}

ReadoutView ButtonTypPomiaruClick(IModeHost& h) {
    ReadoutView v;
    uint8_t& mode = h.MeasurementModeField();
    const PrecisionTable& prec = h.DisplayPrecisionField();
    // Each press steps the mode from 6 to 7 (velocity), then 8 (angle), then 9 (Wollaston), and
    // then back to the distance readout through SetDistanceDisplay. Any other mode returns an
    // empty view and changes nothing.
    switch (mode) {
    case 6:
        mode = 7;
        v.TypeCaption = TranslateString("stPredkosc", "Prędkość");
        v.LengthLabelShown = false;
        v.VelocityLabelShown = true;
        head::ReadoutVelocity(h);
        h.DisplayVelocityUnitField() = 0;
        v.VelocityLabel = QString::fromUtf8(VelocityUnitNames[0]);
        v.Decimals = prec[5];
        break;
    case 7:
        mode = 8;
        v.PhotoShown = !h.Readout().AlignmentChecked();
        h.SendCommandByte(HeadCommand::ModeSetup8C);
        v.TypeCaption = TranslateString("stKat", "Kąt");
        v.VelocityLabelShown = false;
        v.LengthLabelShown = true;
        head::ReadoutAngle(h);
        v.LengthLabel = TranslateString(QStringLiteral("stSek"), QStringLiteral("sek"));
        // Angle and Wollaston both use precision index 9: 2 decimals at 10 nm and 1 at 100 nm.
        v.Decimals = prec[9];
        break;
    case 8:
        v.PhotoShown = !h.Readout().AlignmentChecked();
        head::ReadoutWollaston(h);
        v.TypeCaption = TranslateString("stWollaston", "Wollaston");
        v.VelocityLabelShown = false;
        v.LengthLabelShown = true;
        mode = 9;
        h.SendCommandByte(HeadCommand::ModeSetup2);
        v.LengthLabel = QStringLiteral("µm");
        v.Decimals = prec[9];
        break;
    case 9:
        // SetDistanceDisplay already shows its own view, so this case returns before the shared
        // ShowReadoutView below.
        v = SetDistanceDisplay(h);
        h.ShowSetupPicture();
        return v;
    default:
        return v;
    }
    h.Readout().ShowReadoutView(v);
    h.ShowSetupPicture();
    return v;
}

ReadoutView SpeedButton1Click(IModeHost& h) {
    const uint8_t mode = h.MeasurementModeField();
    const bool inch = h.Values().LengthUnit == 1;
    if (mode == kModePositioning || mode == kModeDistanceReadout) {
        uint8_t& u = h.DisplayLengthUnitField();
        // Metric length toggles between mm and µm. In inches, 5 (mils) goes to 4 and anything else
        // goes to 5, so a leftover metric unit lands on mils.
        if (!inch) u = u == 0 ? 1 : 0;
        else u = u == 5 ? 4 : 5;
    } else if (mode == kModeVelocityReadout) {
        uint8_t& u = h.DisplayVelocityUnitField();
        // Metric velocity cycles 0, 1, 2 and back to 0, and any other value restarts at 0. In
        // inches, 5 goes to 4 and anything else goes to 5.
        if (!inch) u = u == 0 ? 1 : u == 1 ? 2 : 0;
        else u = u == 5 ? 4 : 5;
    } else {
        return {};
    }
    ReadoutView v = DisplayUnitView(mode, h.DisplayLengthUnitField(), h.DisplayVelocityUnitField(),
                                    h.DisplayPrecisionField());
    h.Readout().ShowReadoutView(v);
    return v;
}

QString ToggleSignCaption(const QString& caption) {
    return caption == "+" ? QStringLiteral("-") : QStringLiteral("+");
}

QString ButtonOsClick(IModeHost& h) {
    uint8_t& axis = h.MeasuredAxisField();
    // The axis cycles X, Y, Z and back to X; a stored value above 2 also wraps to X.
    axis = axis >= 2 ? 0 : axis + 1;
    static const char* const names[3] = {" X", " Y", " Z"};
    const QString caption = TranslateString("stOs", "Oś").left(4) + names[axis];
    h.Readout().ShowAxisCaption(caption);
    h.ShowSetupPicture();
    return caption;
}

EscAction EscActionForPage(int page) {
    switch (page) {
    case int(::MainPage::Wstep):
    case int(::MainPage::MenuGlowne): return EscAction::CloseMainWindow;
    // The readout page is the only Esc case that FormKeyDown handles itself; the other actions go
    // back to the caller.
    case int(::MainPage::Wyswietlacz): return EscAction::ReturnToMainMenu;
    case int(::MainPage::Pozycjonowanie): return EscAction::LeaveMeasurementPage;
    case int(::MainPage::Predkosc): return EscAction::ReturnFromVelocity;
    case int(::MainPage::PodzialyKatowe): return EscAction::LeaveMeasurementPage;
    case int(::MainPage::Serwis): return EscAction::LeaveServicePanel;
    case int(::MainPage::MapaPlaskosci): return EscAction::LeaveFlatnessPage;
    default: return EscAction::None;
    }
}

EscAction FormKeyDown(IModeHost& h, int virtualKey) {
    const int page = h.MainPage();
    if (virtualKey == kKeyEscape) {
        const EscAction a = EscActionForPage(page);
        // The return to the main menu happens here and None is reported, so the caller does
        // nothing more for this key.
        if (a == EscAction::ReturnToMainMenu) {
            ReturnToMainMenu(h);
            return EscAction::None;
        }
        return a;
    }
    // R restarts counting only on the readout page; any other key, or R on another page, does
    // nothing.
    if (virtualKey == kKeyR && page == int(::MainPage::Wyswietlacz)) RestartCounting(h);
    return EscAction::None;
}

}  // namespace modes
