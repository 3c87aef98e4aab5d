// The cloud-save text: what goes to the host when signed in, and which texts a restore takes over.

#include "state/CloudSave.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::AppRun;
using statetest::FieldText;

// A cloud text with field i holding base + i, save count `count` and the given coin field.
std::string CloudText(int count, const std::string& coins = "5000000001", int base = 100) {
    // With the defaults and a count of 2 the text is "100|5000000001|102|...|131|2": 33 fields
    // with 32 separators, so a value read back tells which field it came from.
    std::string text;
    for (int i = 0; i < 33; ++i) {
        // Added in 64 bits, since a base close to the 32-bit maximum would otherwise overflow in
        // the test itself.
        std::string field = std::to_string(int64_t{base} + i);
        if (i == 1)
            field = coins;
        if (i == 32)
            field = std::to_string(count);
        text += (i ? "|" : "") + field;
    }
    return text;
}

// Every test starts from a new game in an empty folder. The folder is declared before run, so it
// outlives the engine that saves into it.
class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<AppRun>(folder.Path(), statetest::kNoon);
        record = &run->Record(); // a new game: running generation 2
        // A value that CloudText does not produce with its default base, so a restore that
        // overwrote the event end would be noticed.
        record->iEventEnd_Year = 2031;
    }
    std::string SavePath() const { return folder.File("BasketBallDataSave.xml"); }
    enginetest::TempFolder folder;
    std::unique_ptr<AppRun> run;
    hDataManager* record = nullptr;
};

TEST_F(CloudSaveTest, SignedInSavesSendTheThirtyThreeFieldsInCloudOrder) {
    hDataManager& r = *record;
    // The values are chosen to tell neighbouring fields apart, so two swapped fields change the
    // text. Fields not set here show the new game's own values.
    r.iDiamond = 10;
    r.iCoin = 7000000000;
    r.iBonusCoinUP = 2;
    r.iBallNumUP = 3;
    r.iOpenStage = 4;
    r.iStageOneMaxScore = 51;
    r.iStageSixMaxScore = 56;
    r.iToTalCleanShot = 11;
    r.iMultiPlayWinCount = 12;
    r.iMultiTotalCount = 13;
    r.iMaxCoin = 8000000000;
    r.iEveryDay = 6;
    r.iRimSizeUP = 1;
    r.SaveData();
    EXPECT_TRUE(run->host->CloudSaves().empty()) << "not signed in: the file only";

    r.bIsGoogleSign = true;
    // The second save, now signed in, is the only one that reaches the host. Its last field is
    // still 2: saving does not raise the count.
    r.SaveData();
    ASSERT_EQ(run->host->CloudSaves().size(), 1u);
    EXPECT_EQ(run->host->CloudSaves()[0],
              "10|7000000000|2|3|4|51|0|0|0|0|56|11|12|13|8000000000|6|0|5|2024|3000|1|1|0|0|0|"
              "2031|1|1|1|1|1|1|2");
}

TEST_F(CloudSaveTest, ATextOfTheSameOrANewerGenerationIsTakenOverAndSaved) {
    // The running count is 2, so this covers an equal and a newer one. The order matters: once 5
    // is taken over, a text with 2 would be older and ignored.
    for (int count : {2, 5}) {
        SCOPED_TRACE(count);
        record->NativeLoadData(CloudText(count));
        EXPECT_EQ(record->iDiamond, 100);
        EXPECT_EQ(record->iCoin, 5000000001);
        EXPECT_EQ(record->iBonusCoinUP, 102);
        EXPECT_EQ(record->iBallNumUP, 103);
        // Field 14 of the text, 100 + 14. The numbers checked here follow this rule, apart from
        // the coins and the save count.
        EXPECT_EQ(record->iMaxCoin, 114);
        EXPECT_EQ(record->iGiftRecv_sec, 124);
        EXPECT_EQ(record->iRimSizeUP, 131);
        EXPECT_EQ(FieldText(*record, "iSaveCount"), std::to_string(count));
        EXPECT_EQ(record->iEventEnd_Year, 2031) << "the event end stays local";
        // The file is read back as well, because a restore has to be on disk at once and not wait
        // for the next save.
        const auto saved = statetest::SavedValues(SavePath());
        EXPECT_EQ(saved.at("Coin"), "5000000001");
        EXPECT_EQ(saved.at("saveCount"), std::to_string(count));
        EXPECT_EQ(saved.at("EventEndYear"), "2031");
    }
}

