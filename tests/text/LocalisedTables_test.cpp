/*
 * Checks the language tables and their lookup functions without an engine. AllMessages lists the
 * message tables with the number of lines their entries must have, and the text tests walk each
 * listed table over the language indices 0 to 15; a table left out of the list gets none of those
 * checks. The remaining tests cover the language list, the lookups and the picture paths,
 * including indices outside the range, which must give no result. Throughout, a language is
 * identified by its position in the table.
 */
#include "text/Localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct NamedMessage {
    const char* name;
    const lang::Message* message;
    int lines; // lines of every entry
};

const std::vector<NamedMessage>& AllMessages() {
    // Built on the first call and shared afterwards. The names also serve as keys in the test of
    // trailing spaces, so a name changed here has to change there too.
    static const std::vector<NamedMessage> all = {
        {"ExitText", &lang::kExitText, 1},       {"RetryText", &lang::kRetryText, 1},
        {"DiaLackText", &lang::kDiaLackText, 2}, {"LackGoldText", &lang::kLackGoldText, 2},
        {"QuitText", &lang::kQuitText, 1},       {"ReviewText", &lang::kReviewText, 2},
        {"BallUpText", &lang::kBallUpText, 1},   {"SizeUpText", &lang::kSizeUpText, 1},
        {"BonusText", &lang::kBonusText, 1},
    };
    return all;
}

