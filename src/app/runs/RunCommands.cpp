/*
 * Pure rules that the main window's run-control handlers apply to their controls and timers. They
 * cover the tick steps of the straightness acceptance and move-prompt timers, the service
 * scroll-bar captions, turning the 3-D view by dragging, the 3-D panel's layout, the flatness
 * map's line count and default line, the service button command table and the DTR reset pulse.
 * Every function takes its state by argument or reference, so the caller owns the tick counters
 * and timers. The caller also decides what to do with each returned step.
 */
#include "app/runs/RunCommands.h"

#include <algorithm>

#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/CommandLink.h"
#include "instrument/HeadCommand.h"
#include "instrument/ReadingSession.h"
#include "instrument/SerialFrameParser.h"

namespace runcontrol {

namespace {
// "%3.1f" as the user reads it.
QString tenths(int position) {
    // Position 25 formats as "2.5", and then the point is swapped for the system separator, for
    // example "2,5".
    QString t = foundations::formatPrintfF(position * 0.1, 3, 1);
    return t.replace(u'.', foundations::systemDecimalSeparator());
}

// std::clamp needs its low bound not above its high bound, so the bounds are ordered first. A
// range given as {360, 270} still clamps into 270..360.
int clampTo(int v, AngleRange r) { return std::clamp(v, std::min(r.min, r.max), std::max(r.min, r.max)); }
}  // namespace

AcceptWaitStep AcceptWaitTick(uint8_t& ticks, int waitingTime) {
    AcceptWaitStep s;
    ticks = uint8_t(ticks + 1);
    s.progress = waitingTime - ticks;
    // The test is >= rather than ==, so a waiting time lowered below the ticks already counted
    // still accepts at the next tick. In that case progress comes out negative.
    if (ticks >= waitingTime) {
        s.accept = true;
        ticks = 0;
    }
    return s;
}

MoveHintStep MoveHintTick(uint8_t& phase, bool automatic, int acceptedPointCount) {
    MoveHintStep s;
    phase = uint8_t(phase + 1);
    const int promptAt = automatic ? 2 : 1;
    // Only the tick that reaches promptAt exactly gives a prompt. Later ticks return an empty step
    // until the caller sets phase back to 0.
    if (phase != promptAt) return s;
    s.prompt = true;
    s.startAcceptTimer = automatic;
    s.stopTimer = !automatic;
    s.acceptText = Msg(QStringLiteral("stPrzesun"));
    // With 3 points accepted, the prompt names point 4.
    s.moveText = FillPlaceholder(Msg(QStringLiteral("stDoPunktu")), acceptedPointCount + 1);
    return s;
}

QString WaitingTimeCaption(int position) {
    return Msg(QStringLiteral("stCzasOczekiwania")) + QStringLiteral(" ") + tenths(position) + QStringLiteral(" s.");
}

QString MoveDetectCaption(int position) {
    return QStringLiteral("Detekcja przesuwania gdy odchyłka > ") + tenths(position) + QStringLiteral(" sek");
}

QString AveragingCaption(int position) {
    // Shown as a whole number, with no decimal conversion.
    return QStringLiteral("Uśrednianie jeśli skoki < ") + QString::number(position);
}

ViewAngles DragTurn(QPoint last, QPoint now, ViewAngles current, AngleRange rotation, AngleRange elevation) {
    // Integer division in C++ truncates towards zero, as the turn needs.
    ViewAngles a;
    // Each step is truncated on its own, so a 1-pixel move changes nothing. From last (100,200) to
    // now (103,190), elevation gains (200-190)/2 = 5 and rotation gains 3/2 = 1.
    a.elevation = clampTo(current.elevation + (last.y() - now.y()) / 2, elevation);
    a.rotation = clampTo(current.rotation + (now.x() - last.x()) / 2, rotation);
    return a;
}

View3DLayout Panel18Layout(QSize panel, int verticalBarWidth, int horizontalBarHeight) {
    // Negative sizes count as 0, and each bar is clamped to the panel, so no rectangle gets a
    // negative size. For a 400x300 panel with 16-pixel bars, the vertical bar is (384,0,16,300),
    // the horizontal bar is (0,284,384,16) and the chart is (0,0,384,284).
    const int w = std::max(0, panel.width());
    const int h = std::max(0, panel.height());
    const int bw = std::clamp(verticalBarWidth, 0, w);
    const int bh = std::clamp(horizontalBarHeight, 0, h);
    View3DLayout l;
    l.verticalBar = QRect(w - bw, 0, bw, h);
    l.horizontalBar = QRect(0, h - bh, w - bw, bh);
    l.chart = QRect(0, 0, w - bw, h - bh);
    return l;
}

int FlatnessLineCount(uint8_t flatnessMethod, int hLines, int vLines) {
    if (flatnessMethod == 0) return 8;
    // Negative counts count as 0. The cap of 16 keeps every line's bit inside the uint16_t
    // linesDone mask.
    return std::clamp(std::max(0, hLines) + std::max(0, vLines), 0, 16);
}

int DefaultFlatnessLine(uint8_t flatnessMethod, int hLines, int vLines, uint16_t linesDone, int currentLine) {
    const int n = FlatnessLineCount(flatnessMethod, hLines, vLines);
    for (int line = 1; line <= n; ++line)
        if (!(linesDone & (1u << (line - 1)))) return line;
    return currentLine >= 1 && currentLine <= n ? currentLine : 1;
}

const std::vector<ServiceButton>& ServiceCommandButtons() {
    // A function-local static, built once on first call and shared by every caller.
    static const std::vector<ServiceButton> table = {
        {"PSButtonPowerOn", "Power On", HeadCommand::MotorPowerOn},
        {"PSButtonPowerOff", "Power Off", HeadCommand::MotorPowerOff},
        {"PSButtonTurnOn", "Turn On", HeadCommand::MotorTurnOn},
        {"PSButtonTurnOff", "Turn Off", HeadCommand::MotorTurnOff},
        {"PSButtonKrokP", "Krok >", HeadCommand::MotorStepRight},
        {"PSButtonKrokL", "Krok <", HeadCommand::MotorStepLeft},
        {"Button30", "Wewnetrzna", HeadCommand::ClockInternal},
        {"Button31", "Zewnętrzna T", HeadCommand::ClockExternalT},
        {"Button32", "Zewnetrzna T/2", HeadCommand::ClockExternalT2},
    };
    return table;
}

bool PressServiceButton(const QString& name, ICommandLink& link) {
    // The name must match exactly, and the first matching row's byte is sent.
    for (const ServiceButton& b : ServiceCommandButtons()) {
        if (name == QLatin1String(b.name)) {
            link.SendCommandByte(b.command);
            return true;
        }
    }
    return false;
}

void HardwareReset(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                   const HardwareResetSteps& steps) {
    // DTR is raised before anything else and lowered last, so the reset of the session and link
    // state happens inside the pulse. Each step is skipped when its function is empty; without
    // wait there is no delay between the two DTR edges.
    if (steps.setDtr) steps.setDtr(true);
    session.ReadingStopped = true;
    session.SignalMonitorStopped = true;
    session.TextLineMode = true;
    if (steps.clearBiosList) steps.clearBiosList();
    // The receive state goes back to 0, and a reply is marked pending with its text emptied, so
    // the head's start-up reply is collected from nothing.
    link.ReceiveState = 0;
    link.PendingReply = 1;
    link.ReplyText.clear();
    if (steps.wait) steps.wait(50);
    if (steps.setDtr) steps.setDtr(false);
}

}  // namespace runcontrol
