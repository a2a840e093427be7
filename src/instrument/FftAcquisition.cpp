/*
 * Runs the acquisition's state changes. SampleStored counts samples and, at the 250th, switches
 * the head and the frame parser over to the FFT block transfer. SetTransferred and StallTick let a
 * timer detect a transfer that has stopped moving. Finish sends the end byte and restarts the
 * count stream. Once finished_ is set, later calls of SampleStored and Finish do nothing.
 */
#include "instrument/FftAcquisition.h"

#include <algorithm>

#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"

namespace instrument {

bool FftAcquisition::SampleStored() {
    if (finished_) return false;
    // The counter saturates at kStoredMax, so samples beyond 250 never push it further.
    stored_ = std::min(stored_ + 1, kStoredMax);
    // The 249th sample returns false. The 250th starts the transfer unless FftTransfer is already
    // set, and every later sample finds it set and returns false.
    if (stored_ < kStoredMax || session_.FftTransfer.load()) return false;
    host_.SendCommandByte(HeadCommand::ResetFifo);
    host_.Sleep(50);
    host_.PurgeSerialInput();
    transferStarted_ = true;
    session_.FftTransfer = true;
    // The parser and the sample count are reset before '|', so the first block is parsed from its
    // start.
    link_.ReceiveState = 1;
    link_.FftByteCount = 0;
    host_.SendCommandByte(HeadCommand::FftSendBlocks);
    return true;
}

void FftAcquisition::SetTransferred(int32_t index) { transferred_ = std::clamp<int32_t>(index, 0, kTransferredMax); }

bool FftAcquisition::StallTick() {
    // The transfer counts as stalled when the index has not changed since the previous tick;
    // otherwise the new index becomes the mark for the next tick.
    if (transferred_ == seenAtLastTick_) return true;
    seenAtLastTick_ = transferred_;
    return false;
}

void FftAcquisition::Finish() {
    if (finished_) return;
    finished_ = true;
    host_.SendCommandByte(HeadCommand::FftEnd);
    host_.Sleep(200);
    host_.SetMainWindowEnabled(true);
    session_.MeasurementRunning = false;
    host_.SendCommandByte(HeadCommand::StartFifo);
    host_.PurgeSerialInput();
    session_.FftTransfer = false;
    // A transfer cut inside a block must not leave the frame parser in the middle of one.
    link_.ReceiveState = 1;
}

}  // namespace instrument
