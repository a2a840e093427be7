#pragma once
// Variables shared by the whole program, with their start values. Values that more than one
// thread touches are atomics; everything else belongs to the user-interface thread.
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

// 0 measuring card, 1 serial link.
extern std::atomic<uint8_t> InterfaceMode;

// Constant string tables, indexed from 0.
extern const std::array<const char*, 6> VelocityUnitNames;     // by velocity unit
extern const std::array<QString, 3> FftAxisUnits;              // by vibration signal kind
extern const std::array<QString, 2> TemperatureUnitNames;
extern const std::array<QString, 3> PressureUnitNames;
extern const std::array<const char*, 2> PositionGridTitles;
extern const std::array<const char*, 2> AngularGridTitles;

// Puts every global back to its start value (used by the main window's creation and by tests).
void ResetSharedGlobals();
