/*
 * Turns save and cloud text into integers and flags, and flags back into text. The integer and
 * flag parsers trim first, must match the whole remainder and write their output only on success,
 * so a value the caller preset survives bad text.
 */
#include "state/ValueText.h"

#include <charconv>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// T sets the range: 2147483648 fails for int32_t but passes for int64_t.
template <class T> bool ParseDecimal(std::string_view text, T& out) {
    text = TrimSpace(text);
    bool plus = false;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1); // from_chars takes "-" but not "+"
        plus = true;
    }
    // Without the second test "+-5" would lose its plus and parse as -5.
    if (text.empty() || (plus && text.front() == '-'))
        return false;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Stopping before the end means trailing characters, so "12a" and "1,000" fail instead of
    // giving 12 and 1.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

} // namespace

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ParseInt32(std::string_view text, int32_t& out) {
    return ParseDecimal(text, out);
}
bool ParseInt64(std::string_view text, int64_t& out) {
    return ParseDecimal(text, out);
}

bool ParseFlag(std::string_view text, bool& out) {
    text = TrimSpace(text);
    if (EqualsNoCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsNoCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

std::string FlagText(bool value) {
    return value ? "True" : "False";
}

bool FifthDashGroup(std::string_view text, std::string& group) {
    size_t start = 0;
    // Each pass steps over one dash, so start ends up at the fifth group: "a-b-c-d-e-f" gives "e",
    // and "a-b-c-d-" succeeds with an empty group.
    for (int i = 0; i < 4; ++i) {
        const size_t dash = text.find('-', start);
        if (dash == std::string_view::npos)
            return false;
        start = dash + 1;
    }
    const size_t end = text.find('-', start);
    group =
        std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return true;
}
