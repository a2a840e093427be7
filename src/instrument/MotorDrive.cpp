/*
 * Turns each reading of the angular run into motor command bytes. DecideMotorStep works out, as
 * plain data, which bytes to send and whether the motor runs afterwards, and MotorToTarget sends
 * them and stores that state in the session's MotorRunning. The manual turn and stop functions set
 * the same flag, so a later decision starts from the motor's real state.
 */
#include "instrument/MotorDrive.h"

#include <cmath>

#include "instrument/LinkPort.h"

namespace instrument {

uint8_t MotorDirectionByte(uint8_t direction) {
    return direction != 0 ? HeadCommand::MotorStepLeft : HeadCommand::MotorStepRight;
}

// Example with target 3600: value -3000 gives distance 600, within 1500, so a running motor is
// turned off and one direction byte steps it. Value 3620 gives distance 20 and counts as arrived.
// Value 6000 gives distance 2400, so a stopped motor gets the direction byte and then turn-on.
MotorDecision DecideMotorStep(uint8_t direction, double target, double value, bool running) {
    MotorDecision d;
    d.running = running;
    // The sign is dropped, so readings of -3620 and 3620 lead to the same decision.
    const double a = std::fabs(value);
    const double distance = std::fabs(a - target);
    // A NaN or infinite value or target makes the distance non-finite, which lands here rather
    // than in either distance branch.
    if (!std::isfinite(distance)) {
        // A broken reading must not start or keep the reflector turning.
        if (running) d.bytes.push_back(static_cast<char>(HeadCommand::MotorTurnOff));
        d.running = false;
        return d;
    }
    if (distance <= kMotorRunDistance) {
        if (running) {
            d.bytes.push_back(static_cast<char>(HeadCommand::MotorTurnOff));
            d.running = false;
        }
        // The bounds are strict: a reading exactly 50 from the target is not arrived and takes one
        // more step.
        if (a > target - kMotorArrivalWindow && a < target + kMotorArrivalWindow) {
            d.arrived = true;
            return d;
        }
        d.bytes.push_back(static_cast<char>(MotorDirectionByte(direction)));
        return d;
    }
    // A motor that is already running far from the target gets no bytes and keeps turning until
    // the distance falls to 1500 or less.
    if (!running) {
        d.bytes.push_back(static_cast<char>(MotorDirectionByte(direction)));
        d.bytes.push_back(static_cast<char>(HeadCommand::MotorTurnOn));
        d.running = true;
    }
    return d;
}

bool MotorToTarget(uint8_t direction, double target, double value, ICommandLink& link,
                   ReadingSession& session) {
    // The decision is taken from the stored flag, and the flag is replaced only after the bytes
    // are sent, so the next sample starts from the state this one left.
    const MotorDecision d = DecideMotorStep(direction, target, value, session.MotorRunning.load());
    {
        const instrument::CommandSequence sequence(link);  // direction and turn-on as one command
        for (char b : d.bytes) link.SendCommandByte(static_cast<uint8_t>(b));
    }
    session.MotorRunning = d.running;
    return d.arrived;
}

// Powering on leaves MotorRunning as it is.
void MotorPowerOn(ICommandLink& link) { link.SendCommandByte(HeadCommand::MotorPowerOn); }

void MotorTurnLeft(ICommandLink& link, ReadingSession& session) {
    const instrument::CommandSequence sequence(link);
    link.SendCommandByte(HeadCommand::MotorStepLeft);
    link.SendCommandByte(HeadCommand::MotorTurnOn);
    session.MotorRunning = true;
}

void MotorTurnRight(ICommandLink& link, ReadingSession& session) {
    const instrument::CommandSequence sequence(link);
    link.SendCommandByte(HeadCommand::MotorStepRight);
    link.SendCommandByte(HeadCommand::MotorTurnOn);
    session.MotorRunning = true;
}

void MotorStop(ICommandLink& link, ReadingSession& session) {
    link.SendCommandByte(HeadCommand::MotorTurnOff);
    session.MotorRunning = false;
}

}  // namespace instrument
