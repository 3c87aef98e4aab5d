/*
 * Ties names and positions to members of hDataManager and turns those members into text and back.
 * The tables hold pointers to members, not values, so the same table serves any record. Text and
 * SetText take such a pointer and hand it to std::visit, which picks the conversion by the
 * member's type, so a table row needs no conversion code of its own. SaveFile.cpp walks the
 * element table, writing with Text and reading with SetText. The tables are constants built on
 * first use; the only state changed here is the record given to SetText.
 */
#include "state/GameStateFields.h"

#include "state/ValueText.h"

#include <array>
#include <charconv>
#include <cmath>

using Field = GameStateFields::Field;

// The table is a function-local static, built once on the first call and kept until the program
// ends, so the span, and the pointers Find takes from it, can be held without copying. The array's
// size is deduced, so a new row needs no count; its member must have one of the types listed in
// Ref or the row does not compile.
std::span<const Field> GameStateFields::All() {
    static const std::array kFields = std::to_array<Field>({
        {"isFirstUse", &hDataManager::isFirstUse},
        {"_fullPath", &hDataManager::_fullPath},
        {"iCoin", &hDataManager::iCoin},
        {"iDiamond", &hDataManager::iDiamond},
        {"iStageLevel", &hDataManager::iStageLevel},
        {"fLeftTime", &hDataManager::fLeftTime},
        {"iPurposeScore", &hDataManager::iPurposeScore},
        {"iStageKind", &hDataManager::iStageKind},
        {"iEveryDay", &hDataManager::iEveryDay},
        {"iRecentYear", &hDataManager::iRecentYear},
        {"iRecentMonth", &hDataManager::iRecentMonth},
        {"iRecentDay", &hDataManager::iRecentDay},
        {"iReviewCount", &hDataManager::iReviewCount},
        {"bIsEventTime", &hDataManager::bIsEventTime},
        {"iEventTimeLeft_min", &hDataManager::iEventTimeLeft_min},
        {"iEventTimeLeft_sec", &hDataManager::iEventTimeLeft_sec},
        {"iEventEnd_Year", &hDataManager::iEventEnd_Year},
        {"iEventEnd_Month", &hDataManager::iEventEnd_Month},
        {"iEventEnd_Day", &hDataManager::iEventEnd_Day},
        {"iEventEnd_hour", &hDataManager::iEventEnd_hour},
        {"iEventEnd_min", &hDataManager::iEventEnd_min},
        {"iEventEnd_sec", &hDataManager::iEventEnd_sec},
        {"bIsGiftTime", &hDataManager::bIsGiftTime},
        {"iGiftTime_min", &hDataManager::iGiftTime_min},
        {"iGiftTime_sec", &hDataManager::iGiftTime_sec},
        {"iGiftRecv_Year", &hDataManager::iGiftRecv_Year},
        {"iGiftRecv_Month", &hDataManager::iGiftRecv_Month},
        {"iGiftRecv_Day", &hDataManager::iGiftRecv_Day},
        {"iGiftRecv_hour", &hDataManager::iGiftRecv_hour},
        {"iGiftRecv_min", &hDataManager::iGiftRecv_min},
        {"iGiftRecv_sec", &hDataManager::iGiftRecv_sec},
        {"iDestroyBallNum", &hDataManager::iDestroyBallNum},
        {"iDestroyBallNum2", &hDataManager::iDestroyBallNum2},
        {"iDestroyBallNum3", &hDataManager::iDestroyBallNum3},
        {"iSaveScore", &hDataManager::iSaveScore},
        {"iGoalCount", &hDataManager::iGoalCount},
        {"fRimSpeed", &hDataManager::fRimSpeed},
        {"iRimSizeUP", &hDataManager::iRimSizeUP},
        {"iBallNumUP", &hDataManager::iBallNumUP},
        {"iBonusCoinUP", &hDataManager::iBonusCoinUP},
        {"iOpenStage", &hDataManager::iOpenStage},
        {"iStageOneMaxScore", &hDataManager::iStageOneMaxScore},
        {"iStageTwoMaxScore", &hDataManager::iStageTwoMaxScore},
        {"iStageThreeMaxScore", &hDataManager::iStageThreeMaxScore},
        {"iStageFourMaxScore", &hDataManager::iStageFourMaxScore},
        {"iStageFiveMaxScore", &hDataManager::iStageFiveMaxScore},
        {"iStageSixMaxScore", &hDataManager::iStageSixMaxScore},
        {"iToTalCleanShot", &hDataManager::iToTalCleanShot},
        {"iMultiPlayWinCount", &hDataManager::iMultiPlayWinCount},
        {"iMultiTotalCount", &hDataManager::iMultiTotalCount},
        {"iMaxCoin", &hDataManager::iMaxCoin},
        {"uuid", &hDataManager::uuid},
        {"shortUUID", &hDataManager::shortUUID},
        {"bIsAI", &hDataManager::bIsAI},
        {"iEnemyScore", &hDataManager::iEnemyScore},
        {"sOppName", &hDataManager::sOppName},
        {"sOppNation", &hDataManager::sOppNation},
        {"sMyName", &hDataManager::sMyName},
        {"btOppIcon", &hDataManager::btOppIcon},
        {"btMyIcon", &hDataManager::btMyIcon},
        {"bMyIconLoad", &hDataManager::bMyIconLoad},
        {"bOppIconLoad", &hDataManager::bOppIconLoad},
        {"isMultiConnect", &hDataManager::isMultiConnect},
        {"bMultiIsFirst", &hDataManager::bMultiIsFirst},
        {"bIsOppNationRecv", &hDataManager::bIsOppNationRecv},
        {"iOppBallUp", &hDataManager::iOppBallUp},
        {"iOppRimUp", &hDataManager::iOppRimUp},
        {"iOppBonusUp", &hDataManager::iOppBonusUp},
        {"iOppMultiWinRate", &hDataManager::iOppMultiWinRate},
        {"bSendReMatch", &hDataManager::bSendReMatch},
        {"bRecvReMatch", &hDataManager::bRecvReMatch},
        {"bIsRewardADLoad", &hDataManager::bIsRewardADLoad},
        {"bIsAgree", &hDataManager::bIsAgree},
        {"bIsFirst", &hDataManager::bIsFirst},
        {"bIsCross", &hDataManager::bIsCross},
        {"bIsGoogleSign", &hDataManager::bIsGoogleSign},
        {"bIsPopup", &hDataManager::bIsPopup},
        {"bTimeCountStart", &hDataManager::bTimeCountStart},
        {"bIsYoutube", &hDataManager::bIsYoutube},
        {"sNation", &hDataManager::sNation},
        {"iLanguageCode", &hDataManager::iLanguageCode},
        {"bMultiReStart", &hDataManager::bMultiReStart},
        {"sInappList", &hDataManager::sInappList},
        {"sInappCodeList", &hDataManager::sInappCodeList},
        {"bHighScoreNew", &hDataManager::bHighScoreNew},
        {"continueCost", &hDataManager::continueCost},
        {"continueTime", &hDataManager::continueTime},
        {"iMainMenuTapCount", &hDataManager::iMainMenuTapCount},
        {"bIsFirstStart", &hDataManager::bIsFirstStart},
        {"bIsSound", &hDataManager::bIsSound},
        {"isLoad", &hDataManager::isLoad},
        {"iSaveCount", &hDataManager::iSaveCount},
        {"diaContinueCount", &hDataManager::diaContinueCount},
        {"iUUIDRewardDiaNum", &hDataManager::iUUIDRewardDiaNum},
        {"versionName", &hDataManager::versionName},
    });
    return kFields;
}

