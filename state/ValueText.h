#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Value texts of the save file and the cloud text: integers in plain decimal (an optional sign,
// digits, white space around allowed, no separators) and flags as "True" / "False".

bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
// "True" or "False", letter case ignored, white space around allowed.
bool ParseFlag(std::string_view text, bool& out);
std::string FlagText(bool value);

std::string_view TrimSpace(std::string_view text);

// The fifth group of a text split at every "-" (the last group of an 8-4-4-4-12 device identifier).
// False, group unchanged, when the text has fewer than five groups.
bool FifthDashGroup(std::string_view text, std::string& group);