TEST_F(CloudSaveTest, ANegativeCoinFieldComesBackAsItsMagnitude) {
    record->NativeLoadData(CloudText(2, "-500"));
    EXPECT_EQ(record->iCoin, 500);
    // Accepted although the first text had the same count, since equal counts pass. This magnitude
    // needs more than 32 bits.
    record->NativeLoadData(CloudText(2, "-9000000000"));
    EXPECT_EQ(record->iCoin, 9000000000);
}

TEST_F(CloudSaveTest, TextsThatAreOlderShortOrUnparsableChangeNothing) {
    const std::string full = CloudText(2);
    // Field 7 is 2147483647, the last value that fits, and field 8 is one above it. The fields
    // before it are valid, so a reader that stored values while parsing would leave 2147483640 in
    // iDiamond.
    const std::string bad32 = CloudText(2, "5000000001", 2147483640); // fields 8 on beyond 32 bits
    // Each text misses acceptance for one reason. -9223372036854775808 does fit in 64 bits, but
    // dropping its sign gives one more than the largest signed value. Cutting at the last
    // separator removes the save count and leaves 32 fields.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"older generation", CloudText(1)},
        {"empty", ""},
        {"32 fields", full.substr(0, full.rfind('|'))},
        {"a letter in a field", CloudText(2, "12x")},
        {"an empty field", CloudText(2, "")},
        {"a separator in a number", CloudText(2, "1,000")},
        {"an int field beyond 32 bits", bad32},
        {"a coin field without a 64-bit magnitude", CloudText(2, "-9223372036854775808")},
        {"a coin field beyond 64 bits", CloudText(2, "9223372036854775808")},
        {"a save count that is not a number", full.substr(0, full.rfind('|')) + "|two"},
    };
    // The file is compared as well as the record, so a refused text must not even cause a rewrite
    // with different content.
    const std::string before = statetest::ReadText(SavePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record->NativeLoadData(c.text);
        EXPECT_EQ(record->iCoin, 1000);
        EXPECT_EQ(record->iDiamond, 100);
        EXPECT_EQ(FieldText(*record, "iSaveCount"), "2");
        EXPECT_EQ(statetest::ReadText(SavePath()), before);
    }
}

TEST_F(CloudSaveTest, FieldsBeyondTheThirtyThirdAreIgnored) {
    // Neither the extra number nor the word after it makes the text invalid; reading stops after
    // the save count.
    record->NativeLoadData(CloudText(3) + "|77|junk");
    EXPECT_EQ(record->iCoin, 5000000001);
    EXPECT_EQ(FieldText(*record, "iSaveCount"), "3");
}

TEST_F(CloudSaveTest, TheHostDeliversTheTextToTheObjectByName) {
    // The call only queues the text. The record changes inside the next frame, so code that runs
    // right after a host callback still sees the old values.
    dk::DeliverHostCallback(*run->engine, "hDataManager", "NativeLoadData", CloudText(2, "-500"));
    EXPECT_EQ(record->iCoin, 1000) << "delivered on the game thread at the next frame";
    run->engine->Frame(1.0f / 60);
    EXPECT_EQ(record->iCoin, 500);
}

TEST_F(CloudSaveTest, ATakenOverStateIsSentBackWithTheSameCount) {
    record->bIsGoogleSign = true;
    const std::string text = CloudText(4, "42");
    record->NativeLoadData(text);
    // Taking over a text saves it, and a save while signed in also goes to the host, so exactly
    // one text is sent.
    ASSERT_EQ(run->host->CloudSaves().size(), 1u);
    // Everything but the event end (fields 25 to 30) comes back as it was sent.
    const std::string sent = run->host->CloudSaves()[0];
    // Both texts are parsed and compared as numbers, field by field, which allows the event end to
    // be left out.
    CloudSave::Values in{}, out{};
    std::string reason;
    ASSERT_TRUE(CloudSave::Parse(text, in, reason));
    ASSERT_TRUE(CloudSave::Parse(sent, out, reason));
    for (size_t i = 0; i < CloudSave::kFieldCount; ++i)
        if (i < CloudSave::kEventEndFirst || i > CloudSave::kEventEndLast) {
            EXPECT_EQ(out[i], in[i]) << "field " << i;
        }
    // The local year went out, not the 125 that field 25 of the received text held.
    EXPECT_EQ(out[CloudSave::kEventEndFirst], 2031);
}

} // namespace
