/*
 * Picks the environment values to use and turns pressure, air temperature and humidity into an air
 * correction factor by the Edlén formula, computed in long double. Each value comes from its
 * sensor when the sensor is in use and valid, otherwise from an entered or default value.
 * ComputeEdlenFactor ties the two steps together and writes the chosen values and the factor into
 * EnvironmentReadings. The format functions turn a value into text in the chosen unit.
 */
#include "instrument/AirCorrection.h"

#include <cmath>

#include "foundations/SharedGlobals.h"

namespace instrument {

EnvironmentValues ChooseEnvironmentValues(const EnvironmentChoiceInput& in) {
    EnvironmentValues v;
    // Each quantity has three cases: sensor not used gives the entered or default value, used and
    // valid gives the measured one, used but invalid gives a fallback, which is 50.0 for humidity,
    // 1013.0 for pressure and the reference temperature for both temperatures.
    if (!in.humiditySensorUsed)
        v.humidity = in.enteredHumidity;
    else
        v.humidity = in.humidityValid ? in.measuredHumidity : 50.0;

    if (!in.pressureSensorUsed)
        v.pressure = in.defaultPressure;
    else
        v.pressure = in.pressureValid ? in.measuredPressure : 1013.0;

    if (!in.airSensorUsed)
        v.airTemperature = in.defaultAirTemperature;
    else
        v.airTemperature = in.airValid ? in.measuredAirTemperature : in.referenceTemperature;

    if (!in.materialSensorsUsed)
        v.materialTemperature = in.defaultMaterialTemperature;
    else
        v.materialTemperature = in.materialValid ? in.measuredMaterialTemperature : in.referenceTemperature;
    return v;
}

long double EdlenRefractivity(double pressureHpa, double temperature, double humidity) {
    const long double t = temperature;
    // Pressure is converted by kHpaToMmHg before the formula, and the humidity term is subtracted
    // from the dry-air term.
    const long double pm = static_cast<long double>(pressureHpa) * static_cast<long double>(kHpaToMmHg);
    const long double d = 0.3836391L * pm * (1.0L + 1e-6L * pm * (0.817L - 0.0133L * t)) / (1.0L + 0.003661L * t);
    const long double e = 0.001L * 3.033L * static_cast<long double>(humidity) * std::exp(0.057627L * t);
    return d - e;
}

double AirCorrectionFactor(double pressureHpa, double temperature, double humidity) {
    const long double n = EdlenRefractivity(pressureHpa, temperature, humidity);
    // For example, a refractivity of 270 gives 1e6 / 1000270, about 0.99973.
    return static_cast<double>(1e6L / (n + 1e6L));
}

void ComputeEdlenFactor(const EnvironmentChoiceInput& in, EnvironmentReadings& out) {
    const EnvironmentValues v = ChooseEnvironmentValues(in);
    // The readings always take the chosen values, even when the factor below is refused.
    out.Humidity = v.humidity;
    out.Pressure = v.pressure;
    out.AirTemperature = v.airTemperature;
    out.MaterialTemperature = v.materialTemperature;
    // A factor that is not finite or not positive, for instance when n + 1e6 is zero, leaves
    // AirCorrection as it was before the call.
    const double k = AirCorrectionFactor(v.pressure, v.airTemperature, v.humidity);
    // A factor from absurd typed values must not poison every later reading.
    if (std::isfinite(k) && k > 0.0)
        out.AirCorrection = k;
}

QString FormatTemperature(uint8_t unit, double t, QChar separator) {
    switch (unit) {
    case 0:
        return foundations::formatFixed(t, 4, 2, separator) + TemperatureUnitNames[0];
    case 1:
        // Unit 1 converts by t·9/5 + 32, e.g. 20 gives 68; any unit other than 0 or 1 gives an
        // empty string.
        return foundations::formatFixed(t * 9 * 0.2 + 32, 4, 2, separator) + TemperatureUnitNames[1];
    default:
        return {};
    }
}

QString FormatPressure(uint8_t unit, double p, QChar separator) {
    switch (unit) {
    case 0:
        return foundations::formatFixed(p, 5, 1, separator) + PressureUnitNames[0];
    case 1:
        return foundations::formatFixed(p * kHpaToMmHg, 5, 2, separator) + PressureUnitNames[1];
    case 2:
        // Unit 2 chains both conversions and shows three decimals; unit 1 shows two and unit 0
        // one; any other unit gives an empty string.
        return foundations::formatFixed(p * kHpaToMmHg * kMmToInch, 5, 3, separator) + PressureUnitNames[2];
    default:
        return {};
    }
}

}  // namespace instrument
