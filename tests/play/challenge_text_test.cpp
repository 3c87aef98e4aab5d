// The localised texts and pictures of the single-player scene, for every language index: the exit and
// retry questions, the diamond-shortage question and the rewarded-video picture of both results.

#include "tests/play/challenge_fixture.h"
#include "text/Languages.h"
#include "text/Messages.h"

namespace {

using challengetest::Level;

constexpr const char* kRewardPrefix = "UI/2_result/RewardAD/ad_reward_result_";

// Opens every popup that carries a localised text, and the fail result with its shortage layer, so that
// each text behaviour has had its first frame.
void ShowEveryLocalisedElement(Level& level) {
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueButton")); // no diamonds: the shortage question
    for (const char* name : {"pausePanel", "RealExitPopup", "RealRetryPopup", "successResult"})
        level.Object(name)->SetActive(true);
    level.Frames(1);
}

std::function<void(hDataManager&)> InLanguage(int index) {
    return [index](hDataManager& data) {
        data.fLeftTime = 0.5f;
        data.iDiamond = 0;
        data.iLanguageCode = index;
    };
}

class ChallengeTexts : public ::testing::TestWithParam<int> {};

TEST_P(ChallengeTexts, EveryBehaviourPutsItsMessageInPlace) {
    const int index = GetParam();
    Level level(InLanguage(index));
    ShowEveryLocalisedElement(level);
    const size_t i = static_cast<size_t>(index);
    EXPECT_EQ(level.TextOf("RealExitPopupText"), lang::kExitText[i]);
    EXPECT_EQ(level.TextOf("RealRetryPopupText"), lang::kRetryText[i]);
    EXPECT_EQ(level.TextOf("DiaLackText"), lang::kDiaLackText[i]);
    const std::string reward = kRewardPrefix + std::string(lang::kLanguages[i].pictureSuffix);
    EXPECT_EQ(level.PictureOf("FailRewardAD"), reward);
    EXPECT_EQ(level.PictureOf("SuccessRewardAD"), reward);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ChallengeTexts, ::testing::Range(0, lang::kLanguageCount));

TEST(ChallengeTexts, TrickyEntriesArriveCharacterForCharacter) {
    struct Case {
        int index;
        const char* element;
        std::string_view text;
    };
    const Case cases[] = {
        {7, "DiaLackText",
         "Nicht genügend Diamant. \nMöchtest du etwas Diamant kaufen gehen?"}, // space before the break
        {0, "DiaLackText", "Not enough Diamond.\nWould you like to go and purchase Diamond?"},
        {11, "RealExitPopupText", "ต้องการ/ยกเลิกเกมนี้/หรือไม่?"},
        {8, "RealExitPopupText", "Voulez-vous abandonne la partie?"},
        {1, "RealRetryPopupText", lang::kRetryText[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.element);
        Level level(InLanguage(c.index));
        ShowEveryLocalisedElement(level);
        EXPECT_EQ(level.TextOf(c.element), c.text);
    }
}

TEST(ChallengeTexts, AnUnknownIndexLeavesTheScenesTextsAndPictures) {
    for (int index : {-1, 16}) {
        SCOPED_TRACE("index " + std::to_string(index));
        Level level(InLanguage(index));
        ShowEveryLocalisedElement(level);
        // The scene's own texts are the English ones and its reward picture the English one.
        EXPECT_EQ(level.TextOf("RealExitPopupText"), "Do you want to forfeit the game?");
        EXPECT_EQ(level.TextOf("RealRetryPopupText"), "Do you want to forfeit and restart the game?");
        EXPECT_EQ(level.TextOf("DiaLackText"),
                  "Not enough Diamond.\nWould you like to go and purchase Diamond?");
        EXPECT_EQ(level.PictureOf("FailRewardAD"), std::string(kRewardPrefix) + "en");
    }
}

} // namespace
