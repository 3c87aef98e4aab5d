#pragma once

#include <string>

// An integer with at least minDigits digits, zero-padded after any minus sign: (7, 3) gives "007",
// (1234, 3) gives "1234", (-7, 3) gives "-007".
std::string FormatDigits(long long value, int minDigits);
