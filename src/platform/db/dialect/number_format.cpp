/*
 * Renders numbers as Oracle's TO_CHAR does for a small set of masks. parseMask reads the mask into
 * digit slots and a sign placement, and roundDecimal rounds the decimal text to the mask's
 * fraction digits. The string overload then lays out the integer digits, group separators,
 * fraction and sign. The double and integer overloads first turn their value into that decimal
 * text and a sign.
 */
#include "number_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korva::dialect {

namespace {

// integer keeps the mask's integer part with every separator as ','; fraction keeps only digits.
struct Mask {
    bool fillMode = false; // FM
    enum class Sign { Slot, LeadingS, TrailingS, TrailingMI } sign = Sign::Slot;
    std::string integer;  // '0', '9' and ',' in order
    std::string fraction; // '0' and '9'
    bool point = false;
};

std::optional<Mask> parseMask(std::string_view text) {
    Mask m;
    std::string s;
    for (char c : text) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t i = 0;
    if (s.compare(0, 2, "FM") == 0) {
        m.fillMode = true;
        i = 2;
    }
    // A leading S rules out a trailing sign, so "S99S" is refused at its last S.
    if (i < s.size() && s[i] == 'S') {
        m.sign = Mask::Sign::LeadingS;
        ++i;
    }
    std::size_t end = s.size();
    if (m.sign == Mask::Sign::Slot) {
        if (end >= i + 2 && s.compare(end - 2, 2, "MI") == 0) {
            m.sign = Mask::Sign::TrailingMI;
            end -= 2;
        } else if (end > i && s[end - 1] == 'S') {
            m.sign = Mask::Sign::TrailingS;
            end -= 1;
        }
    }
    for (; i < end; ++i) {
        char c = s[i];
        if (c == '0' || c == '9') {
            (m.point ? m.fraction : m.integer) += c;
        } else if ((c == '.' || c == 'D') && !m.point) {
            m.point = true;
        } else if ((c == ',' || c == 'G') && !m.point && !m.integer.empty()) {
            m.integer += ',';
        } else {
            return std::nullopt;
        }
    }
    if (m.integer.empty() && m.fraction.empty()) return std::nullopt;
    return m;
}

// Rounds a decimal number given as integer and fraction digits to `places`
// fraction digits, half away from zero.
void roundDecimal(std::string& intDigits, std::string& fracDigits, std::size_t places) {
    if (fracDigits.size() <= places) {
        fracDigits.append(places - fracDigits.size(), '0');
        return;
    }
    // The sign is handled apart, so rounding the magnitude up rounds half away from zero for both
    // signs.
    bool up = fracDigits[places] >= '5';
    fracDigits.resize(places);
    if (!up) return;
    std::string all = intDigits + fracDigits;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i)] = '0';
        } else {
            ++all[static_cast<std::size_t>(i)];
            break;
        }
    }
    // A carry out of every digit adds a new one: "9.96" to one place gives all = "99", then "00",
    // then "100", so intDigits becomes "10" and fracDigits "0".
    if (i < 0) all.insert(all.begin(), '1');
    intDigits = all.substr(0, all.size() - places);
    fracDigits = all.substr(all.size() - places);
}

} // namespace

