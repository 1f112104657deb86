/*
 * Turns numbers into text with a chosen decimal separator and reads decimal text back. Both
 * floating-point widths share one path: round to significant digits in exponent notation, take
 * sign, digits and exponent apart, then lay them out in plain or exponent form. Parsing is
 * separate and yields a value only for one finite decimal number.
 */
#include "text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmo::numbers {
namespace {

Text ascii(const std::string& s) {
    return Text(s.begin(), s.end());
}

// `digits` significant digits, in the rule's plain or exponent form.
Text floatingText(double value, int digits, char16_t separator) {
    if (value == 0 || !std::isfinite(value)) {
        // Negative zero compares equal to zero, so it loses its sign here.
        return std::isnan(value) ? u"NaN" : value == 0 ? u"0" : value > 0 ? u"Inf" : u"-Inf";
    }
    char buffer[64];
    // Rounding happens here, so the exponent read below already includes a carry: 9.99 to two
    // digits gives 1.0e+01.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    // buffer: [-]d.ddddde[+-]XX
    std::string text(buffer);
    const std::size_t ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string mantissa = text.substr(0, ePos);
    const bool negative = mantissa[0] == '-';
    if (negative) {
        mantissa.erase(0, 1);
    }
    std::string significand = mantissa.substr(0, 1) + mantissa.substr(2);  // digits only
    while (significand.size() > 1 && significand.back() == '0') {
        significand.pop_back();
    }

    std::string out = negative ? "-" : "";
    Text result;
    // Plain form covers exponents from -5 to digits - 1: with 7 digits, 1234567 stays plain and
    // 12345678 becomes 1.234568E+07.
    if (exponent >= digits || exponent < -5) {
        out += significand.substr(0, 1);
        if (significand.size() > 1) {
            out += '\x01';  // stands for the separator until the end
            out += significand.substr(1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        // 1500 has significand 15 and exponent 3, so two zeros pad it to four digits; 12.5 splits
        // 125 after two.
        if (significand.size() <= intDigits) {
            out += significand + std::string(intDigits - significand.size(), '0');
        } else {
            out += significand.substr(0, intDigits) + '\x01' + significand.substr(intDigits);
        }
    } else {
        // 0.05 has exponent -2, so one zero goes between separator and significand.
        out += "0\x01" + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significand;
    }
    result = ascii(out);
    for (char16_t& ch : result) {
        if (ch == u'\x01') {
            ch = separator;
        }
    }
    return result;
}

}  // namespace

Text integerText(std::int64_t value) {
    return ascii(std::to_string(value));
}

Text doubleText(double value, char16_t decimalSeparator) {
    return floatingText(value, 15, decimalSeparator);
}

Text singleText(float value, char16_t decimalSeparator) {
    return floatingText(static_cast<double>(value), 7, decimalSeparator);
}

std::optional<double> parseNumber(TextView text) {
    std::string s;
    for (char16_t ch : text) {
        if (ch > 0x7F) {
            return std::nullopt;
        }
        // A comma becomes the decimal point, not a thousands mark: 1,234 turns into 1.234.
        s.push_back(ch == u',' ? '.' : static_cast<char>(ch));
    }
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = s.find_last_not_of(" \t");
    s = s.substr(first, last - first + 1);
    // Only a plain decimal number: no hex, no "inf"/"nan".
    for (char ch : s) {
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' ||
              ch == 'e' || ch == 'E')) {
            return std::nullopt;
        }
    }
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so 1e and 1-2 fail; 1e999 overflows to infinity and fails
    // too.
    if (end != s.c_str() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace velmo::numbers
