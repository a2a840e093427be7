/*
 * Converts between the units the inspector picks and the stored °C, hPa and millimetres, and works
 * out what a unit choice changes on screen: entry ranges and decimals, start points, unit labels,
 * axis titles and readout decimals. Every function maps its arguments to a result and keeps no
 * state. An unknown unit gives nullopt, or a view with nothing set, rather than a guess, so
 * callers keep their current value. LengthUnitRules builds its axis title through
 * PositionAxisTitle, and DisplayUnitRules reads the precision table in the index order the header
 * gives.
 */
#include "app/rules/UnitConversions.h"

#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "foundations/MeasurementModes.h"

namespace {
constexpr double kFiveNinths = 0.5555555555555556;
constexpr double kHpaPerMmHg = 1.33322;
constexpr double kMmHgPerHpa = 0.7500637554192107;
constexpr double kInchPerMm = 0.03937007874015748;
}  // namespace

std::optional<double> TemperatureToCelsius(double shown, int unit) {
    // Unit 0 passes through unchanged; for example, 68 °F in unit 1 gives (68 − 32) × 5/9 = 20 °C.
    if (unit == 0) return shown;
    if (unit == 1) return (shown - 32.0) * kFiveNinths;
    return std::nullopt;
}

// Any unit other than 1 is treated as °C here, unlike the reverse conversion, which returns
// nullopt for an unknown unit.
double TemperatureFromCelsius(double celsius, int unit) { return unit == 1 ? celsius * 1.8 + 32.0 : celsius; }

std::optional<double> PressureToHectopascal(double shown, int unit) {
    switch (unit) {
    case 0: return shown;
    case 1: return shown * kHpaPerMmHg;
    // Inches of mercury go through mmHg at 25.4 mmHg per inch, so 30 inHg gives 762 mmHg, about
    // 1015.9 hPa.
    case 2: return shown * kHpaPerMmHg * 25.4;
    default: return std::nullopt;
    }
}

EntryField TemperatureEntry(double celsius, int unit) {
    if (unit == 1) return {celsius * 1.8 + 32.0, -17.0, 104.0, 2};
    return {celsius, 0.0, 40.0, 2};
}

std::optional<EntryField> PressureEntry(double hpa, int unit) {
    // The mmHg value is computed once and serves both the mmHg and inHg cases; for example,
    // 1013.25 hPa is about 760 mmHg, which is about 29.92 inHg.
    const double mmHg = hpa * kMmHgPerHpa;
    switch (unit) {
    case 0: return EntryField{hpa, 900.0, 1060.0, 1};
    case 1: return EntryField{mmHg, 675.0, 795.0, 2};
    case 2: return EntryField{mmHg * kInchPerMm, 26.6, 31.3, 3};
    default: return std::nullopt;
    }
}

QString PositionAxisTitle(int mode, bool byPointNumber, int lengthUnit) {
    const bool positioning = mode == kModePositioning;
    // Only the positioning page can plot against point numbers; in other modes the flag is
    // ignored.
    if (positioning && byPointNumber) return Msg(QStringLiteral("stNrPunktu"));
    const QString unit = lengthUnit == 1 ? QStringLiteral(" [ in ]")
                         : positioning   ? QStringLiteral(" [ mm ]")
                                         : QStringLiteral(" [ cm ]");
    return Msg(QStringLiteral("stOdleglosc")) + unit;
}

std::optional<LengthUnitView> LengthUnitRules(int lengthUnit, int mode, bool byPointNumber,
                                              const std::array<double, 3>& sp, uint8_t dlu, uint8_t dvu) {
    LengthUnitView v;
    if (lengthUnit == 0) {
        v.startPoints = sp;
        v.unitLabel = QStringLiteral("[mm]");
        v.displayLengthUnit = (dlu == 0 || dlu == 1) ? dlu : 0;
        v.displayVelocityUnit = dvu <= 3 ? dvu : 0;
        v.axisTitle = PositionAxisTitle(mode, byPointNumber, lengthUnit);
    } else if (lengthUnit == 1) {
        // Only the shown copy of the start points is converted, so 254 mm becomes 10 in; the
        // stored values stay in mm.
        for (size_t i = 0; i < sp.size(); ++i) v.startPoints[i] = sp[i] * kInchPerMm;
        v.unitLabel = QStringLiteral("[in]");
        // A readout unit from the metric system is replaced: µm (1) becomes inch (4), and a metric
        // velocity unit becomes 5. An inch-system choice is kept.
        v.displayLengthUnit = (dlu == 4 || dlu == 5) ? dlu : 4;
        v.displayVelocityUnit = (dvu == 4 || dvu == 5) ? dvu : 5;
        v.axisTitle = PositionAxisTitle(mode, byPointNumber, lengthUnit);
    } else {
        return std::nullopt;
    }
    return v;
}

DisplayUnitView DisplayUnitRules(int mode, uint8_t dlu, uint8_t dvu, const std::array<uint8_t, 10>& p) {
    DisplayUnitView v;
    if (mode == kModePositioning || mode == kModeDistanceReadout) {
        switch (dlu) {
        case 0: v.lengthLabel = QStringLiteral("mm"), v.decimals = p[0]; break;
        case 1: v.lengthLabel = QString::fromUtf8("µm"), v.decimals = p[1]; break;
        case 4: v.lengthLabel = QStringLiteral("in"), v.decimals = p[2]; break;
        case 5: v.lengthLabel = QStringLiteral("mils"), v.decimals = p[3]; break;
        default: break;
        }
    } else if (mode == kModeVelocityReadout && dvu < VelocityUnitNames.size()) {
        switch (dvu) {
        case 0: v.decimals = p[5]; break;
        case 1: v.decimals = p[4]; break;
        // One decimal less than m/s, but never below none: a precision of 0 would otherwise
        // give the readout -1 decimals.
        case 2: v.decimals = p[4] > 0 ? p[4] - 1 : 0; break;
        case 4: v.decimals = p[6]; break;
        case 5: v.decimals = p[7]; break;
        default: break;  // mm/min keeps its decimals
        }
        v.velocityLabel = QString::fromUtf8(VelocityUnitNames[dvu]);
    }
    return v;
}

int VelocityDisplayDecimals(int unit) {
    static constexpr int decimals[6] = {3, 6, 4, 1, 4, 2};
    // Out-of-range units such as 7 or −1 fall back to unit 0, which has 3 decimals.
    return unit >= 0 && unit < 6 ? decimals[unit] : decimals[0];
}

std::optional<double> MaterialExpansionCoefficient(int item) {
    switch (item) {
    case 0: return 2.45e-5;
    case 1: return 1.74e-5;
    case 2: return 2.26e-5;
    case 3: return 1.17e-5;
    default: return std::nullopt;
    }
}
