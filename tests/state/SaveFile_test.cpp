// The save file: a new game's first file, the save generation across runs, 64-bit amounts, and
// damaged files that load without losing what can be read.

#include "tests/state/StateTestSupport.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using statetest::AppRun;
using statetest::FieldText;

// Runs the app on save files, whole, damaged or absent, and checks the loaded record, the log and
// the bytes that the next save writes. The usual path is to put a file in place, create an AppRun
// on the folder, change or save its record, and then read the file back directly or through a
// second run. The file must be there before the run is created, since a run loads once. The folder
// outlives the runs of a test, so it carries the state from one run to the next. The last test
// leaves the app out and exercises the file reading and writing alone.
class SaveFileTest : public ::testing::Test {
protected:
    enginetest::TempFolder folder;
    std::string SavePath() const { return folder.File("BasketBallDataSave.xml"); }
    std::string BadPath() const { return folder.File("BasketBallDataSave.xml.bad"); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    void PutSaveFile(const std::string& text) const { ASSERT_TRUE(WriteFileAtomically(SavePath(), text)); }
};

// The folder starts empty. The first file is stored as generation 1, while the record already
// holds 2, the number its next save will write.
TEST_F(SaveFileTest, FirstRunWritesANewGameWithCountOneAndRunsWithTwo) {
    AppRun run(folder.Path(), statetest::kNoon);
    const hDataManager& r = run.Record();

    EXPECT_TRUE(r.isFirstUse);
    EXPECT_EQ(r.iCoin, 1000);
    EXPECT_EQ(r.iDiamond, 100);
    EXPECT_EQ(r.iMaxCoin, 300);
    EXPECT_EQ(r.iOpenStage, 1);
    EXPECT_EQ(r.iEveryDay, 1);
    EXPECT_EQ(r.iRecentDay, 0);
    EXPECT_EQ(r.iRecentMonth, 5);
    EXPECT_EQ(r.iRecentYear, 2024);
    EXPECT_TRUE(r.bIsSound);
    // A new game starts with the countdown at five minutes and the gift not due, although its
    // receipt year 3000 is the one that makes the gift due when an existing save is loaded.
    EXPECT_FALSE(r.bIsGiftTime);
    EXPECT_EQ(r.iGiftTime_min, 5);
    EXPECT_EQ(r.iEventTimeLeft_min, 30);
    EXPECT_EQ(r.iEventEnd_Year, 2000);
    EXPECT_EQ(r.iEventEnd_sec, 1);
    EXPECT_EQ(r.iGiftRecv_Year, 3000);
    EXPECT_EQ(FieldText(r, "iSaveCount"), "2");
    EXPECT_EQ(r.uuid, "6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b");
    // The short form is the last group of the identifier, the part after the final hyphen.
    EXPECT_EQ(r.shortUUID, "0c1d2e3f4a5b");
    EXPECT_TRUE(run.host->CloudSaves().empty()) << "no cloud copy before sign-in";

    // Pins the names and also the order of all 37 elements, so a field that is added, renamed or
    // moved in the file has to be changed here too.
    const std::vector<std::string> order = {"Coin",
                                            "Diamond",
                                            "BallNum",
                                            "RimSize",
                                            "BonusCoin",
                                            "OpenStage",
                                            "StageOneMaxScore",
                                            "StageTwoMaxScore",
                                            "StageThreeMaxScore",
                                            "StageFourMaxScore",
                                            "StageFiveMaxScore",
                                            "StageSixMaxScore",
                                            "totalCleanShot",
                                            "multiWinCount",
                                            "multiTotalCount",
                                            "maxCoin",
                                            "isAgree",
                                            "uuid",
                                            "EveryDay",
                                            "RecentDay",
                                            "RecentMonth",
                                            "RecentYear",
                                            "GiftRecvYear",
                                            "GiftRecvMonth",
                                            "GiftRecvDay",
                                            "GiftRecvHour",
                                            "GiftRecvMin",
                                            "GiftRecvSec",
                                            "EventEndYear",
                                            "EventEndMonth",
                                            "EventEndDay",
                                            "EventEndHour",
                                            "EventEndMin",
                                            "EventEndSec",
                                            "ReviewCount",
                                            "isSound",
                                            "saveCount"};
    std::vector<std::string> written;
    for (auto& [name, text] : statetest::SavedElements(SavePath()))
        written.push_back(name);
    EXPECT_EQ(written, order);

    auto saved = statetest::SavedValues(SavePath());
    EXPECT_EQ(saved["isAgree"], "False");
    EXPECT_EQ(saved["isSound"], "True");
    EXPECT_EQ(saved["saveCount"], "1");
    EXPECT_EQ(saved["Coin"], "1000");
    EXPECT_EQ(saved["uuid"], r.uuid);
    const std::string text = statetest::ReadText(SavePath());
    // rfind with position 0 can match only at the very start, so this tests that the file begins
    // with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>", 0), 0u) << text;
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
}

// The stored count goes up only when a run saves. The first run stores 1, the second loads it,
// works with 2 and stores 2, and the third then works with 3. The inner blocks end each run before
// the next one opens the same folder.
TEST_F(SaveFileTest, EachRunWorksWithOneGenerationAboveTheStoredOne) {
    {
        AppRun first(folder.Path(), statetest::kNoon);
        EXPECT_EQ(FieldText(first.Record(), "iSaveCount"), "2");
    }
    {
        AppRun second(folder.Path(), statetest::kNoon);
        hDataManager& r = second.Record();
        EXPECT_FALSE(r.isFirstUse);
        EXPECT_EQ(FieldText(r, "iSaveCount"), "2");
        EXPECT_EQ(statetest::SavedValues(SavePath())["saveCount"], "1") << "loading alone writes nothing";
        r.iCoin = 4321;
        r.SaveData();
        EXPECT_EQ(statetest::SavedValues(SavePath())["saveCount"], "2");
        r.LoadData(); // once per run: a second call reads nothing
        EXPECT_EQ(r.iCoin, 4321);
    }
    AppRun third(folder.Path(), statetest::kNoon);
    EXPECT_EQ(FieldText(third.Record(), "iSaveCount"), "3");
    EXPECT_EQ(third.Record().iCoin, 4321);
}

TEST_F(SaveFileTest, AGenerationAtTheTopOfItsRangeStaysThereInsteadOfWrapping) {
    // The highest 32-bit value. The usual step to one above the stored generation would overflow
    // here, so the record keeps the number as it is.
    PutSaveFile(statetest::SaveFileText({{"saveCount", "2147483647"}}));
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    EXPECT_EQ(FieldText(r, "iSaveCount"), "2147483647");
    // A cloud copy of the same generation is still taken over; the local state is not "newer".
    std::string cloud = "4242";
    // Adds 31 filler fields. With the diamonds in front and the generation at the end, the cloud
    // text has 33 fields separated by bars.
    for (int field = 1; field < 32; ++field)
        cloud += "|1";
    r.NativeLoadData(cloud + "|2147483647");
    EXPECT_EQ(r.iDiamond, 4242);
}

TEST_F(SaveFileTest, EveryStoredFieldRoundTripsIncluding64BitAmounts) {
    // SaveFileText without arguments gives a complete save of generation 7 whose values differ
    // from those of a new game, so a field that was not loaded shows up. Coin and maxCoin lie
    // above 4294967296 and would be cut in a 32-bit field.
    PutSaveFile(statetest::SaveFileText());
    {
        AppRun run(folder.Path(), statetest::kNoon);
        hDataManager& r = run.Record();
        EXPECT_EQ(r.iCoin, 5000000000);
        EXPECT_EQ(r.iMaxCoin, 6000000000);
        EXPECT_EQ(r.iDiamond, 777);
        EXPECT_EQ(r.iBallNumUP, 2);
        EXPECT_EQ(r.iRimSizeUP, 3);
        EXPECT_EQ(r.iBonusCoinUP, 4);
        EXPECT_TRUE(r.bIsAgree);
        EXPECT_FALSE(r.bIsSound);
        EXPECT_EQ(r.shortUUID, "444455556666");
        EXPECT_EQ(r.iEventEnd_min, 10);
        EXPECT_EQ(std::count(run.host->appCalls.begin(), run.host->appCalls.end(), "getDeviceUuid"), 0)
            << "an existing game keeps its identifier";
        r.iCoin = -8000000000; // a balance may briefly go below zero
        r.SaveData();
    }
    auto saved = statetest::SavedValues(SavePath());
    EXPECT_EQ(saved["Coin"], "-8000000000");
    // The run loaded 7 and worked with 8, and the save writes that working number.
    EXPECT_EQ(saved["saveCount"], "8");
    AppRun again(folder.Path(), statetest::kNoon);
    EXPECT_EQ(again.Record().iCoin, -8000000000);
}

TEST_F(SaveFileTest, ValuesReadWithSpaceAroundAndFlagsInAnyCase) {
    // A plus sign, blanks and a line break around a number and mixed case in a flag are all
    // accepted forms. They must not count as damage, so no .bad copy may appear.
    PutSaveFile(
        statetest::SaveFileText({{"Diamond", "  +42 \n"}, {"isSound", " tRUE "}, {"isAgree", "FALSE"}}));
    AppRun run(folder.Path(), statetest::kNoon);
    EXPECT_EQ(run.Record().iDiamond, 42);
    EXPECT_TRUE(run.Record().bIsSound);
    EXPECT_FALSE(run.Record().bIsAgree);
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
}

struct DamagedCase {
    const char* name;
    // A string and not a C string, because the binary case begins with a zero byte and would
    // otherwise end there.
    std::string text;
    bool documentReadable;            // the good elements can be kept
    // Left empty when the document is unreadable, since then every element counts as damaged.
    std::vector<std::string> damaged; // elements that must take new-game values (when readable)
};

// The value <drop> makes SaveFileText leave the element out. A value has to be valid as a whole:
// 12x is not read as 12, and 5<b>1</b>0 is neither 50 nor 510. 4294967296 is 2 to the power of 32,
// which would become 0 if it were cut to 32 bits. The oversized file counts as damaged although
// each of its known values can still be read.
std::vector<DamagedCase> DamagedCases() {
    const std::string good = statetest::SaveFileText();
    return {
        {"empty", "", false, {}},
        {"truncated", good.substr(0, good.size() / 2), false, {}},
        {"not XML", "Coin=1000\nDiamond=100\n", false, {}},
        {"binary", std::string("\x00\xff\xfe<\x01", 5), false, {}},
        {"missing Data",
         "<?xml version=\"1.0\"?><DataInfo><Other><Coin>5</Coin></Other></DataInfo>",
         false,
         {}},
        {"one element missing", statetest::SaveFileText({{"Diamond", "<drop>"}}), true, {"Diamond"}},
        {"Coin is 12x", statetest::SaveFileText({{"Coin", "12x"}}), true, {"Coin"}},
        {"isSound is maybe", statetest::SaveFileText({{"isSound", "maybe"}}), true, {"isSound"}},
        {"Diamond beyond 32 bits", statetest::SaveFileText({{"Diamond", "4294967296"}}), true, {"Diamond"}},
        {"saveCount with separator", statetest::SaveFileText({{"saveCount", "1,000"}}), true, {"saveCount"}},
        {"Coin holds an element", statetest::SaveFileText({{"Coin", "5<b>1</b>0"}}), true, {"Coin"}},
        {"Diamond holds an empty element",
         statetest::SaveFileText({{"Diamond", "7<x/>"}}),
         true,
         {"Diamond"}},
        {"larger than 1 MB",
         statetest::SaveFileText({}, "<Pad>" + std::string(1024 * 1024, 'p') + "</Pad>"),
         true,
         {}},
    };
}

TEST_F(SaveFileTest, DamagedFilesLoadWhatTheyCanAndKeepTheOriginal) {
    for (const DamagedCase& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so a .bad file found there can only come from this case.
        enginetest::TempFolder caseFolder;
        const std::string path = caseFolder.File("BasketBallDataSave.xml");
        ASSERT_TRUE(WriteFileAtomically(path, c.text));
        AppRun run(caseFolder.Path(), statetest::kNoon);
        hDataManager& r = run.Record();

        EXPECT_FALSE(r.isFirstUse) << "a damaged file is still an existing game";
        // The copy must match byte for byte, so what the loader could not use is still there
        // afterwards.
        EXPECT_EQ(statetest::ReadText(path + ".bad"), c.text);
        EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
        EXPECT_TRUE(run.engine->log().Contains("warning: save: the save file is damaged (" + path + "): "));
        // Tells whether an element should have fallen back to its new-game value: each one in an
        // unreadable document, otherwise just those the case lists.
        auto damaged = [&](const std::string& element) {
            return !c.documentReadable ||
                   std::find(c.damaged.begin(), c.damaged.end(), element) != c.damaged.end();
        };
        EXPECT_EQ(r.iCoin, damaged("Coin") ? 1000 : 5000000000);
        EXPECT_EQ(r.iDiamond, damaged("Diamond") ? 100 : 777);
        // The stored flag is False and the new-game value is True, so sound is on exactly when the
        // element was damaged.
        EXPECT_EQ(r.bIsSound, damaged("isSound"));
        EXPECT_EQ(r.iMaxCoin, c.documentReadable ? 6000000000 : 300);
        // A lost generation falls back to 1 and the run works with 2. An intact 7 gives 8.
        EXPECT_EQ(FieldText(r, "iSaveCount"), damaged("saveCount") ? "2" : "8");
        if (c.documentReadable) {
            for (const std::string& element : c.damaged)
                EXPECT_TRUE(run.engine->log().Contains(element)) << element;
        } else {
            EXPECT_EQ(r.uuid, run.host->deviceUuid) << "a lost identifier is fetched again";
        }

        // The next save writes a complete file again; the kept original stays as it was.
        r.SaveData();
        // Missing elements are written again, and the oversized Pad element is gone because it
        // exceeds the limit for unknown content, which leaves the 37 known ones.
        EXPECT_EQ(statetest::SavedElements(path).size(), 37u);
        AppRun next(caseFolder.Path(), statetest::kNoon);
        EXPECT_EQ(next.Record().iCoin, r.iCoin);
        EXPECT_EQ(next.Record().bIsSound, r.bIsSound);
        EXPECT_EQ(statetest::ReadText(path + ".bad"), c.text);
    }
}

TEST_F(SaveFileTest, UnknownElementsAreNeitherDamageNorLostOnSave) {
    const std::string extra = "    <FutureThing>abc</FutureThing>\n    <Nested><Inner>1</Inner></Nested>\n";
    PutSaveFile(statetest::SaveFileText({}, extra));
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    EXPECT_EQ(r.iCoin, 5000000000);
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
    r.iDiamond = 5;
    r.SaveData();
    const auto saved = statetest::SavedElements(SavePath());
    // The 37 known elements come first and the two unknown ones follow in their old order, at
    // indexes 37 and 38.
    ASSERT_EQ(saved.size(), 39u);
    EXPECT_EQ(saved[37], (std::pair<std::string, std::string>{"FutureThing", "abc"}));
    EXPECT_EQ(saved[38].first, "Nested");
    EXPECT_EQ(statetest::SavedValues(SavePath()).at("Diamond"), "5");
}

// Deepest element nesting of a written file (the root at 1).
int DeepestNesting(const std::string& xml) {
    // Counts tags without a full parser. For <a><b/></a> the depth goes 1, 2, back to 1 and then
    // 0, and the result is 2. Declarations, comments and CDATA sections open no level.
    int depth = 0, deepest = 0;
    for (size_t i = 0; i + 1 < xml.size(); ++i) {
        if (xml[i] != '<')
            continue;
        const char next = xml[i + 1];
        if (next == '/') {
            --depth;
        } else if (next != '?' && next != '!') {
            const size_t end = xml.find('>', i);
            // A self-closing element counts for the deepest level first and is taken back right
            // after, as no closing tag will follow it.
            deepest = std::max(deepest, ++depth);
            if (end != std::string::npos && xml[end - 1] == '/')
                --depth;
        }
    }
    return deepest;
}

// Closing tags are put in front of the earlier ones so that they mirror the opening tags: Chain(2)
// gives <n0><n1>leaf</n1></n0>.
std::string Chain(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<n" + std::to_string(i) + ">";
        close = "</n" + std::to_string(i) + ">" + close;
    }
    return open + "leaf" + close;
}

