// What a floating-point entry reads from a text: ordinary numbers as Python's float() reads them,
// nothing from a text that holds none, and never infinity or not-a-number.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/controls/FloatEntry.h"

using namespace Corv;

namespace {

struct EntryCase {
    const char* text;
    std::optional<double> value;  // empty: refused
};

}  // namespace

TEST(FloatEntry, ReadsOrdinaryNumbersAndRefusesEverythingElse) {
    const EntryCase cases[] = {
        {"5e9", 5e9},
        {"5e-8", 5e-8},
        {"-1.5E+3", -1500},
        {"1e-3", 0.001},
        {".5", 0.5},
        {"5.", 5},
        {"+2", 2},
        {"-0.25", -0.25},
        {"007", 7},
        {" 2.5\t", 2.5},  // blanks around the number, as Python allows
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e9999", std::nullopt},  // beyond the largest double: infinite, so no entry
        {"2e308", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.e1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e2.5", std::nullopt},
        {"1 2", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1_000", std::nullopt},  // digit groups are no ordinary number
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const EntryCase& c : cases) {
        const std::optional<double> value = ReadFloatEntry(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(FloatEntry, AValueTooSmallForADoubleReadsAsZeroWithItsSign) {
    for (const char* text : {"1e-400", "0.0000001e-330", "-1e-400"}) {
        const std::optional<double> value = ReadFloatEntry(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, 0.0) << text;
        EXPECT_EQ(std::signbit(*value), text[0] == '-') << text;
    }
    EXPECT_FALSE(ReadFloatEntry("10000000000e308").has_value());  // large by its digits, not its exponent
}
