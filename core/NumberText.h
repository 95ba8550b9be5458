// Numbers written so that they read back as the number given: 12.6 as "12.6", not as the digits
// of the nearest float or the six digits of "%g".
#pragma once

#include <string>

namespace Corv {

// "%g"-style text (fixed notation for exponents from -4 up to the digits written, else scientific)
// with the fewest digits that read back as the value: "12.6", "1.23456789", "1e-09", "1e+20".
// Non-finite values as printf writes them ("nan", "inf", "-inf").
std::string ShortestNumberText(double value);

// Fixed notation with at least minDecimals decimals, and more where the value needs them to read
// back as itself: with 8, "12.60000000" for 12.6, "0.000000001" for 1e-9,
// "100000000000000000000.00000000" for 1e20. Non-finite values as printf writes them.
std::string FixedNumberText(double value, int minDecimals);

}  // namespace Corv