// Each element has 40 bytes of text plus its tags, so 2,000 of them come to 107,780 bytes, well
// over the 64 KB limit.
std::string Siblings(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "<u" + std::to_string(i) + ">" + std::string(40, 'v') + "</u" + std::to_string(i) + ">";
    return out;
}

// Unknown content is kept only up to a depth of 8 and 64 KB in all; what is kept stays the same from
// save to save (it grew with every save before, with the square of its depth).
TEST_F(SaveFileTest, UnknownContentIsBoundedInDepthAndSizeAndStableOverSaves) {
    struct Case {
        const char* name;
        std::string extra;
        const char* logged; // a part of the log line, "" for none
    };
    // The chain of 5 fits because the depth is counted from the root of the file: two levels for
    // DataInfo and Data plus five make 7. The last case breaks both limits and expects both drops
    // in one log line, joined by a semicolon.
    const Case cases[] = {
        {"a chain 50 deep", Chain(50), "unknown elements nested deeper than 8 dropped"},
        {"a chain 5 deep", Chain(5), ""},
        {"2,000 siblings", Siblings(2000), "bytes of unknown content dropped"},
        {"deep and wide", Siblings(10) + Chain(30) + Siblings(2000), "nested deeper than 8 dropped; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder caseFolder;
        const std::string path = caseFolder.File("BasketBallDataSave.xml");
        ASSERT_TRUE(WriteFileAtomically(path, statetest::SaveFileText({}, c.extra)));
        AppRun run(caseFolder.Path(), statetest::kNoon);
        run.Record().SaveData();
        const std::string first = statetest::ReadText(path);
        // The first save may trim, but later ones must find nothing more to change. Equal bytes
        // also show that the generation does not rise with each save of the same run.
        run.Record().SaveData();
        run.Record().SaveData();
        EXPECT_EQ(statetest::ReadText(path), first) << "saves do not change what they keep";
        EXPECT_LE(DeepestNesting(first), SaveFile::kMaxUnknownDepth);
        EXPECT_LE(first.size(), statetest::SaveFileText().size() + SaveFile::kMaxUnknownBytes + 16 * 1024);
        EXPECT_EQ(statetest::SavedValues(path).at("Coin"), "5000000000");
        // Both sides must agree: a case without an expected text must log no warning about this
        // file, and a case with one must log it.
        EXPECT_EQ(std::string(c.logged).empty(),
                  !run.engine->log().Contains("warning: save: " + path + ": "));
        if (*c.logged)
            EXPECT_TRUE(run.engine->log().Contains(c.logged));
        else
            EXPECT_NE(first.find("leaf"), std::string::npos) << "a shallow unknown element is kept whole";
        // Dropping unknown content is not damage, so no copy of the original is made.
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    }
}

// A comment, a processing instruction or a CDATA section splits an element's text into pieces. The
// value is the whole text, and a save writes it back as one piece, so it reads the same again.
TEST_F(SaveFileTest, TextSplitByACommentInstructionOrCdataIsReadWholeAndSavedAsOneValue) {
    // All pieces are joined in order before the number is read: 5, 0 and 0 give 500 in the CDATA
    // case, and 1, 2 and 3 give 123 in the last. This differs from a child element inside a value,
    // which counts as damage.
    const std::pair<const char*, const char*> splits[] = {{"comment", "5<!-- note -->0"},
                                                          {"instruction", "5<?note x?>0"},
                                                          {"CDATA", "5<![CDATA[0]]>0"},
                                                          {"several", "<!--a-->1<!--b-->2<![CDATA[3]]>"}};
    for (const auto& [name, coin] : splits) {
        SCOPED_TRACE(name);
        PutSaveFile(statetest::SaveFileText({{"Coin", coin}}));
        const int64_t whole = std::string(name) == "several" ? 123 : std::string(name) == "CDATA" ? 500 : 50;
        // Kept outside the block so that the value from the first run can be compared after that
        // run has ended.
        int64_t loaded = 0;
        {
            AppRun run(folder.Path(), statetest::kNoon);
            loaded = run.Record().iCoin;
            EXPECT_EQ(loaded, whole);
            run.Record().SaveData();
        }
        AppRun again(folder.Path(), statetest::kNoon);
        EXPECT_EQ(again.Record().iCoin, loaded);
        EXPECT_EQ(statetest::SavedValues(SavePath()).at("Coin"), std::to_string(loaded));
        EXPECT_FALSE(std::filesystem::exists(BadPath()));
    }
}

// Identifier texts from the host come back as they were, except for what XML 1.0 cannot hold: control
// characters are dropped and bytes that are not UTF-8 (lone surrogates among them) become U+FFFD, with
// a log line, so the file stays readable by any XML reader.
TEST_F(SaveFileTest, IdentifierTextsComeBackAsXmlCanHoldThem) {
    // Pairs of the text given and the text expected back. Replacement goes byte by byte, so the
    // three bytes of a lone surrogate become three U+FFFD. U+FFFE is well-formed UTF-8 but not
    // allowed in XML, so it is dropped instead, while 0x7F is allowed and stays. The literal with
    // \x01 is split because the hex escape would otherwise take in the letter a.
    const std::pair<std::string, std::string> texts[] = {
        {"\r\nid\r", "\r\nid\r"},
        {"   ", "   "},
        {"a<b>&c]]>\"'", "a<b>&c]]>\"'"},
        {"", ""},
        {"caf\xc3\xa9 \xf0\x9f\x8f\x80", "caf\xc3\xa9 \xf0\x9f\x8f\x80"},
        {"\x01"
         "a\x1f\x7f",
         "a\x7f"},
        {"\xff\xfe not UTF-8", "\xef\xbf\xbd\xef\xbf\xbd not UTF-8"},
        {"lone \xed\xa0\x80 surrogate", "lone \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd surrogate"},
        {"not a character \xef\xbf\xbe", "not a character "},
    };
    for (const auto& [text, kept] : texts) {
        SCOPED_TRACE(text);
        {
            AppRun run(folder.Path(), statetest::kNoon);
            // Set after loading, so the text reaches the file through the save and not through the
            // identifier fetched from the host.
            run.Record().uuid = text;
            run.Record().SaveData();
            // The warning has to appear exactly when the text was changed, so texts that are
            // merely unusual, such as blanks or markup characters, must not cause it.
            EXPECT_EQ(run.engine->log().Contains("warning: save: the device identifier held characters"),
                      text != kept);
        }
        const std::string bytes = statetest::ReadText(SavePath());
        EXPECT_TRUE(dk::IsXmlSafeText(bytes)) << bytes;
        // This covers the carriage returns of the first text too, which must survive without being
        // written as numeric references.
        EXPECT_EQ(bytes.find("&#"), std::string::npos) << "no character references to forbidden characters";
        AppRun again(folder.Path(), statetest::kNoon);
        EXPECT_EQ(again.Record().uuid, kept);
        EXPECT_FALSE(std::filesystem::exists(BadPath()));
    }
}

// A damaged file can bring forbidden characters in through character references and raw bytes, in the
// game's values and in elements the game does not know; the next save writes none of them.
TEST_F(SaveFileTest, ForbiddenCharactersFromTheFileAreNotWrittenBack) {
    PutSaveFile(statetest::SaveFileText({{"uuid", "id&#1;&#x1F;\xff-1-2-3-4"}},
                                        "<Other a=\"&#2;\">x&#3;\xc0\xaf<![CDATA[\x01]]></Other>"));
    AppRun run(folder.Path(), statetest::kNoon);
    // The two references to control characters vanish and the stray byte 0xFF becomes one U+FFFD.
    // Loading already does this, so the warning is there before any save.
    EXPECT_EQ(run.Record().uuid, "id\xef\xbf\xbd-1-2-3-4");
    EXPECT_TRUE(run.engine->log().Contains("warning: save: the device identifier held characters"));
    run.Record().SaveData();
    const std::string bytes = statetest::ReadText(SavePath());
    EXPECT_TRUE(dk::IsXmlSafeText(bytes)) << bytes;
    EXPECT_EQ(bytes.find("&#"), std::string::npos) << bytes;
    // The unknown element keeps its shape while its texts are filtered: the attribute becomes
    // empty, the reference after x is dropped, the two invalid bytes become two U+FFFD, and the
    // CDATA section stays but is empty.
    EXPECT_NE(bytes.find("<Other a=\"\">x\xef\xbf\xbd\xef\xbf\xbd<![CDATA[]]></Other>"), std::string::npos)
        << bytes;
    EXPECT_TRUE(run.engine->log().Contains("texts with characters XML does not allow cleaned"));
}

TEST_F(SaveFileTest, AFileInAnotherEncodingIsRewrittenAsUtf8) {
    std::string text = statetest::SaveFileText({{"uuid", "caf\xe9-1-2-3-4"}});
    // Swaps the declaration up to and including its ?> for one that names ISO-8859-1. In that
    // encoding the single byte 0xE9 is a valid é, which is C3 A9 in UTF-8.
    text.replace(0, text.find("?>") + 2, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    PutSaveFile(text);
    std::string uuid;
    {
        AppRun run(folder.Path(), statetest::kNoon);
        uuid = run.Record().uuid;
        EXPECT_EQ(uuid, "caf\xc3\xa9-1-2-3-4");
        run.Record().SaveData();
    }
    EXPECT_EQ(statetest::ReadText(SavePath())
                  .rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>", 0),
              0u);
    // The second run reads the rewritten file as UTF-8, so a declaration that did not match the
    // bytes would change the identifier here.
    AppRun again(folder.Path(), statetest::kNoon);
    EXPECT_EQ(again.Record().uuid, uuid);
}

TEST_F(SaveFileTest, SavingIntoAFileThatLacksAnElementAddsIt) {
    PutSaveFile(statetest::SaveFileText({{"RimSize", "<drop>"}, {"ReviewCount", "<drop>"}}));
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    // A missing number takes its new-game value, here 0. The save below then writes the new value
    // for one element and the 0 for the other.
    EXPECT_EQ(r.iRimSizeUP, 0);
    r.iRimSizeUP = 2;
    r.SaveData();
    const auto saved = statetest::SavedValues(SavePath());
    EXPECT_EQ(saved.size(), 37u);
    EXPECT_EQ(saved.at("RimSize"), "2");
    EXPECT_EQ(saved.at("ReviewCount"), "0");
    EXPECT_EQ(saved.at("Diamond"), "777");
}

// The save file turned into a folder during the run: the rename over it fails, the folder and what it
// holds stay, no temporary is left, and the failure is told.
TEST_F(SaveFileTest, AFailedRenameLeavesWhatIsThereAndSaysWhy) {
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    // The run has already written its first file, which must go before a folder can take the name.
    // A file cannot be renamed over a folder, so the write gets as far as the temporary file and
    // fails at the last step.
    std::filesystem::remove(SavePath());
    std::filesystem::create_directories(SavePath() + "/inside");
    r.iCoin = 99;
    r.SaveData();
    EXPECT_TRUE(run.engine->log().Contains("error: save: could not write the save file (" + SavePath() +
                                           "): rename"));
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() + "/inside"));
    // The failure is counted as well as logged, and the run goes on.
    EXPECT_EQ(r.saveHealth().failedSaves, 1);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(DurableFile, ReplacesWholeFilesAndReportsFailures) {
    enginetest::TempFolder folder;
    const std::string path = folder.File("f.txt");
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), FileReadResult::Missing);
    ASSERT_TRUE(WriteFileAtomically(path, "first version, longer"));
    // The second text is shorter than the first, so leftover bytes of the old content would show
    // if the file were overwritten in place.
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadWholeFile(path, bytes), FileReadResult::Ok);
    EXPECT_EQ(bytes, "second");

    std::string error;
    // The target folder does not exist, so not even a temporary file can be created. The error
    // argument is optional, as the calls above show, and the message has to name the path.
    EXPECT_FALSE(WriteFileAtomically(folder.File("no/such/folder/f.txt"), "x", &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    // A path that exists but cannot be read as a file is Failed, not Missing. The buffer still
    // held the earlier text, and a failed read must empty it so that no caller takes old bytes for
    // new ones.
    EXPECT_EQ(ReadWholeFile(folder.Path(), bytes, &error), FileReadResult::Failed);
    EXPECT_TRUE(bytes.empty());
}

} // namespace
