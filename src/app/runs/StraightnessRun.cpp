/*
 * Handles the one start/stop button shared by the positioning, straightness and flatness-line
 * pages, using the measurement mode byte held by reference and the session's MeasurementRunning
 * flag. Pressing the button while a run goes on ends it instead of starting one. Ending a
 * straightness or flatness run with more than three samples plots the line. In flatness mode it
 * also fits the points into the 16-line map and writes a backup. Positioning runs are handed to
 * PositioningRun. The leave functions ask about unsaved data through askSave, then stop the
 * watchdog and reading and switch the main page.
 */
#include "app/runs/StraightnessRun.h"
#include "app/rules/MainMenuCommands.h"

#include <exception>

#include "evaluation/MeasurementFiles.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/HeadProtocol.h"
#include "instrument/LinkPort.h"
#include "instrument/RawConversion.h"
#include "foundations/MeasurementModes.h"

namespace {
constexpr int kStraightnessMode = 2;
constexpr int kFlatnessMode = 3;

// The straightness set lacks the compensation table and the flatness set lacks the 3-D view.
// kModeDataTags covers both and is used to disable everything when the mode is left.
const TTagSet kStraightnessDataTags = TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1, MenuTag::Widok3D1});
const TTagSet kModeDataTags = TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1, MenuTag::Widok3D1});
const TTagSet kFlatnessDataTags = TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1});

QString BadLineMessage(int line) {
    QString t = TranslateString(QStringLiteral("stZlaLiniaMapy"),
                                QString::fromUtf8("Linia %d nie należy do mapy płaskości."));
    // Only the first "%d" is replaced; a text without one is returned unchanged.
    const int at = t.indexOf(QStringLiteral("%d"));
    if (at >= 0) t.replace(at, 2, QString::number(line));
    return t;
}
}  // namespace

QString FlatnessLineTitle(int line, uint8_t flatnessMethod, int32_t hLines) {
    QString t = Msg("stMapaOs");
    if (flatnessMethod == 0) return t + QStringLiteral(" ") + QString::number(line);
    if (line > hLines) return t + QStringLiteral(" V") + QString::number(line - hLines);
    return t + QStringLiteral(" H") + QString::number(line);
}

StraightnessRun::StraightnessRun(PositioningRun& positioning, TPunkt& straightnessPoints,
                                 TCykl& flatnessLines, instrument::PointAcceptance& engine,
                                 const TSettings& settings, uint8_t& measurementMode,
                                 int& straightnessSampleCount, SavedData& saved,
                                 instrument::ReadingSession& session, StraightnessRunView& view)
    : StraightnessSampleCount(straightnessSampleCount), positioning_(positioning),
      points_(straightnessPoints), flatnessLines_(flatnessLines), engine_(engine), settings_(settings), mode_(measurementMode), saved_(saved), session_(session), view_(view) {}

QStringList StraightnessRun::RunChartTitle() const {
    QString first = Msg("stPomiarProsto");
    // StraightnessMethod 2 marks the first line as the horizontal axis. Flatness runs add the map
    // line as a second line.
    if (settings_.StraightnessMethod == 2)
        first += QStringLiteral(" - ") + Msg("stOsPozioma") + QStringLiteral(" <->");
    QStringList lines{first};
    if (mode_ == kFlatnessMode)
        lines << FlatnessLineTitle(FlatnessLine, settings_.FlatnessMethod, settings_.FlatnessHLines);
    return lines;
}