// Well-formed UTF-8 without overlong forms, surrogates or code points above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Where char is signed, a byte such as 0xE2 would be negative and pass the test below as
        // ASCII.
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the number of continuation bytes and the top bits of the code
            // point. min is the smallest code point that needs this length; a smaller result is an
            // overlong form.
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte without a lead byte, or 0xF8 and above, which start no
            // character.
            return false;
        }
        // i + extra is the position of the character's last byte. In a string of 4 bytes, a
        // three-byte character starting at 2 would end at 4, so it is cut off.
        if (i + extra >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 and
            // then to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // C0 80, for instance, decodes to 0, which is below the minimum of 0x80 for two bytes. The
        // upper limit is needed because four bytes can hold values up to 0x1FFFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

TEST(LocalisedTables, LanguageTableIsIndexedByPositionWithDistinctSuffixes) {
    // The tests below use 16 as the first index outside the table, so a change in the number of
    // languages has to stop the build here.
    static_assert(lang::kLanguageCount == 16);
    std::set<std::string_view> suffixes;
    for (size_t i = 0; i < lang::kLanguages.size(); ++i) {
        const lang::Language& language = lang::kLanguages[i];
        EXPECT_EQ(language.index, static_cast<int>(i));
        EXPECT_FALSE(language.name.empty()) << i;
        EXPECT_FALSE(language.pictureSuffix.empty()) << i;
        // insert reports false for a suffix already in the set. Two languages with the same suffix
        // would share one reward picture.
        EXPECT_TRUE(suffixes.insert(language.pictureSuffix).second) << language.pictureSuffix;
    }
}

// Every entry is a real text: present, valid UTF-8, with its line breaks converted (no "\n" left as
// two characters), no other control characters, and no two languages sharing a text (which would
// show a row shifted or copied by mistake).
TEST(LocalisedTables, EveryEntryIsAWellFormedTextOfItsOwn) {
    for (const NamedMessage& m : AllMessages()) {
        // New for each message: texts are compared between languages, not between messages.
        std::set<std::string_view> seen;
        for (int i = 0; i < lang::kLanguageCount; ++i) {
            const std::string_view text = (*m.message)[static_cast<size_t>(i)];
            SCOPED_TRACE(std::string(m.name) + " [" + std::to_string(i) + "]");
            // Ends the test on an empty text, because front() below needs at least one character.
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(IsValidUtf8(text));
            EXPECT_EQ(text.find("\\n"), std::string_view::npos);
            EXPECT_EQ(text.find('"'), std::string_view::npos);
            // The cast lets the bytes of multi-byte characters through; as signed chars they would
            // be negative and count as below 0x20.
            for (char c : text)
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
            EXPECT_NE(text.front(), ' ');
            EXPECT_TRUE(seen.insert(text).second) << "same text as another language";
        }
    }
}

// Two-line messages break exactly once, in the middle; the others never break.
TEST(LocalisedTables, LineBreaksSplitTwoLineMessagesOnce) {
    for (const NamedMessage& m : AllMessages()) {
        for (int i = 0; i < lang::kLanguageCount; ++i) {
            const std::string_view text = (*m.message)[static_cast<size_t>(i)];
            SCOPED_TRACE(std::string(m.name) + " [" + std::to_string(i) + "]");
            const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            // A message of two lines has one break, a message of one line none.
            EXPECT_EQ(breaks, static_cast<size_t>(m.lines - 1));
            if (breaks) {
                // With the single break at neither end, both lines have some text.
                EXPECT_NE(text.front(), '\n');
                EXPECT_NE(text.back(), '\n');
            }
        }
    }
}

// The translations carry a few deliberate spaces; they must survive exactly where they are, and
// nowhere else may a space have been added.
TEST(LocalisedTables, TrailingSpacesAndSpacesBeforeBreaksAreKeptExactlyWhereTheyAre) {
    const std::set<std::pair<std::string, int>> endsWithSpace = {
        {"ReviewText", 0}, {"ReviewText", 14}, {"SizeUpText", 9}};
    const std::set<std::pair<std::string, int>> spaceBeforeBreak = {{"DiaLackText", 7}, {"LackGoldText", 7}};
    for (const NamedMessage& m : AllMessages()) {
        for (int i = 0; i < lang::kLanguageCount; ++i) {
            const std::string_view text = (*m.message)[static_cast<size_t>(i)];
            SCOPED_TRACE(std::string(m.name) + " [" + std::to_string(i) + "]");
            // Compares two truth values, so it fails for a lost space as well as for an added one.
            EXPECT_EQ(text.back() == ' ', endsWithSpace.count({m.name, i}) == 1);
            // The last two characters must not both be spaces. The min keeps the start position
            // from wrapping below zero for a text of one character.
            EXPECT_NE(text.substr(text.size() - std::min<size_t>(2, text.size())), "  ");
            EXPECT_EQ(text.find(" \n") != std::string_view::npos, spaceBeforeBreak.count({m.name, i}) == 1);
            EXPECT_EQ(text.find("\n "), std::string_view::npos);
        }
    }
}

TEST(LocalisedTables, LookupAnswersOnlyForKnownLanguages) {
    for (int i = 0; i < lang::kLanguageCount; ++i) {
        // Checked with ASSERT because the next line dereferences the result.
        ASSERT_TRUE(lang::Localised(lang::kQuitText, i).has_value()) << i;
        EXPECT_EQ(*lang::Localised(lang::kQuitText, i), lang::kQuitText[static_cast<size_t>(i)]);
        ASSERT_NE(lang::FindLanguage(i), nullptr);
        EXPECT_EQ(lang::FindLanguage(i)->index, i);
    }
    // The values next to the range, and the extremes of int.
    for (int outside : {-1, 16, 17, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(lang::Localised(lang::kQuitText, outside).has_value()) << outside;
        EXPECT_EQ(lang::FindLanguage(outside), nullptr) << outside;
    }
}

TEST(LocalisedTables, RewardPictureCarriesTheLanguageSuffix) {
    // Ordered by language index, so entry 7 ends in _de. The array takes its size from the
    // language count: a surplus entry would not compile.
    const char* expected[lang::kLanguageCount] = {
        "UI/2_result/RewardAD/ad_reward_result_en",      "UI/2_result/RewardAD/ad_reward_result_ko",
        "UI/2_result/RewardAD/ad_reward_result_ja",      "UI/2_result/RewardAD/ad_reward_result_zh-hant",
        "UI/2_result/RewardAD/ad_reward_result_es",      "UI/2_result/RewardAD/ad_reward_result_ru",
        "UI/2_result/RewardAD/ad_reward_result_pt-br",   "UI/2_result/RewardAD/ad_reward_result_de",
        "UI/2_result/RewardAD/ad_reward_result_fr",      "UI/2_result/RewardAD/ad_reward_result_zh-hans",
        "UI/2_result/RewardAD/ad_reward_result_it",      "UI/2_result/RewardAD/ad_reward_result_th",
        "UI/2_result/RewardAD/ad_reward_result_id",      "UI/2_result/RewardAD/ad_reward_result_vi",
        "UI/2_result/RewardAD/ad_reward_result_hi",      "UI/2_result/RewardAD/ad_reward_result_tr",
    };
    for (int i = 0; i < lang::kLanguageCount; ++i) {
        ASSERT_TRUE(lang::RewardPicturePath(i).has_value()) << i;
        EXPECT_EQ(*lang::RewardPicturePath(i), expected[i]);
    }
    for (int outside : {-1, 16, INT_MIN, INT_MAX})
        EXPECT_FALSE(lang::RewardPicturePath(outside).has_value()) << outside;
}

// The title files end in _kr and _jp, while the reward pictures for the same languages end in _ko
// and _ja, so one path cannot be derived from the other.
TEST(LocalisedTables, TitlePictureExistsForKoreanAndJapaneseOnly) {
    EXPECT_EQ(lang::TitlePicturePath(1), std::optional<std::string_view>("UI/0_main/bg_title_kr"));
    EXPECT_EQ(lang::TitlePicturePath(2), std::optional<std::string_view>("UI/0_main/bg_title_jp"));
    // Includes 15, the last valid index, and 16, the first invalid one.
    for (int other : {0, 3, 4, 9, 15, -1, 16, INT_MIN, INT_MAX})
        EXPECT_FALSE(lang::TitlePicturePath(other).has_value()) << other;
}

} // namespace
