#pragma once

#include <cstdint>
#include <optional>

#include "text/Text.h"

namespace velmo::numbers {

// Plain decimal digits, a leading "-" when negative, no blank: "30".
Text integerText(std::int64_t value);

// A double as text: at most 15 significant digits, rounded; plain digits
// (trailing zeros after the separator dropped) for magnitudes from 1E-5 up
// to below 1E+15, exponent form "d.dddE+NN" outside that; 0 is "0".
Text doubleText(double value, char16_t decimalSeparator = u'.');

// The same rule for a single-precision value, with 7 significant digits.
Text singleText(float value, char16_t decimalSeparator = u'.');

// Reads a number written as above (either separator, blanks around it
// allowed); empty when the text is not a number.
std::optional<double> parseNumber(TextView text);

}  // namespace velmo::numbers