void StraightnessRun::StartStraightnessRun() {
    view_.HideValueLabels();
    // Acts as a toggle: while a run is going on, the button ends it.
    if (session_.MeasurementRunning) {
        EndMeasurementRun();
        return;
    }
    view_.ClearChartBackground();
    if (mode_ == kStraightnessMode) {
        const int answer = view_.AskSaveChanges();
        // Cancel, or a Yes whose save fails, returns before anything is reset, so the previous
        // line's data stays.
        if (answer == 2) return;
        if (answer == 6 && !view_.SaveMeasurement()) return;
    }
    if (view_.DataErrorActive()) {
        // The sequence object lives for the whole block, around the FIFO reset and the clear-error
        // byte.
        const instrument::CommandSequence sequence(view_);
        view_.HeadPort().Head()->ResetInterfaceFifo(view_);
        view_.SendCommandByte(HeadCommand::ClearDataError);
        session_.SignalMonitorStopped = true;
    }
    view_.ResetCharts();
    view_.FillHeaderEnvironment();
    // These resets and the zero-count byte apply to every mode, positioning included, before the
    // mode-specific start.
    StraightnessSampleCount = 0;
    engine_.state.pointIndex = 0;
    session_.HeadAcceptRequest = false;
    view_.SendCommandByte(HeadCommand::ZeroCount);

    if (mode_ == kModePositioning) {
        positioning_.StartRun();
    } else if (mode_ == kStraightnessMode || mode_ == kFlatnessMode) {
        points_.Clear();
        // The bar starts full at the waiting time and counts down as the acceptance wait runs.
        view_.SetProgress(0, view_.WaitingTime(), view_.WaitingTime());
        const bool automatic = view_.AutomaticAccept();
        if (!automatic) {
            view_.ShowAcceptButton();
            view_.SetAcceptButtonEnabled(true);
        }
        engine_.state.acceptedPointCount = 0;
        // acceptedPointCount was just set to 0, so the prompt names point 1.
        view_.ShowAcceptPrompt(Msg("stZaliczPunkt") + QStringLiteral(" ") +
                               QString::number(engine_.state.acceptedPointCount + 1) +
                               QStringLiteral("."));
        view_.SetChartTitles(RunChartTitle(), Msg("stPomiarProsto") + QStringLiteral(" - ") +
                                                  Msg("stOsPionowa") + QStringLiteral(" |"));
        view_.RestartCounting();
        engine_.state.lastValue = 0.0;
        session_.MeasurementRunning = true;
        view_.SetMenuOsXEnabled(false);
        engine_.state.manualAcceptRequest = false;
        // Only automatic acceptance starts the wait timer, from zero ticks. Manual acceptance
        // waits for the button shown above.
        if (automatic) {
            view_.RestartAcceptWait();
            view_.SetAcceptTimerEnabled(true);
        }
    }
    // Runs for every mode, including after a positioning start, so the menu Start is disabled and
    // Stop is enabled.
    view_.SetStart1Enabled(false);
    view_.SetBaseLengthEnabled(false);
    view_.SetStop1Enabled(true);
    view_.SetStartCaption(QStringLiteral("&Stop"));
}

void StraightnessRun::EndMeasurementRun() {
    if (mode_ == kModePositioning) {
        // Without a run there is nothing to end (the menu's Stop on a page that has not started).
        if (!session_.MeasurementRunning) return;
        if (!view_.ConfirmEndRun()) return;
        // Cycle 0 means no cycle was started. The head's FIFO is reset, and the axis menu and
        // start point are enabled again instead of showing the end page.
        if (positioning_.CurrentCycle() == 0) {
            view_.SendCommandByte(HeadCommand::ResetFifo);
            session_.MeasurementRunning = false;
            view_.SetMenuOsXEnabled(true);
            view_.SetStartPointEnabled(true);
        } else {
            positioning_.EndPage.next = false;
            if (settings_.PositioningMethod != 0) positioning_.FinishPositioningMeasurement();
            else positioning_.EnableControlsAfterMeasurement();
        }
        // Sent in both branches, but only after the end was confirmed.
        view_.SendCommandByte(HeadCommand::EndPositioning);
        return;
    }
    if (mode_ != kStraightnessMode && mode_ != kFlatnessMode) return;
    view_.SetAcceptTimerEnabled(false);
    view_.SetProgress(10, 150, view_.WaitingTime());
    view_.SetMoveTimerEnabled(false);
    engine_.state.acceptedPointCount = 0;
    session_.MeasurementRunning = false;
    view_.HidePrompts();
    view_.SetAcceptButtonEnabled(false);
    view_.SetBaseLengthEnabled(true);
    view_.SetStartCaption(QStringLiteral("&Start"));
    // The menu follows the button: a new line can be started, there is nothing to stop.
    view_.SetStart1Enabled(true);
    view_.SetStop1Enabled(false);
    // With three samples or fewer the controls are reset, but nothing is plotted or stored, and
    // DataSaved and the data menu items are left as they were.
    if (StraightnessSampleCount <= 3) return;
    view_.PlotStraightness();
    // A backup is written only when the line was stored. Its failures are reported without
    // stopping, and DataSaved becomes false either way.
    if (mode_ == kFlatnessMode && StoreFlatnessLine()) {
        try {
            SaveFlatnessBackup(settings_.FlatnessDir, view_.MeasurementHeader(), flatnessLines_,
                               settings_.FlatnessHLines, settings_.FlatnessVLines,
                               settings_.FlatnessMethod);
        } catch (const MeasurementFileError& e) {
            view_.ReportError(e.message());
        } catch (const std::exception& e) {
            view_.ReportError(QString::fromStdString(e.what()));
        }
    }
    saved_.DataSaved = false;
    view_.EnableMenuItemsByTag(kStraightnessDataTags, true);
}