// Compares names exactly, letter case included, from the first row on, and gives nullptr for an
// unknown name. It knows only the member names of All: "iCoin" is found, while the save file's
// name for the same field, "Coin", is not.
const Field* GameStateFields::Find(std::string_view name) {
    for (const Field& field : All())
        if (field.name == name)
            return &field;
    return nullptr;
}

// The names are part of the file format: SaveFile::Read looks elements up by them and Compose
// writes them. After a rename, the element in an existing file would be reported missing on
// reading and treated as unknown content on writing. They differ from the member names in places,
// as "BallNum" for iBallNumUP, so a row must be matched by its member. The order matters only for
// elements that get appended, since those already in a file stay where they are.
std::span<const Field> GameStateFields::SaveElements() {
    static const std::array kElements = std::to_array<Field>({
        {"Coin", &hDataManager::iCoin},
        {"Diamond", &hDataManager::iDiamond},
        {"BallNum", &hDataManager::iBallNumUP},
        {"RimSize", &hDataManager::iRimSizeUP},
        {"BonusCoin", &hDataManager::iBonusCoinUP},
        {"OpenStage", &hDataManager::iOpenStage},
        {"StageOneMaxScore", &hDataManager::iStageOneMaxScore},
        {"StageTwoMaxScore", &hDataManager::iStageTwoMaxScore},
        {"StageThreeMaxScore", &hDataManager::iStageThreeMaxScore},
        {"StageFourMaxScore", &hDataManager::iStageFourMaxScore},
        {"StageFiveMaxScore", &hDataManager::iStageFiveMaxScore},
        {"StageSixMaxScore", &hDataManager::iStageSixMaxScore},
        {"totalCleanShot", &hDataManager::iToTalCleanShot},
        {"multiWinCount", &hDataManager::iMultiPlayWinCount},
        {"multiTotalCount", &hDataManager::iMultiTotalCount},
        {"maxCoin", &hDataManager::iMaxCoin},
        {"isAgree", &hDataManager::bIsAgree},
        {"uuid", &hDataManager::uuid},
        {"EveryDay", &hDataManager::iEveryDay},
        {"RecentDay", &hDataManager::iRecentDay},
        {"RecentMonth", &hDataManager::iRecentMonth},
        {"RecentYear", &hDataManager::iRecentYear},
        {"GiftRecvYear", &hDataManager::iGiftRecv_Year},
        {"GiftRecvMonth", &hDataManager::iGiftRecv_Month},
        {"GiftRecvDay", &hDataManager::iGiftRecv_Day},
        {"GiftRecvHour", &hDataManager::iGiftRecv_hour},
        {"GiftRecvMin", &hDataManager::iGiftRecv_min},
        {"GiftRecvSec", &hDataManager::iGiftRecv_sec},
        {"EventEndYear", &hDataManager::iEventEnd_Year},
        {"EventEndMonth", &hDataManager::iEventEnd_Month},
        {"EventEndDay", &hDataManager::iEventEnd_Day},
        {"EventEndHour", &hDataManager::iEventEnd_hour},
        {"EventEndMin", &hDataManager::iEventEnd_min},
        {"EventEndSec", &hDataManager::iEventEnd_sec},
        {"ReviewCount", &hDataManager::iReviewCount},
        {"isSound", &hDataManager::bIsSound},
        {"saveCount", &hDataManager::iSaveCount},
    });
    return kElements;
}

