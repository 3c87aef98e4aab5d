#pragma once

#include "text/Languages.h"
#include "text/Messages.h"

#include <optional>
#include <string>
#include <string_view>

// Lookups by language index (the game state's iLanguageCode). An index outside the language table is
// not an error: every lookup answers "nothing", and the caller leaves the scene's own text or picture.
namespace lang {

// The language with that index, or null outside 0..kLanguageCount-1.
const Language* FindLanguage(int languageIndex);

// The message's text in that language, or nothing for an unknown index.
std::optional<std::string_view> Localised(const Message& message, int languageIndex);

// The result screen's rewarded-video picture: "UI/2_result/RewardAD/ad_reward_result_" followed by
// the language's picture suffix, or nothing for an unknown index.
std::optional<std::string> RewardPicturePath(int languageIndex);

// The main menu's title picture, which exists only for Korean ("UI/0_main/bg_title_kr") and Japanese
// ("UI/0_main/bg_title_jp"); nothing for every other index, where the title is hidden. Its names use
// their own suffixes, not the language table's.
std::optional<std::string_view> TitlePicturePath(int languageIndex);

} // namespace lang
