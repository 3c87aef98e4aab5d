#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class hDataManager;

// The cloud-save text: 33 integers joined by "|", in the order of GameStateFields::CloudFields.
namespace CloudSave {

inline constexpr size_t kFieldCount = 33;
inline constexpr size_t kCoinIndex = 1;
inline constexpr size_t kSaveCountIndex = 32;
// Fields 25 to 30 carry the double-coin event's end, which a restore leaves as it is locally.
inline constexpr size_t kEventEndFirst = 25;
inline constexpr size_t kEventEndLast = 30;

using Values = std::array<int64_t, kFieldCount>;

std::string Compose(const hDataManager& record);

// Parses the first 33 fields (more are ignored). False with a reason when there are fewer, or when
// any of them is not an integer of its field's size. The coin field is returned as its magnitude.
bool Parse(std::string_view text, Values& values, std::string& reason);

// Writes the parsed values into the record, all but the event's end.
void TakeOver(const Values& values, hDataManager& record);

} // namespace CloudSave