bool StraightnessRun::StoreFlatnessLine() {
    // The map always holds its 16 lines, so every valid line number has its item.
    while (flatnessLines_.Count() < kFlatnessMaxLines) flatnessLines_.Add();
    const int line = FlatnessLine;
    const bool grid = settings_.FlatnessMethod != 0;
    const int lastLine = grid ? settings_.FlatnessHLines + settings_.FlatnessVLines : kFlatnessMaxLines;
    if (line < 1 || line > kFlatnessMaxLines || line > lastLine) {
        view_.ReportError(BadLineMessage(line));
        return false;
    }
    // The line's previous points are cleared and replaced by the end-point line fit of the
    // measured points. The fitted angles are not kept.
    TPunkt& dest = flatnessLines_[line - 1].Punkt;
    dest.Clear();
    evaluation::LineAngles angles{};
    evaluation::FitEndPointLine(points_, dest, angles);
    saved_.FlatnessDataSaved = false;
    FlatnessLinesDone |= static_cast<uint16_t>(1u << (line - 1));
    view_.BuildFlatnessMap();
    view_.EnableNewMap();
    return true;
}

void StraightnessRun::ExitMeasurementMode() {
    // The watchdog is stopped before the motor is powered off. StopReason is set before
    // StopReading.
    view_.HeadPort().Head()->StopWatchdog(view_);
    view_.SendCommandByte(HeadCommand::MotorPowerOff);
    session_.MeasurementRunning = false;
    view_.HidePrompts();
    session_.StopReason = instrument::kStopLeftStraightness;
    view_.StopReading();
    view_.ShowMainPage(int(::MainPage::MenuGlowne));
    view_.UpdateCaption();
    instrument::head::LeaveMeasurementPage(view_, settings_.StraightnessMethod == 2);
    // Leaves the shared mode byte at 10, the value the caller sees afterwards.
    mode_ = 10;
    view_.EnableMenuItemsByTag(kModeDataTags, false);
}

// Returns whether the caller may go on. No marks the given flag as saved, which drops the changes.
// Yes leaves the flag to the save itself and goes on only when the save succeeds.
bool StraightnessRun::askSave(bool& savedFlag) {
    switch (view_.AskSaveChanges()) {
    case 2:
        return false;
    case 6:
        // A cancelled or failed save keeps the data, as Cancel does.
        return view_.SaveMeasurement();
    default:
        savedFlag = true;
        return true;
    }
}

void StraightnessRun::LeaveMeasurementPage() {
    switch (mode_) {
    case 0:
    case kStraightnessMode:
    case 4:
        // No page can be left during a run; the user is told to finish first.
        if (session_.MeasurementRunning) {
            view_.ShowMessage(Msg("stZakoncz"));
            return;
        }
        if (!askSave(saved_.DataSaved)) return;
        ExitMeasurementMode();
        return;
    case kFlatnessMode:
        if (session_.MeasurementRunning) {
            view_.ShowMessage(Msg("stZakoncz"));
            return;
        }
        view_.HeadPort().Head()->StopWatchdog(view_);
        // The flatness-line page does not ask about saving: DataSaved is marked true, and the
        // map's own FlatnessDataSaved is left to LeaveFlatnessPage.
        saved_.DataSaved = true;
        StopMeasurementUi();
        return;
    default:
        return;
    }
}

void StraightnessRun::StopMeasurementUi() {
    view_.HeadPort().Head()->StopWatchdog(view_);
    view_.HideStraightnessMenuItem();
    session_.StopReason = instrument::kStopLeftStraightness;
    view_.StopReading();
    // Returns to the flatness map page rather than the main menu, resets the head's FIFO and hides
    // the Prostopadlosc menu item.
    view_.ShowMainPage(int(::MainPage::MapaPlaskosci));
    view_.ShowModeCaption();
    view_.UpdateRecentFlatnessMenu();
    view_.SendCommandByte(HeadCommand::ResetFifo);
    view_.ShowMenuItemsByTag(TagSet({MenuTag::Prostopadlosc}), false);
}

void StraightnessRun::LeaveFlatnessPage() {
    if (!askSave(saved_.FlatnessDataSaved)) return;
    // Runs only after the save question let the user leave. It clears the measured-line bits, so a
    // new map starts with no line marked measured.
    FlatnessLinesDone = 0;
    view_.EnableMenuItemsByTag(kFlatnessDataTags, false);
    view_.SetBackButtonCaption(Msg("stMenuGlowne"));
    view_.UpdateCaption();
    view_.ShowMainPage(int(::MainPage::MenuGlowne));
}
