// Numbers written so that they read back as the number given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/NumberText.h"

using namespace Corv;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The second argument is the least number of decimals, not the most: 12.6 is filled up with zeros
// to eight, while 1e-9 needs nine and gets them. Negative zero keeps its sign.
TEST(NumberText, FixedTextHasEightDecimalsOrAsManyAsTheNumberNeeds) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12.6, "12.60000000"},
        {0.1, "0.10000000"},
        {1e-9, "0.000000001"},
        {-0.0, "-0.00000000"},
        {0, "0.00000000"},
        {1e20, "100000000000000000000.00000000"},
        {1.23456789012, "1.23456789012"},
        {-7, "-7.00000000"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
    };
    // The comparison is between texts, so the nan case can match; as numbers, NaN never equals
    // itself.
    for (const Case& c : cases) EXPECT_EQ(FixedNumberText(c.value, 8), c.text) << c.value;
    // With a minimum of 0 a whole number gets no decimal point, but needed decimals stay.
    EXPECT_EQ(FixedNumberText(2.5, 0), "2.5");
    EXPECT_EQ(FixedNumberText(3, 0), "3");
}

TEST(NumberText, EveryTextReadsBackAsTheNumberGiven) {
    // The list includes the limits of double: 5e-324 is the smallest subnormal,
    // 2.2250738585072014e-308 the smallest normal and 1.7976931348623157e308 the largest finite
    // value.
    const double values[] = {12.6,
                             0.1,
                             1e-9,
                             1.23456789,
                             1e20,
                             1e300,
                             -1e-300,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             1234567.0,
                             0.0001,
                             100000000.0,
                             -2.5};
    for (double value : values) {
        // Equality is exact on purpose, as a tolerance would hide a lost last digit.
        EXPECT_EQ(std::strtod(FixedNumberText(value, 8).c_str(), nullptr), value) << value;
        EXPECT_EQ(std::strtod(ShortestNumberText(value).c_str(), nullptr), value) << value;
    }
}

// 1.23456789 keeps nine digits, where a plain %g would stop at six.
TEST(NumberText, ShortestTextIsWrittenAsPercentGWithTheDigitsNeeded) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12.6, "12.6"},  {0.1, "0.1"},  {1e-9, "1e-09"},    {1.23456789, "1.23456789"},
        {1e20, "1e+20"}, {-0.0, "-0"},  {0.0001, "0.0001"}, {7, "7"},
        {kInf, "inf"},   {kNaN, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortestNumberText(c.value), c.text) << c.value;
}

}  // namespace
