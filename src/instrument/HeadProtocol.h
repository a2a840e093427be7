#pragma once
// The head's command sequences, each named for what it does and built on the HeadCommand
// bytes. A sequence goes out whole and in order through the caller's command path, under the
// send lock of its link (CommandSequence), so the reading thread's per-frame bytes cannot land in
// the middle. What the card and the serial link do differently around them is HeadLink's.
#include <cstdint>

#include "instrument/CommandLink.h"

namespace instrument::head {

// ':' '8' '7' '5' '2' res '[' 'W' 0x8C '8' 'L': the measuring set-up the linear, angular and
// vibration pages start with (res: the resolution byte).
void EnterMeasuringSetup(ICommandLink& path, uint8_t res);
// ':' res '3' '6': the velocity page's set-up.
void EnterVelocitySetup(ICommandLink& path, uint8_t res);
// ':' '8' '2' res '[' 0x8C 'W' '5' '2': the live readout's set-up.
void EnterReadoutSetup(ICommandLink& path, uint8_t res);
// '8' 'X': the signal level and the two-axis block into the frames.
void SignalLevelAndXyOn(ICommandLink& path);
// 'F' '?' '7' '5': the live readout's entry, before its distance display.
void EnterLiveReadout(ICommandLink& path);

// 'R' 0x89 'S': the count stream from an emptied FIFO, at every start of reading.
void StartCountStream(ICommandLink& path);
// 0x89 'S': the count stream again without the reset.
void ResumeCountStream(ICommandLink& path);

// 'F' '=' '?' 'A': the head's flags cleared.
void ResetHeadFlags(ICommandLink& path);
// 'F' '?' '=' 'A': the flags cleared before measuring again after a stop.
void ResetFlagsToMeasureAgain(ICommandLink& path);
// 'F' '=': the velocity readout goes on after a slow transmission.
void ClearSlowTransmission(ICommandLink& path);

// The live readout's kinds after the first: '3' '6' velocity, '7' '2' angle, 'e' 0x8C the
// Wollaston optics (its '2' follows on its own).
void ReadoutVelocity(ICommandLink& path);
void ReadoutAngle(ICommandLink& path);
void ReadoutWollaston(ICommandLink& path);

// 'Y' 'R': back to the main menu from the live readout (two-axis block off, FIFO reset).
void LeaveReadout(ICommandLink& path);
// 'R', and 'Y' after a two-axis straightness run: a measurement page is left.
void LeaveMeasurementPage(ICommandLink& path, bool twoAxis);

}  // namespace instrument::head