std::optional<std::string> formatOracleNumber(std::string_view decimalDigits, bool negative,
                                              std::string_view maskText) {
    std::optional<Mask> parsed = parseMask(maskText);
    if (!parsed) return std::nullopt;
    const Mask& m = *parsed;

    std::size_t dot = decimalDigits.find('.');
    std::string intDigits(decimalDigits.substr(0, dot));
    std::string fracDigits(dot == std::string_view::npos ? std::string_view() : decimalDigits.substr(dot + 1));
    roundDecimal(intDigits, fracDigits, m.fraction.size());
    std::size_t lead = intDigits.find_first_not_of('0');
    intDigits = lead == std::string::npos ? std::string() : intDigits.substr(lead);
    // A value that rounds to zero loses its sign: -0.004 with mask "9.99" gives frac "00" and an
    // empty integer part, so no '-' is printed.
    if (intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos) negative = false; // no "-0"

    std::size_t digitSlots = 0;
    for (char c : m.integer) digitSlots += c != ',';
    // The width counts every mask position plus one for the sign: mask "99" with 123 has three
    // digits for two slots and gives "###".
    std::size_t width = m.integer.size() + (m.point ? 1 : 0) + m.fraction.size() + 1;
    if (intDigits.size() > digitSlots || (intDigits.empty() && digitSlots == 0 && m.fraction.empty()))
        return std::string(width, '#');

    // Integer part, right to left. Zeros are forced from the leftmost '0' of
    // the mask on; without a fraction at least one digit is printed.
    std::size_t firstZero = m.integer.find('0');
    bool forceLast = m.fraction.empty() && intDigits.empty();
    std::string body(m.integer.size(), ' ');
    std::size_t digit = intDigits.size();
    bool printedLeft = false;
    for (std::size_t p = m.integer.size(); p-- > 0;) {
        char mc = m.integer[p];
        if (mc == ',') {
            body[p] = ',';
            continue;
        }
        // From the leftmost '0' of the mask rightwards, positions get zeros once the digits run
        // out: "099" with 5 gives the body "005".
        bool forced = firstZero != std::string::npos && p >= firstZero;
        if (digit > 0)
            body[p] = intDigits[--digit];
        else if (forced || (forceLast && !printedLeft))
            body[p] = '0';
        else
            body[p] = ' ';
        printedLeft = true;
    }
    // A group separator shows only between printed digits.
    for (std::size_t p = 0; p < body.size(); ++p) {
        if (body[p] != ',') continue;
        bool digitBefore = false;
        for (std::size_t q = 0; q < p; ++q)
            digitBefore = digitBefore || std::isdigit(static_cast<unsigned char>(body[q]));
        // A separator with no digit to its left becomes a blank: "9,999" with 5 gives "    5".
        if (!digitBefore) body[p] = ' ';
    }
    if (m.point) {
        body += '.';
        std::string frac = fracDigits;
        if (m.fillMode) {
            // FM drops trailing zeros that only '9' positions asked for.
            std::size_t keep = frac.size();
            while (keep > 0 && frac[keep - 1] == '0' && m.fraction[keep - 1] == '9') --keep;
            frac.resize(keep);
        }
        body += frac;
    }

    std::string out;
    switch (m.sign) {
    case Mask::Sign::Slot: {
        // The prepended blank is the sign position, so first is at least 1 and the '-' lands just
        // before the first printed character: "999" with -5 gives "  -5".
        out = " " + body;
        std::size_t first = out.find_first_not_of(' ');
        if (negative && first != std::string::npos) out[first - 1] = '-';
        break;
    }
    case Mask::Sign::LeadingS: {
        std::size_t first = body.find_first_not_of(' ');
        if (first == std::string::npos) first = body.size();
        // S puts '+' or '-' right before the first nonblank character, after any padding.
        out = body.substr(0, first) + (negative ? "-" : "+") + body.substr(first);
        break;
    }
    case Mask::Sign::TrailingS: out = body + (negative ? "-" : "+"); break;
    case Mask::Sign::TrailingMI: out = body + (negative ? "-" : " "); break;
    }
    if (m.fillMode) {
        std::size_t first = out.find_first_not_of(' ');
        out = first == std::string::npos ? std::string() : out.substr(first);
        // Under FM the trailing MI blank of a non-negative number is dropped as well.
        if (m.sign == Mask::Sign::TrailingMI && !out.empty() && out.back() == ' ') out.pop_back();
    }
    return out;
}

std::optional<std::string> formatOracleNumber(double value, std::string_view mask) {
    if (!std::isfinite(value))
        return parseMask(mask) ? std::optional<std::string>(std::string(mask.size() + 1, '#')) : std::nullopt;
    // 15 significant digits: the decimal value the double stands for.
    char buf[64];
    // 1234.5 prints as "1.23450000000000e+03", so digits is "123450000000000", exponent is 3 and
    // the decimal text becomes "1234.50000000000".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string text(buf);
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2); // 15 digits
    std::string decimal;
    if (exponent >= 0) {
        if (static_cast<std::size_t>(exponent) + 1 >= digits.size())
            decimal = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        else
            decimal = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                      digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        // 0.05 gives exponent -2 and the decimal text "0.0500000000000000".
        decimal = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return formatOracleNumber(decimal, value < 0, mask);
}

std::optional<std::string> formatOracleNumber(std::int64_t value, std::string_view mask) {
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN exact, whose magnitude 9223372036854775808
    // has no int64 value.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return formatOracleNumber(std::to_string(magnitude), negative, mask);
}

std::string oracleNumberText(double value) {
    char buf[64];
    // "%.15g" gives up to 15 significant digits without trailing zeros and uses exponent form for
    // very large or small values, such as "1e+20", which is kept as printed.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text(buf);
    if (text.compare(0, 2, "0.") == 0)
        text.erase(0, 1);
    else if (text.compare(0, 3, "-0.") == 0)
        text.erase(1, 1);
    return text;
}

} // namespace korva::dialect
