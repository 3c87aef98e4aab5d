/*
 * Turns a language index into a language entry, a message text or a picture path. Localised and
 * RewardPicturePath go through FindLanguage, whose range check keeps a bad index away from the
 * arrays. TitlePicturePath searches its own short table instead.
 */
#include "text/Localisation.h"

#include <array>

namespace lang {

namespace {

constexpr std::string_view kRewardPicturePrefix = "UI/2_result/RewardAD/ad_reward_result_";

struct TitlePicture {
    int languageIndex;
    std::string_view path;
};

// Each index must stay in step with the language's position in kLanguages, since nothing here
// checks that the two tables agree.
constexpr std::array<TitlePicture, 2> kTitlePictures = {{
    {1, "UI/0_main/bg_title_kr"},
    {2, "UI/0_main/bg_title_jp"},
}};

} // namespace

const Language* FindLanguage(int languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount)
        return nullptr;
    return &kLanguages[static_cast<size_t>(languageIndex)];
}

std::optional<std::string_view> Localised(const Message& message, int languageIndex) {
    if (!FindLanguage(languageIndex))
        return std::nullopt;
    return message[static_cast<size_t>(languageIndex)];
}

std::optional<std::string> RewardPicturePath(int languageIndex) {
    const Language* language = FindLanguage(languageIndex);
    if (!language)
        return std::nullopt;
    std::string path(kRewardPicturePrefix);
    path += language->pictureSuffix;
    return path;
}

std::optional<std::string_view> TitlePicturePath(int languageIndex) {
    for (const TitlePicture& title : kTitlePictures)
        if (title.languageIndex == languageIndex)
            return title.path;
    return std::nullopt;
}

} // namespace lang
