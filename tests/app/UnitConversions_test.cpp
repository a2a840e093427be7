// Known answers of the unit rules: each row a case to check by hand.
#include "app/rules/UnitConversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each row pairs a conversion's result with the hand-worked answer. The Fahrenheit rows check 68
// °F as (68 − 32) × 5/9 = 20 °C and 50 °F as 18 × 5/9 = 10 °C. A unit code past the known ones
// must give no value.
TEST(UnitConversionsTest, HandEnteredValuesAreStoredInCelsiusAndHectopascal) {
    struct {
        const char* what;
        std::optional<double> stored;
        std::optional<double> expected;
    } cases[] = {
        {"20 °C", TemperatureToCelsius(20.0, 0), 20.0},
        {"68 °F", TemperatureToCelsius(68.0, 1), 20.0},
        {"50 °F", TemperatureToCelsius(50.0, 1), 10.0},
        {"unknown temperature unit", TemperatureToCelsius(50.0, 2), std::nullopt},
        {"1013.2 hPa", PressureToHectopascal(1013.2, 0), 1013.2},
        {"760 mmHg", PressureToHectopascal(760.0, 1), 760.0 * 1.33322},
        {"29.92 inHg", PressureToHectopascal(29.92, 2), 29.92 * 1.33322 * 25.4},
        {"unknown pressure unit", PressureToHectopascal(29.92, 3), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Presence is asserted first, so the dereference on the next line is reached only when
        // both sides hold a value. An unknown unit passes by being empty on both sides.
        ASSERT_EQ(c.stored.has_value(), c.expected.has_value());
        if (c.expected) EXPECT_NEAR(*c.stored, *c.expected, 1e-12);
    }
    // Besides matching its own formula, the inch-of-mercury result must land on standard air
    // pressure: 29.92 × 25.4 = 759.968 mmHg, and 759.968 × 1.33322 ≈ 1013.20 hPa, within 0.05 of
    // 1013.2.
    EXPECT_NEAR(*PressureToHectopascal(29.92, 2), 1013.2, 0.05);
}

TEST(UnitConversionsTest, EntryFieldsShowTheStoredValueInTheUnit) {
    // With unit 1, a stored 20 °C shows as 68 °F, and the entry bounds -17 and 104 are given in
    // that same unit. With unit 0 the field shows 20 with a maximum of 40.
    const EntryField f = TemperatureEntry(20.0, 1);
    EXPECT_DOUBLE_EQ(f.value, 68.0);
    EXPECT_DOUBLE_EQ(f.minimum, -17.0);
    EXPECT_DOUBLE_EQ(f.maximum, 104.0);
    EXPECT_DOUBLE_EQ(TemperatureEntry(20.0, 0).value, 20.0);
    EXPECT_DOUBLE_EQ(TemperatureEntry(20.0, 0).maximum, 40.0);

    // Each pressure unit has its own shown value, bounds and decimals. 0.7500637554192107 is the
    // reciprocal of the 1.33322 used when storing, and the third unit divides the mmHg value again
    // by 25.4.
    struct {
        int unit;
        double value, lo, hi;
        int decimals;
    } pressure[] = {
        {0, 1013.25, 900, 1060, 1},
        {1, 1013.25 * 0.7500637554192107, 675, 795, 2},
        {2, 1013.25 * 0.7500637554192107 / 25.4, 26.6, 31.3, 3},
    };
    for (const auto& c : pressure) {
        SCOPED_TRACE(c.unit);
        // Every row starts from the same stored 1013.25 hPa, so only the unit changes the field.
        const auto p = PressureEntry(1013.25, c.unit);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->value, c.value, 1e-9);
        EXPECT_DOUBLE_EQ(p->minimum, c.lo);
        EXPECT_DOUBLE_EQ(p->maximum, c.hi);
        EXPECT_EQ(p->decimals, c.decimals);
    }
    // Unit 3 lies past the known pressure units, so no field is returned.
    EXPECT_FALSE(PressureEntry(1013.25, 3));
}

