#pragma once
// The head's command bytes by name; the sequences of them are in HeadProtocol.h.
#include <cstdint>

// Command bytes to the head; the same values go to the card and over the serial link.
namespace HeadCommand {
constexpr uint8_t RecordingOn = 0x20;
constexpr uint8_t RecordingOff = 0x21;
constexpr uint8_t ModeSetup2 = 0x32, ModeSetup3 = 0x33, ModeSetup5 = 0x35, ModeSetup6 = 0x36,
                  ModeSetup7 = 0x37;
constexpr uint8_t SignalLevelOn = 0x38;
constexpr uint8_t ReactToLowLevel = 0x3A;
constexpr uint8_t IgnoreLowLevel = 0x3B;
constexpr uint8_t ProgramReset = 0x3C;
constexpr uint8_t Idle3D = 0x3D, Idle3F = 0x3F, Idle41 = 0x41, Idle46 = 0x46;
constexpr uint8_t LevelLostTick = 0x3D;    // '=' each tick the link status window sees no beam
constexpr uint8_t ClearDataError = 0x46;   // 'F': after a data error or a slow transmission
constexpr uint8_t Acknowledge = 0x40;
constexpr uint8_t ZeroCount = 0x40;        // the same byte at a run's start: count from zero
constexpr uint8_t ZeemanTestOn = 0x49;
constexpr uint8_t ZeemanTestOff = 0x4A;
constexpr uint8_t ClockInternal = 0x4C, ClockExternalT = 0x4D, ClockExternalT2 = 0x4E;
constexpr uint8_t EndPositioning = 0x4C;   // 'L' also ends a positioning run
constexpr uint8_t BiosReset = 0x50;
constexpr uint8_t ResetFifo = 0x52;
constexpr uint8_t StartFifo = 0x53;
constexpr uint8_t StopFifo = 0x54;  // also the BIOS test
constexpr uint8_t BiosTest = 0x54;
constexpr uint8_t ModeSetupW = 0x57;
constexpr uint8_t XyOn = 0x58, XyOff = 0x59;
constexpr uint8_t DynamicXyOn = 0x5A, DynamicXyOff = 0x5B;
constexpr uint8_t Test1MHz = 0x64;
constexpr uint8_t ResolutionHalf = 0x65;     // "L/2", the 10 nm resolution
constexpr uint8_t ResolutionQuarter = 0x66;  // "L/4", the 100 nm resolution
constexpr uint8_t Resolution10nm = ResolutionHalf, Resolution100nm = ResolutionQuarter;
constexpr uint8_t MotorPowerOn = 0x73, MotorPowerOff = 0x74;
constexpr uint8_t MotorStepRight = 0x75, MotorStepLeft = 0x76;
constexpr uint8_t MotorTurnOn = 0x77, MotorTurnOff = 0x78;
constexpr uint8_t FftStart = 0x7A;
constexpr uint8_t FftSendBlocks = 0x7C;
constexpr uint8_t FftEnd = 0x7D;
constexpr uint8_t MeteoOn = 0x80;
constexpr uint8_t MeteoChannelFirst = 0x82, MeteoChannelLast = 0x87;  // card: one channel each
constexpr uint8_t ProgramTest = 0x88;
constexpr uint8_t ModeSetup89 = 0x89;
constexpr uint8_t ModeSetup8C = 0x8C;
constexpr uint8_t SignalLevelRequest = 0x8F;  // card: answer on port 0x303
}  // namespace HeadCommand
