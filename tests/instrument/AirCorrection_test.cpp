/*
 * Tests the air-correction helpers: the Edlén factor 1/n from pressure, temperature and humidity,
 * the raw refractivity, the choice between sensor readings, typed values and fixed fallbacks,
 * ComputeEdlenFactor storing what it chose, and the unit formatters, which take the decimal
 * separator as a parameter.
 */
#include <gtest/gtest.h>

#include "instrument/AirCorrection.h"

using namespace instrument;

TEST(AirCorrection, EdlenFactorAtKnownConditions) {
    struct Case {
        double p, t, h, expected;
    } cases[] = {
        // With 1 mmHg = 1.33322 hPa; the 1/1.33 factor would give 0.9997281075 for the first row.
        {1013.25, 20.0, 50.0, 0.9997287655},
        {1013.25, 20.0, 0.0, 0.9997282856},
        {960.0, 0.0, 5.0, 0.9997236854},
    };
    for (const auto& c : cases) {
        // The helper returns the reciprocal of the refractive index, so inverting it gives n,
        // which must exceed one.
        const double n = 1.0 / AirCorrectionFactor(c.p, c.t, c.h);
        SCOPED_TRACE(c.p);
        // The tolerance of 1e-10 is well under the gap of about 6.6e-10 to the 1/1.33 value noted
        // above, so that conversion would fail the first row.
        EXPECT_NEAR(AirCorrectionFactor(c.p, c.t, c.h), c.expected, 1e-10);
        EXPECT_GT(n, 1.0);
    }
}

TEST(AirCorrection, DryStandardAirMatchesPublishedIndex) {
    // n = 1.000271799 for dry air at 20 °C and 101325 Pa (633 nm).
    const double n = 1.0 / AirCorrectionFactor(1013.25, 20.0, 0.0);
    // (n − 1)·1e6 expresses the index in parts per million; 0.05 covers the 0.011 gap to
    // EdlenRefractivity below.
    EXPECT_NEAR((n - 1.0) * 1e6, 271.799, 0.05);
    EXPECT_NEAR(static_cast<double>(EdlenRefractivity(1013.25, 20.0, 0.0)), 271.788, 0.001);
}

TEST(AirCorrection, ValueChoiceAndFallbacks) {
    EnvironmentChoiceInput in;
    in.measuredHumidity = 40.0;
    in.measuredPressure = 1000.0;
    in.measuredAirTemperature = 21.0;
    in.measuredMaterialTemperature = 22.0;
    in.enteredHumidity = 60;
    in.defaultPressure = 990.0;
    in.defaultAirTemperature = 18.0;
    in.defaultMaterialTemperature = 19.0;
    in.referenceTemperature = 20.0;

    EnvironmentValues v = ChooseEnvironmentValues(in);  // all sensors used and valid
    EXPECT_EQ(v.humidity, 40.0);
    EXPECT_EQ(v.pressure, 1000.0);
    EXPECT_EQ(v.airTemperature, 21.0);
    EXPECT_EQ(v.materialTemperature, 22.0);

    EnvironmentChoiceInput dashes = in;  // all labels "--"
    // Sensors used but reporting no value: fixed fallbacks of 50, 1013 and 20 replace both the
    // measured and the typed fields.
    dashes.humidityValid = dashes.pressureValid = dashes.airValid = dashes.materialValid = false;
    v = ChooseEnvironmentValues(dashes);
    EXPECT_EQ(v.humidity, 50.0);
    EXPECT_EQ(v.pressure, 1013.0);
    EXPECT_EQ(v.airTemperature, 20.0);
    EXPECT_EQ(v.materialTemperature, 20.0);

    EnvironmentChoiceInput manual = dashes;  // boxes cleared: typed values win, valid or not
    // With no sensor used, humidity comes from enteredHumidity and the rest from the default
    // fields.
    manual.humiditySensorUsed = manual.pressureSensorUsed = manual.airSensorUsed = manual.materialSensorsUsed = false;
    v = ChooseEnvironmentValues(manual);
    EXPECT_EQ(v.humidity, 60.0);
    EXPECT_EQ(v.pressure, 990.0);
    EXPECT_EQ(v.airTemperature, 18.0);
    EXPECT_EQ(v.materialTemperature, 19.0);
    manual.humidityValid = manual.pressureValid = manual.airValid = manual.materialValid = true;
    v = ChooseEnvironmentValues(manual);
    EXPECT_EQ(v.pressure, 990.0);
    EXPECT_EQ(v.airTemperature, 18.0);
}

TEST(AirCorrection, ComputeStoresChosenValuesAndFactor) {
    // Only the measured fields are set, so the factor must equal the first Edlén row (1013.25,
    // 20.0, 50.0).
    EnvironmentChoiceInput in;
    in.measuredPressure = 1013.25;
    in.measuredAirTemperature = 20.0;
    in.measuredHumidity = 50.0;
    in.measuredMaterialTemperature = 21.5;
    EnvironmentReadings out;
    ComputeEdlenFactor(in, out);
    EXPECT_EQ(out.Pressure, 1013.25);
    EXPECT_EQ(out.Humidity, 50.0);
    EXPECT_EQ(out.AirTemperature, 20.0);
    EXPECT_EQ(out.MaterialTemperature, 21.5);
    EXPECT_NEAR(out.AirCorrection, 0.9997287655, 1e-10);
}

TEST(AirCorrection, Formatters) {
    struct Case {
        bool temperature;
        uint8_t unit;
        double value;
        const char* expected;
    } cases[] = {
        {true, 0, 20.0, "20,00 °C"},
        {true, 1, 20.0, "68,00 °F"},
        {true, 0, -3.456, "-3,46 °C"},
        {true, 2, 20.0, ""},
        {false, 0, 1013.25, "1013,3 hPa"},
        {false, 1, 1013.25, "760,00 mmHg"},
        {false, 2, 1013.25, "29,921 inHg"},
        {false, 3, 1013.25, ""},
    };
    for (const auto& c : cases) {
        // Unit 0 is °C and 1 is °F for temperature (20 °C → 20·9/5 + 32 = 68,00); pressure has
        // hPa, mmHg and inHg; any higher index gives an empty string.
        const QString s = c.temperature ? FormatTemperature(c.unit, c.value, u',') : FormatPressure(c.unit, c.value, u',');
        EXPECT_EQ(s, QString::fromUtf8(c.expected)) << c.value << " unit " << int(c.unit);
    }
    EXPECT_EQ(FormatPressure(0, 1013.25, u'.'), QStringLiteral("1013.3 hPa"));
}
