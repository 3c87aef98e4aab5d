/*
 * Turns the game record into one line of text and back. Compose and TakeOver walk the same field
 * list, so a value's position alone tells which field it belongs to. Restoring takes two steps:
 * Parse checks the whole text into a separate array, then TakeOver copies it, so a bad text never
 * leaves the record half changed.
 */
#include "state/CloudSave.h"

#include "state/GameStateFields.h"
#include "state/ValueText.h"

#include <limits>

namespace CloudSave {

std::string Compose(const hDataManager& record) {
    std::string text;
    const auto fields = GameStateFields::CloudFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '|';
        text += std::visit([&](auto member) { return std::to_string(record.*member); }, fields[i]);
    }
    return text;
}

// After a false return, values may already hold the fields read before the bad one.
bool Parse(std::string_view text, Values& values, std::string& reason) {
    const auto fields = GameStateFields::CloudFields();
    size_t start = 0;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (start > text.size()) {
            reason = "only " + std::to_string(i) + " fields";
            return false;
        }
        const size_t bar = text.find('|', start);
        const std::string_view field =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // One past the end marks that the last field was taken. "5|7" sets start to 2, then to 4,
        // and the third round reports "only 2 fields".
        start = bar == std::string_view::npos ? text.size() + 1 : bar + 1;

        bool parsed = false;
        if (std::holds_alternative<int32_t hDataManager::*>(fields[i])) {
            int32_t value = 0;
            parsed = ParseInt32(field, value);
            values[i] = value;
        } else {
            parsed = ParseInt64(field, values[i]);
        }
        if (!parsed) {
            reason = "field " + std::to_string(i) + " is not an integer";
            return false;
        }
    }
    int64_t& coins = values[kCoinIndex];
    // The smallest 64-bit value has no positive counterpart, so negating it below would overflow.
    if (coins == std::numeric_limits<int64_t>::min()) {
        reason = "field 1 has no 64-bit magnitude";
        return false;
    }
    if (coins < 0)
        coins = -coins; // a negative balance comes back as its magnitude
    return true;
}

void TakeOver(const Values& values, hDataManager& record) {
    const auto fields = GameStateFields::CloudFields();
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (i >= kEventEndFirst && i <= kEventEndLast)
            continue;
        // Parse checked that each value fits its field.
        std::visit(
            [&](auto member) {
                record.*member = static_cast<std::remove_reference_t<decltype(record.*member)>>(values[i]);
            },
            fields[i]);
    }
}

} // namespace CloudSave