// These rows carry no name, so a field's position is its whole identity: iDiamond is 0, iCoin 1,
// iRimSizeUP 31 and iSaveCount 32. Inserting or swapping a row shifts the meaning of the indexes
// after it. NumberRef admits only the two integer types, so a flag, float or text does not compile
// here. That matches the save elements left out: isAgree, uuid, ReviewCount and isSound.
std::span<const GameStateFields::NumberRef> GameStateFields::CloudFields() {
    // Not the file's order: diamonds first, the rim-size level last but one.
    static const std::array kCloud = std::to_array<NumberRef>({
        &hDataManager::iDiamond,           &hDataManager::iCoin,
        &hDataManager::iBonusCoinUP,       &hDataManager::iBallNumUP,
        &hDataManager::iOpenStage,         &hDataManager::iStageOneMaxScore,
        &hDataManager::iStageTwoMaxScore,  &hDataManager::iStageThreeMaxScore,
        &hDataManager::iStageFourMaxScore, &hDataManager::iStageFiveMaxScore,
        &hDataManager::iStageSixMaxScore,  &hDataManager::iToTalCleanShot,
        &hDataManager::iMultiPlayWinCount, &hDataManager::iMultiTotalCount,
        &hDataManager::iMaxCoin,           &hDataManager::iEveryDay,
        &hDataManager::iRecentDay,         &hDataManager::iRecentMonth,
        &hDataManager::iRecentYear,        &hDataManager::iGiftRecv_Year,
        &hDataManager::iGiftRecv_Month,    &hDataManager::iGiftRecv_Day,
        &hDataManager::iGiftRecv_hour,     &hDataManager::iGiftRecv_min,
        &hDataManager::iGiftRecv_sec,      &hDataManager::iEventEnd_Year,
        &hDataManager::iEventEnd_Month,    &hDataManager::iEventEnd_Day,
        &hDataManager::iEventEnd_hour,     &hDataManager::iEventEnd_min,
        &hDataManager::iEventEnd_sec,      &hDataManager::iRimSizeUP,
        &hDataManager::iSaveCount,
    });
    return kCloud;
}