TEST(UnitConversionsTest, LengthUnitSetsStartPointsLabelsAxisAndReadoutUnits) {
    // The start points are kept in millimetres. With length unit 1 they are divided by 25.4, so
    // 254 shows as 10, -25.4 as -1 and 90 as 90/25.4.
    const std::array<double, 3> mm{254.0, 90.0, -25.4};
    // The last two fields of a row are the display units expected back. A display unit that
    // already suits the length unit is kept, as with 5 and 4 under unit 1.
    struct {
        int lengthUnit, mode;
        bool byNumber;
        uint8_t dlu, dvu;
        std::array<double, 3> shown;
        const char* label;
        const char* axis;
        uint8_t newDlu, newDvu;
    } cases[] = {
        {0, 0, false, 1, 2, {254.0, 90.0, -25.4}, "[mm]", "Odległość [ mm ]", 1, 2},
        {0, 3, false, 4, 5, {254.0, 90.0, -25.4}, "[mm]", "Odległość [ cm ]", 0, 0},  // inch units go back
        {1, 0, false, 1, 2, {10.0, 90.0 / 25.4, -1.0}, "[in]", "Odległość [ in ]", 4, 5},  // µm turns into inch
        {1, 6, false, 5, 4, {10.0, 90.0 / 25.4, -1.0}, "[in]", "Odległość [ in ]", 5, 4},
        // The positioning chart by point number keeps its title whatever the unit; the
        // straightness chart has no such choice.
        {1, 0, true, 0, 0, {10.0, 90.0 / 25.4, -1.0}, "[in]", "Numer punktu", 4, 5},
        {0, 0, true, 0, 0, {254.0, 90.0, -25.4}, "[mm]", "Numer punktu", 0, 0},
        {1, 2, true, 0, 0, {10.0, 90.0 / 25.4, -1.0}, "[in]", "Odległość [ in ]", 4, 5},
        {0, 2, true, 0, 0, {254.0, 90.0, -25.4}, "[mm]", "Odległość [ cm ]", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lengthUnit << " mode " << c.mode << " by number " << c.byNumber);
        const auto v = LengthUnitRules(c.lengthUnit, c.mode, c.byNumber, mm, c.dlu, c.dvu);
        ASSERT_TRUE(v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v->startPoints[i], c.shown[i], 1e-12);
        EXPECT_EQ(v->unitLabel, c.label);
        EXPECT_EQ(v->axisTitle, QString::fromUtf8(c.axis));
        EXPECT_EQ(v->displayLengthUnit, c.newDlu);
        EXPECT_EQ(v->displayVelocityUnit, c.newDvu);
    }
    // Length unit 2 is unknown, so no view is returned.
    EXPECT_FALSE(LengthUnitRules(2, 0, false, mm, 0, 0));
}

TEST(UnitConversionsTest, ReadoutDecimalsByUnit) {
    // p holds the readout decimals per unit. By the rows below, mm, µm, in and mils read 4, 1, 5
    // and 2, and m/s reads 3.
    const std::array<uint8_t, 10> p{4, 1, 5, 2, 3, 1, 6, 2, 0, 0};
    struct {
        int mode;
        uint8_t dlu, dvu;
        std::optional<int> decimals;
        std::optional<QString> length, velocity;
    } cases[] = {
        {0, 0, 0, 4, "mm", std::nullopt},
        {6, 1, 0, 1, QString::fromUtf8("µm"), std::nullopt},
        {6, 4, 0, 5, "in", std::nullopt},
        {0, 5, 0, 2, "mils", std::nullopt},
        {0, 2, 0, std::nullopt, std::nullopt, std::nullopt},  // no such length unit
        {7, 0, 0, 1, std::nullopt, "mm/s"},
        {7, 0, 1, 3, std::nullopt, "m/s"},
        {7, 0, 2, 2, std::nullopt, "m/min"},  // one decimal less than m/s
        {7, 0, 3, std::nullopt, std::nullopt, "mm/min"},
        {7, 0, 4, 6, std::nullopt, "in/s"},
        {7, 0, 5, 2, std::nullopt, "in/min"},
        {7, 0, 9, std::nullopt, std::nullopt, std::nullopt},  // out of the name table: nothing
        {2, 0, 0, std::nullopt, std::nullopt, std::nullopt},
    };
    // Length labels and decimals appear only in modes 0 and 6, and velocity ones only in mode 7.
    // mm/min has a label but no decimals, and mode 2 gets nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << int(c.dlu) << "/" << int(c.dvu));
        const DisplayUnitView v = DisplayUnitRules(c.mode, c.dlu, c.dvu, p);
        EXPECT_EQ(v.decimals, c.decimals);
        EXPECT_EQ(v.lengthLabel, c.length);
        EXPECT_EQ(v.velocityLabel, c.velocity);
    }
    // m/s shown without decimals: m/min cannot go below none.
    std::array<uint8_t, 10> none{};
    EXPECT_EQ(DisplayUnitRules(7, 0, 2, none).decimals, 0);
}

}  // namespace
