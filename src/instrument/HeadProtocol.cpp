/*
 * Sends the head the fixed byte sequence for each mode change. Every sequence goes through one
 * CommandSequence, so the bytes of another thread cannot fall inside it. res is the resolution
 * byte that the caller chooses, and it sits at a fixed slot in each sequence.
 */
#include "instrument/HeadProtocol.h"

#include <initializer_list>

#include "instrument/LinkPort.h"

namespace instrument::head {

namespace {

namespace C = HeadCommand;

void sendAll(ICommandLink& path, std::initializer_list<uint8_t> bytes) {
    // The recursive send lock is held until return, while each SendCommandByte takes it again.
    const CommandSequence sequence(path);
    for (uint8_t b : bytes) path.SendCommandByte(b);
}

}  // namespace

void EnterMeasuringSetup(ICommandLink& path, uint8_t res) {
    // res goes sixth, right after ModeSetup2, and SignalLevelOn is sent twice.
    sendAll(path, {C::ReactToLowLevel, C::SignalLevelOn, C::ModeSetup7, C::ModeSetup5, C::ModeSetup2, res,
                   C::DynamicXyOff, C::ModeSetupW, C::ModeSetup8C, C::SignalLevelOn, C::ClockInternal});
}

void EnterVelocitySetup(ICommandLink& path, uint8_t res) {
    sendAll(path, {C::ReactToLowLevel, res, C::ModeSetup3, C::ModeSetup6});
}

void EnterReadoutSetup(ICommandLink& path, uint8_t res) {
    sendAll(path, {C::ReactToLowLevel, C::SignalLevelOn, C::ModeSetup2, res, C::DynamicXyOff, C::ModeSetup8C,
                   C::ModeSetupW, C::ModeSetup5, C::ModeSetup2});
}

void SignalLevelAndXyOn(ICommandLink& path) { sendAll(path, {C::SignalLevelOn, C::XyOn}); }

void EnterLiveReadout(ICommandLink& path) {
    sendAll(path, {C::ClearDataError, C::Idle3F, C::ModeSetup7, C::ModeSetup5});
}

void StartCountStream(ICommandLink& path) { sendAll(path, {C::ResetFifo, C::ModeSetup89, C::StartFifo}); }

void ResumeCountStream(ICommandLink& path) { sendAll(path, {C::ModeSetup89, C::StartFifo}); }

void ResetHeadFlags(ICommandLink& path) { sendAll(path, {C::Idle46, C::Idle3D, C::Idle3F, C::Idle41}); }

void ResetFlagsToMeasureAgain(ICommandLink& path) {
    // Sends the same four bytes as ResetHeadFlags, with 0x3F and 0x3D in the opposite order.
    sendAll(path, {C::Idle46, C::Idle3F, C::Idle3D, C::Idle41});
}

void ClearSlowTransmission(ICommandLink& path) { sendAll(path, {C::ClearDataError, C::Idle3D}); }

void ReadoutVelocity(ICommandLink& path) { sendAll(path, {C::ModeSetup3, C::ModeSetup6}); }

void ReadoutAngle(ICommandLink& path) { sendAll(path, {C::ModeSetup7, C::ModeSetup2}); }

void ReadoutWollaston(ICommandLink& path) { sendAll(path, {C::Resolution10nm, C::ModeSetup8C}); }

void LeaveReadout(ICommandLink& path) { sendAll(path, {C::XyOff, C::ResetFifo}); }

void LeaveMeasurementPage(ICommandLink& path, bool twoAxis) {
    // The lock is taken by hand here because the number of bytes depends on twoAxis; XyOff goes
    // out only for two axes.
    const CommandSequence sequence(path);
    path.SendCommandByte(C::ResetFifo);
    if (twoAxis) path.SendCommandByte(C::XyOff);
}

}  // namespace instrument::head
