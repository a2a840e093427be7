#pragma once
// The laser's vacuum wavelength in metres when no calibration file names another.
constexpr double kDefaultLaserWavelength = 6.329912526e-7;
