/*
 * Defines the constant unit-name and grid-title tables declared in the header. Each array is
 * indexed from 0 by the matching unit or kind, and the temperature and pressure labels carry their
 * own leading space.
 */
#include "foundations/SharedGlobals.h"

const std::array<const char*, 6> VelocityUnitNames = {"mm/s", "m/s", "m/min", "mm/min", "in/s", "in/min"};
const std::array<QString, 3> FftAxisUnits = {QStringLiteral("[µm]"), QStringLiteral("[mm/s]"),
                                             QStringLiteral("[mm/s2]")};
const std::array<QString, 2> TemperatureUnitNames = {QStringLiteral(" °C"), QStringLiteral(" °F")};
const std::array<QString, 3> PressureUnitNames = {QStringLiteral(" hPa"), QStringLiteral(" mmHg"),
                                                  QStringLiteral(" inHg")};
const std::array<const char*, 2> PositionGridTitles = {"Xa", "Xr"};
const std::array<const char*, 2> AngularGridTitles = {"Dc", "Ds"};
