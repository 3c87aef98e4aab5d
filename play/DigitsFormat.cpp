/*
 * Builds the digits of the magnitude first and adds the sign last, so the minus does not count
 * towards minDigits.
 */
#include "play/DigitsFormat.h"

#include <string>

std::string FormatDigits(long long value, int minDigits) {
    const bool negative = value < 0;
    // Through unsigned so that the most negative value keeps its digits.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // Compared as int, so a zero or negative minDigits pads nothing.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}
