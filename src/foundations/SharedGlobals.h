#pragma once
// Constant string tables shared by the whole program, indexed from 0.
#include <QString>
#include <array>

extern const std::array<const char*, 6> VelocityUnitNames;     // by velocity unit
extern const std::array<QString, 3> FftAxisUnits;              // by vibration signal kind
extern const std::array<QString, 2> TemperatureUnitNames;
extern const std::array<QString, 3> PressureUnitNames;
extern const std::array<const char*, 2> PositionGridTitles;
extern const std::array<const char*, 2> AngularGridTitles;