namespace {

// Lower-case digits for writing; HexDigit accepts both cases when reading.
constexpr char kHex[] = "0123456789abcdef";

// Gives -1 for a character that is no hexadecimal digit, because 0 is a valid result. 'b' and 'B'
// both give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Without a precision argument std::to_chars picks the shortest digits that read back to the same
// float, so 0.1f becomes "0.1" and not a longer expansion. It ignores the locale, which keeps the
// decimal point a point everywhere. It writes no terminating zero, so the string is built from the
// range up to end.
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Accepts the text only when the number fills it completely, so "1.5" and " 1.5 " pass and "1.5x"
// fails. The result is stored after the last check, which leaves out untouched on failure.
bool ParseFloat(std::string_view text, float& out) {
    // std::from_chars skips no leading blanks, and the end check below would refuse trailing ones,
    // so both are trimmed first.
    text = TrimSpace(text);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars reads "inf" and "nan" as valid numbers; the isfinite test keeps them out of
    // the record.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Visitor that reads one field. Overloads are chosen by the exact type of the member pointer, and
// std::visit needs one for each type in Ref: a type added there must get an overload here and in
// SetFrom. It holds only a reference to the record, so it must not outlive the call that made it.
struct TextOf {
    const hDataManager& r;
    std::string operator()(int32_t hDataManager::*m) const { return std::to_string(r.*m); }
    std::string operator()(int64_t hDataManager::*m) const { return std::to_string(r.*m); }
    std::string operator()(float hDataManager::*m) const { return FloatText(r.*m); }
    std::string operator()(bool hDataManager::*m) const { return FlagText(r.*m); }
    std::string operator()(std::string hDataManager::*m) const { return r.*m; }
    // Two digits per byte, the high half first: 0x3a gives "3a" and 5 gives "05". The leading zero
    // matters, because SetFrom cuts the text into pairs. An empty array gives an empty text.
    std::string operator()(std::vector<uint8_t> hDataManager::*m) const {
        std::string out;
        for (uint8_t byte : r.*m) {
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        return out;
    }
    std::string operator()(std::vector<std::string> hDataManager::*m) const {
        const std::vector<std::string>& items = r.*m;
        std::string out;
        // The comma depends on the index and not on whether out is still empty, so an empty first
        // item keeps its place: an empty item followed by "a" gives ",a", which SetFrom splits
        // into the same two items.
        for (size_t i = 0; i < items.size(); ++i)
            out += (i == 0 ? "" : ",") + items[i];
        return out;
    }
};

// Visitor that parses text into one field, the counterpart of TextOf. The operators are const yet
// change the record, since r is a reference. Each returns false for a text it refuses; those that
// build a value piece by piece do so in a local and move it in at the end, so the field never
// holds half a value.
struct SetFrom {
    hDataManager& r;
    std::string_view text;
    bool operator()(int32_t hDataManager::*m) const { return ParseInt32(text, r.*m); }
    bool operator()(int64_t hDataManager::*m) const { return ParseInt64(text, r.*m); }
    bool operator()(float hDataManager::*m) const { return ParseFloat(text, r.*m); }
    bool operator()(bool hDataManager::*m) const { return ParseFlag(text, r.*m); }
    // Takes the text as it stands, blanks included, and cannot fail; an empty text clears the
    // field.
    bool operator()(std::string hDataManager::*m) const {
        r.*m = std::string(text);
        return true;
    }
    bool operator()(std::vector<uint8_t> hDataManager::*m) const {
        // An even length also guarantees that text[i + 1] below stays inside the text. An empty
        // text passes and gives an empty array.
        if (text.size() % 2 != 0)
            return false;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return false;
            // The digits are weighed as high * 16 + low: "3a" gives 3 * 16 + 10 = 58. Nothing is
            // trimmed, so a blank counts as a bad digit and refuses the whole text.
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        r.*m = std::move(bytes);
        return true;
    }
    bool operator()(std::vector<std::string> hDataManager::*m) const {
        std::vector<std::string> items;
        // An empty text skips the loop and gives an empty list, not a list with one empty item.
        // Otherwise each comma separates two items, so "a,,b" gives "a", "" and "b". After a
        // trailing comma, as in "a,", start equals the size, which find and substr both allow, and
        // the last item is empty.
        for (size_t start = 0; !text.empty();) {
            const size_t comma = text.find(',', start);
            // With no further comma the count passed is npos, which makes substr run to the end of
            // the text.
            items.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        r.*m = std::move(items);
        return true;
    }
};

} // namespace

std::string GameStateFields::Text(const hDataManager& record, const Ref& ref) {
    return std::visit(TextOf{record}, ref);
}

// The view in text is used only during this call, so the caller may pass a temporary string, as
// SaveFile::Read may do with a node's text.
bool GameStateFields::SetText(hDataManager& record, const Ref& ref, std::string_view text) {
    return std::visit(SetFrom{record, text}, ref);
}
