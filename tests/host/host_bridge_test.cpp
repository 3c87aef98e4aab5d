// The host bridge: the message texts it sends, every host callback with good and bad texts, and the
// computer opponent's profile over many draws.

#include "tests/host/HostTestSupport.h"
#include "versus/AIName.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using hosttest::BridgeWorld;
using Fields = std::map<std::string, std::string>;

// Drives the bridge in both directions over a real engine and game state, with a recording host at
// the far end. Outgoing tests compare the recorded call with the exact text; the callback table
// delivers one text per case and compares the whole change of state, so a field that changes
// unasked fails as surely as one that does not change. The last tests draw computer opponents and
// check their ranges and frequencies. Tests share nothing, as each builds its own world, but
// within a world the recorded calls, the log and the poke journal grow until cleared.
void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a callback reads it. Binary mode keeps bytes such as 0x89 as they are.
    std::ofstream(path, std::ios::binary) << bytes;
}

// --- outgoing -----------------------------------------------------------------------------------

TEST(HostBridgeMessages, TextsOfEveryForm) {
    BridgeWorld world;
    hNetworkMessage& bridge = world.Bridge();
    world.Host().Clear();

    // Parts are joined by pipes. A number message has three of them and fills a left-out last one
    // with 0, so MSG_GOALIN with 3 gives "505|3|0"; a text message ends in 99. Pipes inside a text
    // are not escaped: "a|b" goes out as "118|a|b|99", which reads as four parts.
    const struct {
        // Kept as a callable so that the send happens inside the loop, after the recorded calls
        // are cleared.
        std::function<void()> send;
        const char* method;
        std::string text;
    } cases[] = {
        {[&] { bridge.JniMessage(MSG_GOALIN, 3); }, "GetCSMessage", "505|3|0"},
        {[&] { bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_CleanShot_10000_times, 1234); },
         "GetCSMessage", "305|7|1234"},
        {[&] { bridge.JniMessageStr(MSG_GETMYPATH, "/data/x"); }, "GetCSMessage", "118|/data/x|99"},
        {[&] { bridge.JniMessage(MSG_PURCHASE, -1, -2147483647 - 1); }, "GetCSMessage", "125|-1|-2147483648"},
        {[&] { bridge.JniMessage(-7, 0); }, "GetCSMessage", "-7|0|0"},
        {[&] { bridge.JniMessageStr(MSG_GETMYPATH, ""); }, "GetCSMessage", "118||99"},
        {[&] { bridge.JniMessageStr(MSG_GETMYPATH, "a|b"); }, "GetCSMessage", "118|a|b|99"},
        {[&] { bridge.GoldLeaderBoard(5000000000LL); }, "GetGoldLeaderboard", "5000000000"},
        {[&] { bridge.GoldLeaderBoard(-12); }, "GetGoldLeaderboard", "-12"},
    };
    for (const auto& c : cases) {
        world.Host().Clear();
        c.send();
        // Stops the test before the index below would read from an empty list, and also catches a
        // message sent twice.
        ASSERT_EQ(world.Host().Calls().size(), 1u) << c.text;
        EXPECT_EQ(world.Host().Calls()[0], (dk::HostCall{dk::HostCall::Target::Activity, c.method, c.text}));
    }
}

TEST(HostBridgeMessages, OperationsByNameTakeOneText) {
    BridgeWorld world;
    const struct {
        const char* operation;
        const char* argument;
        std::vector<std::string> sent; // message texts; empty: nothing sent, a log line instead
    } cases[] = {
        {"JniMessage", "505|3", {"505|3|0"}},
        {"JniMessage", "305|7|1234", {"305|7|1234"}},
        {"JniMessage", "-5|-6|-7", {"-5|-6|-7"}},
        {"JniMessage", "505", {}},
        {"JniMessage", "505|x", {}},
        {"JniMessage", "1|2|3|4", {}},
        {"JniMessageStr", "118|/data/x", {"118|/data/x|99"}},
        {"JniMessageStr", "118", {}},
        {"JniMessageStr", "abc|/data/x", {}},
    };
    // Both the calls and the log are cleared, since a rejected argument is recognised by what the
    // log holds after this one call.
    for (const auto& c : cases) {
        world.Host().Clear();
        world.Engine().log().Clear();
        std::string why;
        // The call succeeds even for a malformed argument: the operation was found and ran. Only
        // the missing message and the log line tell that it refused the text.
        ASSERT_TRUE(world.Engine().operations().CallOnType(world.Engine(), "hNetworkMessage", c.operation,
                                                           c.argument, &why))
            << why;
        EXPECT_EQ(world.Host().Messages(), c.sent) << c.operation << " " << c.argument;
        if (c.sent.empty()) {
            EXPECT_TRUE(world.Engine().log().Contains(c.operation)) << "a bad argument is logged";
        }
    }

    world.Host().Clear();
    world.Engine().operations().CallOnType(world.Engine(), "hNetworkMessage", "GoldLeaderBoard",
                                           "6000000000");
    // The exponent form is not accepted as a whole number, so of the two calls only the first
    // reaches the host.
    world.Engine().operations().CallOnType(world.Engine(), "hNetworkMessage", "GoldLeaderBoard", "6e9");
    ASSERT_EQ(world.Host().Calls().size(), 1u);
    EXPECT_EQ(world.Host().Calls()[0].text, "6000000000");
}

TEST(HostBridgeMessages, CreatedOnceTellsTheHostTheDataFolderAndSurvivesSceneLoads) {
    BridgeWorld world;
    // Nothing has been cleared, so the first message is the one sent while the world was being
    // built.
    EXPECT_EQ(world.Host().Messages().front(), "118|" + world.DataDir() + "|99");
    EXPECT_EQ(world.Bridge().gameObject().Name(), "hNetworkMessage");

    world.Engine().RegisterScene(3, [](dk::Engine& e) { e.CreateObject("Menu"); });
    // Scene 3 comes twice, so the object must survive both leaving a scene and coming back to it.
    for (int scene : {3, 5, 3}) {
        world.Engine().LoadScene(scene);
        world.Frame();
        EXPECT_EQ(hNetworkMessage::getInstance(), &world.Bridge()) << "after scene " << scene;
    }
    // The pointer check alone would miss a second bridge created beside the first; counting the
    // objects does not.
    EXPECT_EQ(world.Engine().FindObjectsOfType<hNetworkMessage>().size(), 1u);
    const std::vector<std::string> sent = world.Host().Messages();
    // A bridge created again by a scene load would announce the data folder a second time.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "118|" + world.DataDir() + "|99"), 1);
}

TEST(HostBridgeMessages, DeviceIdentifierAndPictureFolderCalls) {
    const struct {
        const char* answer;
        // The short form is the fifth dash-separated part, not the last: "a-b-c-d-e-f" gives "e".
        // With fewer than five parts it stays as it was.
        const char* shortUUID; // expected; "keep" for unchanged
    } cases[] = {
        {"9f3c2a71-5b8e-4d09-a6c4-1e2f3a4b5c6d", "1e2f3a4b5c6d"},
        {"a-b-c-d-e-f", "e"},
        {"a-b-c-d", "keep"},
        {"", "keep"},
    };
    for (const auto& c : cases) {
        BridgeWorld world;
        // A recognisable old value tells "left alone" apart from "overwritten with an empty text".
        world.Set("shortUUID", "old");
        // Building the world has already asked for an identifier once, so the answer set here
        // takes effect only through the explicit GetUUID call below.
        world.Host().answers["getDeviceUuid"] = c.answer;
        world.Bridge().GetUUID();
        // The full identifier is stored whatever its form, even empty; only the short one depends
        // on the number of parts.
        EXPECT_EQ(world.Data().uuid, c.answer);
        EXPECT_EQ(world.Data().shortUUID, std::string(c.shortUUID) == "keep" ? "old" : c.shortUUID)
            << c.answer;
    }

    BridgeWorld world;
    world.Host().Clear();
    // The argument plays no part: the host gets the data folder, and the call goes to the App
    // target, not to the Activity that receives the messages.
    world.Bridge().SendFilePath("ignored");
    ASSERT_EQ(world.Host().Calls().size(), 1u);
    EXPECT_EQ(world.Host().Calls()[0],
              (dk::HostCall{dk::HostCall::Target::App, "getMyIconSavePath", world.DataDir()}));
}

TEST(HostBridgeMessages, NewGameTakesItsIdentifierFromTheHostThroughTheBridge) {
    BridgeWorld world; // a fresh folder: a new game
    EXPECT_EQ(world.Data().uuid, "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(world.Data().shortUUID, "000000000001");
    // The request was made during construction, so the recorded calls must not be cleared before
    // this search.
    const auto& calls = world.Host().Calls();
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), dk::HostCall{dk::HostCall::Target::App, "getDeviceUuid", ""}),
        calls.end());
}

// --- host callbacks ---------------------------------------------------------------------------

struct CallbackCase {
    const char* method;
    std::string text;
    // A combination of Screen flags; which of them are set decides where some callbacks send their
    // pokes.
    unsigned screens = 0;                // stand-ins on screen
    Fields presets = {};                 // set before the callback
    // Compared for equality with the real difference, so an empty map demands that nothing changed
    // at all.
    Fields changes = {};                 // every field that must change, with its new text
    std::vector<std::string> pokes = {}; // what reaches the other screens, in order
    bool saves = false;                  // the save file is written
    // The names begin with a slash because they are appended to the data folder's path without a
    // separator.
    std::vector<std::pair<const char*, std::string>> files = {}; // written into the data folder first
};

// googletest finds this overload by argument type and uses it to name the failing case; without it
// the parameter would be printed as raw bytes.
void PrintTo(const CallbackCase& c, std::ostream* os) {
    *os << c.method << "(\"" << c.text << "\")";
}

class HostCallbacks : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(HostCallbacks, ChangeExactlyWhatTheyShould) {
    const CallbackCase& c = GetParam();
    BridgeWorld world;
    // The files must be in place before delivery, because the callbacks that load pictures read
    // them while they run.
    for (const auto& [leaf, bytes] : c.files)
        WriteFile(world.DataDir() + leaf, bytes);
    for (const auto& [field, text] : c.presets)
        world.Set(field, text);
    world.Show(c.screens);
    // A start message counts only while a search is open. Opening it before the snapshot keeps its
    // own effects out of the compared changes.
    if (c.screens & (hosttest::kWaitingPanel | hosttest::kMatching))
        world.Bridge().BeginMultiSearch(); // the waiting room is open: a versus search has begun
    // Setting up the world may already have written a save. With it gone, a file found afterwards
    // can only come from the delivery.
    std::filesystem::remove(world.SavePath());
    // Taken last, after presets, screens and search, so that the difference holds only what the
    // callback and its frame did.
    const Fields before = world.Snapshot();

    world.Deliver(c.method, c.text);

    EXPECT_EQ(hosttest::Changes(before, world.Snapshot()), c.changes);
    EXPECT_EQ(world.pokes, c.pokes);
    EXPECT_EQ(std::filesystem::exists(world.SavePath()), c.saves);
    // Without this check a misspelt method name would pass every case that expects no change.
    EXPECT_FALSE(world.Engine().log().Contains("host callback not delivered"));
}

using namespace hosttest;
// The fifth group, twelve times "e", is what must turn up as the short identifier.
const std::string kUuid = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";

// Country and language are taken separately: a language that is missing, no number or too large
// for an int keeps its old value while the country is still stored, so "us|abc|3" sets "us" and
// leaves 5. Only the second part counts as the language; the 3 behind it is not tried instead.
// Spaces around a number are accepted. An identifier without five parts is stored but, unlike a
// well-formed one, does not write the save. Empty texts are values too and clear the country or
// the player's name.
INSTANTIATE_TEST_SUITE_P(
    CountryLanguageAndIdentity, HostCallbacks,
    ::testing::Values(
        CallbackCase{"NativeNationAndLanguage", "kr|1|x", 0, {}, {{"sNation", "kr"}, {"iLanguageCode", "1"}}},
        CallbackCase{"NativeNationAndLanguage", "jp|2", 0, {}, {{"sNation", "jp"}, {"iLanguageCode", "2"}}},
        CallbackCase{"NativeNationAndLanguage", "us|abc|3", 0, {{"iLanguageCode", "5"}}, {{"sNation", "us"}}},
        CallbackCase{"NativeNationAndLanguage", "fr", 0, {}, {{"sNation", "fr"}}},
        CallbackCase{"NativeNationAndLanguage",
                     "|3",
                     0,
                     {{"sNation", "xx"}},
                     {{"sNation", ""}, {"iLanguageCode", "3"}}},
        CallbackCase{"NativeNationAndLanguage", "de|99999999999", 0, {}, {{"sNation", "de"}}},
        CallbackCase{"NativeNationAndLanguage", "", 0, {{"sNation", "xx"}}, {{"sNation", ""}}},
        CallbackCase{"GetNationFromIOS", "br", 0, {}, {{"sNation", "br"}}},
        CallbackCase{"GetLanguageFromIOS", " 7 ", 0, {}, {{"iLanguageCode", "7"}}},
        CallbackCase{"GetLanguageFromIOS", "seven", 0, {}, {}},
        CallbackCase{
            "RecvUUIDfromIOS", kUuid, 0, {}, {{"uuid", kUuid}, {"shortUUID", "eeeeeeeeeeee"}}, {}, true},
        CallbackCase{"RecvUUIDfromIOS", "no-dashes", 0, {}, {{"uuid", "no-dashes"}}, {}, false},
        CallbackCase{"PlayerName", "Zoë 🏀", 0, {}, {{"sMyName", "Zoë 🏀"}}},
        CallbackCase{"PlayerName", "", 0, {{"sMyName", "Kim"}}, {{"sMyName", ""}}}));

// A new game holds 100 diamonds, so a reward of 150 gives 250. The reward total adds up as well:
// 150 and then 40 make 190. Zero-based product numbers run to 5; product 0 adds 500 and product 5
// adds 35,000, while 6, -1 and "x" do nothing. The sum stops at the largest int: 2,147,483,000
// plus 35,000 becomes 2,147,483,647 instead of wrapping. A watched advertisement adds 80. Sign-in
// accepts just 1 and -1, and -1 clears the flag without poking the buttons.
INSTANTIATE_TEST_SUITE_P(
    SignInRewardsAndStore, HostCallbacks,
    ::testing::Values(
        // Credited and saved as it arrives, on the menu or not; the panel shows the amount.
        CallbackCase{"NativeRewardResult",
                     "150",
                     kRewardMenu,
                     {},
                     {{"iDiamond", "250"}, {"iUUIDRewardDiaNum", "150"}},
                     {"StageSelectManager.ShowRewardPanel"},
                     true},
        CallbackCase{"NativeRewardResult",
                     "150",
                     0,
                     {},
                     {{"iDiamond", "250"}, {"iUUIDRewardDiaNum", "150"}},
                     {},
                     true},
        CallbackCase{"NativeRewardResult",
                     "40",
                     kRewardMenu,
                     {{"iUUIDRewardDiaNum", "150"}},
                     {{"iDiamond", "140"}, {"iUUIDRewardDiaNum", "190"}},
                     {"StageSelectManager.ShowRewardPanel"},
                     true},
        CallbackCase{"NativeRewardResult", "-1", kRewardMenu, {}, {}},
        CallbackCase{"NativeRewardResult", "-7", kRewardMenu, {}, {}},
        CallbackCase{"NativeRewardResult", "lots", kRewardMenu, {}, {}},
        CallbackCase{"GoogleSignResult",
                     "1",
                     kStageButtons,
                     {},
                     {{"bIsGoogleSign", "True"}},
                     {"buttomImgChange.ButtonImageSet"}},
        CallbackCase{"GoogleSignResult", "1", 0, {}, {{"bIsGoogleSign", "True"}}},
        CallbackCase{"GoogleSignResult",
                     "-1",
                     kStageButtons,
                     {{"bIsGoogleSign", "True"}},
                     {{"bIsGoogleSign", "False"}}},
        CallbackCase{"GoogleSignResult", "2", kStageButtons, {}, {}},
        CallbackCase{"GoogleSignResult", "", kStageButtons, {}, {}},
        CallbackCase{"RecvInappList", "a|b|c", 0, {}, {{"sInappList", "a,b,c"}}},
        CallbackCase{"RecvInappList", "", 0, {}, {{"sInappList", ",,,,,"}}},
        CallbackCase{"RecvInappPurchase", "5", 0, {{"iDiamond", "10"}}, {{"iDiamond", "35010"}}, {}, true},
        CallbackCase{"RecvInappPurchase", "0", 0, {{"iDiamond", "10"}}, {{"iDiamond", "510"}}, {}, true},
        CallbackCase{"RecvInappPurchase", "6", 0, {}, {}}, CallbackCase{"RecvInappPurchase", "-1", 0, {}, {}},
        CallbackCase{"RecvInappPurchase", "x", 0, {}, {}},
        CallbackCase{"RecvInappPurchase",
                     "5",
                     0,
                     {{"iDiamond", "2147483000"}},
                     {{"iDiamond", "2147483647"}},
                     {},
                     true},
        CallbackCase{"RewardAdLoaded", "", 0, {}, {{"bIsRewardADLoad", "True"}}},
        CallbackCase{"RewardAdLoaded", "any text", 0, {}, {{"bIsRewardADLoad", "True"}}},
        CallbackCase{"RewardAdOnRewarded", "", 0, {{"iDiamond", "10"}}, {{"iDiamond", "90"}}, {}, true}));

// Pictures come from files in the data folder; if the file is absent, the name is still stored but
// no picture flag is set. OppNation goes by position: the first character decides the order flag
// (1 gives False, 0 gives True, another leaves it), the second is skipped whatever it is, and the
// rest is the country. Characters count, not bytes, so the two-byte "é" still leaves "gb". One
// character or none is ignored. Upgrade texts need four parts and are stored from the left until
// one fails: "1|x|3|40" sets just the ball level.
INSTANTIATE_TEST_SUITE_P(
    OpponentProfile, HostCallbacks,
    ::testing::Values(
        CallbackCase{"OppName",
                     "Rival",
                     0,
                     {},
                     {{"sOppName", "Rival"}, {"btOppIcon", Hex("PNG\x01picture")}, {"bOppIconLoad", "True"}},
                     {},
                     false,
                     {{"/oppIcon.png", "PNG\x01picture"}}},
        CallbackCase{"OppName", "Rival", 0, {}, {{"sOppName", "Rival"}}},
        // Read as a text: a byte-order mark is dropped, a byte that is no UTF-8 becomes U+FFFD.
        CallbackCase{"OppName",
                     "Rival",
                     0,
                     {},
                     {{"sOppName", "Rival"},
                      {"btOppIcon", Hex("A\xEF\xBF\xBD"
                                        "B")},
                      {"bOppIconLoad", "True"}},
                     {},
                     false,
                     {{"/oppIcon.png", "\xEF\xBB\xBF"
                                       "A\x89"
                                       "B"}}},
        CallbackCase{"OppNation",
                     "1|jp",
                     kWaitingPanel,
                     {{"bMultiIsFirst", "True"}},
                     {{"bMultiIsFirst", "False"}, {"sOppNation", "jp"}, {"bIsOppNationRecv", "True"}},
                     {"MultiWaitingPanel.activeChange(false)"}},
        CallbackCase{"OppNation",
                     "0|kr",
                     0,
                     {{"bMultiIsFirst", "False"}},
                     {{"bMultiIsFirst", "True"}, {"sOppNation", "kr"}, {"bIsOppNationRecv", "True"}}},
        CallbackCase{"OppNation", "x|ca", 0, {}, {{"sOppNation", "ca"}, {"bIsOppNationRecv", "True"}}},
        CallbackCase{"OppNation",
                     "0|",
                     0,
                     {{"sOppNation", "us"}, {"bMultiIsFirst", "False"}},
                     {{"bMultiIsFirst", "True"}, {"sOppNation", ""}, {"bIsOppNationRecv", "True"}}},
        CallbackCase{"OppNation", "1", kWaitingPanel, {}, {}},
        CallbackCase{"OppNation", "", kWaitingPanel, {}, {}},
        CallbackCase{"OppNation",
                     "1\xC3\xA9gb",
                     0,
                     {{"bMultiIsFirst", "True"}},
                     {{"bMultiIsFirst", "False"}, {"sOppNation", "gb"}, {"bIsOppNationRecv", "True"}}},
        CallbackCase{"OppIcon", "abc", 0, {}, {{"btOppIcon", "616263"}}},
        CallbackCase{"MyIcon",
                     "ignored",
                     0,
                     {},
                     {{"btMyIcon", Hex("mine")}, {"bMyIconLoad", "True"}},
                     {},
                     false,
                     {{"/myIconTxt.png", "mine"}}},
        CallbackCase{"MyIcon", "ignored", 0, {}, {}},
        CallbackCase{
            "NativeOppUpgrade",
            "1|2|3|40",
            0,
            {},
            {{"iOppBallUp", "1"}, {"iOppRimUp", "2"}, {"iOppBonusUp", "3"}, {"iOppMultiWinRate", "40"}}},
        CallbackCase{
            "NativeOppUpgrade",
            "3|3|5|100|junk",
            0,
            {},
            {{"iOppBallUp", "3"}, {"iOppRimUp", "3"}, {"iOppBonusUp", "5"}, {"iOppMultiWinRate", "100"}}},
        CallbackCase{"NativeOppUpgrade", "1|2|3", 0, {}, {}},
        CallbackCase{"NativeOppUpgrade", "1|x|3|40", 0, {}, {{"iOppBallUp", "1"}}},
        CallbackCase{"NativeOppUpgrade", "|||", 0, {}, {}}));

// The stake depends on the stage: 5,000 in stage 3, 500 in stage 1, nothing in stage 0. It is
// taken without a check of the balance, so 4,000,000 coins in stage 6 become -1,000,000. "no"
// means a computer opponent, "yes" a remote one. When the opponent leaves, an open result panel
// gets the poke instead of the score view, and nothing happens if the computer was already
// playing. A rematch answer loads the scene and takes the stake only if this side had asked too;
// otherwise it just marks the button and leaves the coins alone.
INSTANTIATE_TEST_SUITE_P(
    MatchStartExitAndRematch, HostCallbacks,
    ::testing::Values(
        CallbackCase{"NativeMultiMsg",
                     "502|no",
                     kMatching,
                     {{"iStageKind", "3"}, {"iCoin", "10000"}},
                     {{"bIsAI", "True"}, {"iCoin", "5000"}},
                     {"matchingOpp.StartMultiPlay"},
                     true},
        CallbackCase{"NativeMultiMsg",
                     "502|yes",
                     kMatching,
                     {{"iStageKind", "3"}, {"iCoin", "10000"}, {"bIsAI", "True"}},
                     {{"bIsAI", "False"}, {"iCoin", "5000"}},
                     {"matchingOpp.StartMultiPlay"},
                     true},
        CallbackCase{"NativeMultiMsg",
                     "502|no",
                     kWaitingPanel,
                     {{"iStageKind", "6"}, {"iCoin", "4000000"}},
                     {{"bIsAI", "True"}, {"iCoin", "-1000000"}},
                     {},
                     true},
        CallbackCase{"NativeMultiMsg",
                     "502|no",
                     kMatching,
                     {{"iStageKind", "0"}, {"iCoin", "10000"}},
                     {{"bIsAI", "True"}},
                     {"matchingOpp.StartMultiPlay"},
                     true},
        CallbackCase{"NativeMultiMsg", "502", kMatching, {{"iStageKind", "3"}, {"iCoin", "10000"}}, {}},
        CallbackCase{"NativeMultiMsg", "|no", kMatching, {{"iStageKind", "3"}, {"iCoin", "10000"}}, {}},
        CallbackCase{"NativeMultiMsg", "5o2|no", kMatching, {{"iStageKind", "3"}, {"iCoin", "10000"}}, {}},
        CallbackCase{
            "NativeMultiMsg", "501|", kWaitingPanel, {}, {}, {"MultiWaitingPanel.activeChange(true)"}},
        CallbackCase{"NativeMultiMsg", "501|", 0, {}, {}},
        CallbackCase{"NativeMultiMsg", "503|x", kWaitingPanel | kMatching, {}, {}},
        CallbackCase{
            "NativeOppExit", "", kMatchController | kEnemyScore | kResultPanel, {{"bIsAI", "True"}}, {}},
        CallbackCase{"NativeOppExit",
                     "",
                     kMatchController | kEnemyScore,
                     {},
                     {{"bIsAI", "True"}},
                     {"MultiManager.SetOppExit", "EnemyScoreView_m.StartAI"}},
        CallbackCase{"NativeOppExit",
                     "",
                     kMatchController | kEnemyScore | kResultPanel,
                     {},
                     {{"bIsAI", "True"}},
                     {"MultiManager.SetOppExit", "ResultPanel_m.SetRetryFindBt"}},
        CallbackCase{"NativeOppExit", "", 0, {}, {{"bIsAI", "True"}}},
        CallbackCase{
            "RecvMultiRematch",
            "",
            kMatchController | kResultPanel | kRematchButton,
            {{"bSendReMatch", "True"}, {"iStageKind", "1"}, {"iCoin", "3000"}, {"(timeScale)", "0"}},
            {{"bRecvReMatch", "True"}, {"iCoin", "2500"}, {"(timeScale)", "1.000000"}, {"(sceneLoads)", "1"}},
            {"MultiManager.GetBettingMoney"}},
        CallbackCase{"RecvMultiRematch",
                     "",
                     kMatchController | kResultPanel | kRematchButton,
                     {{"(timeScale)", "0"}, {"iCoin", "3000"}},
                     {{"bRecvReMatch", "True"}, {"(timeScale)", "1.000000"}},
                     {"ReTryBt_m.SetRecvRematch"}},
        // Without the versus result on screen (the menu, or a match in play) an answer counts for nothing.
        CallbackCase{"RecvMultiRematch", "", 0, {{"bSendReMatch", "True"}, {"iCoin", "3000"}}, {}},
        CallbackCase{"RecvMultiRematch", "", kMatchController | kRematchButton, {{"(timeScale)", "0"}}, {}}));

// The stake of a search is taken once: a repeated start message, or one for a search the player has
// cancelled, takes nothing and starts nothing; a new search may take it again.
TEST(HostMatchStart, TakesTheStakeOncePerSearch) {
    // The two reasons differ in what the player did: one search was used up by an earlier start,
    // the other was cancelled or never begun.
    const std::string started = "this search has already started", notOpen = "no search is open";
    const struct {
        const char* name;
        std::vector<std::string> steps; // "search" opens one, "cancel" sends 503, else a 502 text
        // One stake leaves 15,000 and two leave 10,000, so the balance alone shows how many starts
        // were paid for.
        int64_t coinsLeft;              // of 20,000 in stage 3 (stake 5,000)
        int starts;                     // pokes of matchingOpp.StartMultiPlay
        bool computer;                  // bIsAI afterwards
        // The log is kept for the whole row. In "new search after a cancel" the refusal of the
        // second step is therefore still found, although the last start succeeds.
        std::string logged;             // why a start was ignored; empty: none was
    } cases[] = {
        {"one start", {"search", "502|yes"}, 15000, 1, false, ""},
        {"repeated start", {"search", "502|yes", "502|yes"}, 15000, 1, false, started},
        {"late computer start after a remote one", {"search", "502|yes", "502|no"}, 15000, 1, false, started},
        {"start after a cancel", {"search", "cancel", "502|yes"}, 20000, 0, false, notOpen},
        {"start before any search", {"502|no"}, 20000, 0, false, notOpen},
        {"new search after a cancel",
         {"search", "cancel", "502|yes", "search", "502|no"},
         15000,
         1,
         true,
         notOpen},
        {"new search after a match", {"search", "502|yes", "search", "502|yes"}, 10000, 2, false, ""},
    };
    for (const auto& c : cases) {
        // A new world for each row, so that an open search, the coins and the log of one row
        // cannot influence the next.
        BridgeWorld world;
        world.Show(kMatching);
        world.Set("iStageKind", "3");
        world.Set("iCoin", "20000");
        // Fixes the starting value, so rows whose starts are all ignored can expect it unchanged.
        world.Set("bIsAI", "False");
        for (const std::string& step : c.steps) {
            // Search and cancel come from the player's side and are called directly on the bridge;
            // a start comes from the host and so goes through the mailbox and a frame.
            if (step == "search")
                world.Bridge().BeginMultiSearch();
            else if (step == "cancel")
                world.Bridge().JniMessage(MSG_MULTICANCEL, 0, 0);
            else
                world.Deliver("NativeMultiMsg", step);
        }
        EXPECT_EQ(world.Data().iCoin, c.coinsLeft) << c.name;
        EXPECT_EQ(std::count(world.pokes.begin(), world.pokes.end(), "matchingOpp.StartMultiPlay"), c.starts)
            << c.name;
        EXPECT_EQ(world.Data().bIsAI, c.computer) << c.name;
        if (c.logged.empty()) {
            // Only the common beginning is searched for, so a refusal for either reason fails a
            // row that expects none.
            EXPECT_FALSE(world.Engine().log().Contains("NativeMultiMsg: match start ignored")) << c.name;
        } else {
            EXPECT_TRUE(world.Engine().log().Contains("NativeMultiMsg: match start ignored, " + c.logged))
                << c.name;
        }
    }
}

TEST(HostMatchStart, AStartAfterACancelIsNotSaved) {
    BridgeWorld world;
    world.Set("iStageKind", "1");
    // The stake in stage 1 is 500, so a start wrongly accepted would leave 200 coins and show up
    // in the comparison.
    world.Set("iCoin", "700");
    world.Bridge().BeginMultiSearch();
    world.Bridge().JniMessage(MSG_MULTICANCEL, 0, 0);
    // Removed after the cancel, so a save written by the earlier steps cannot be mistaken for one
    // written by the late start.
    std::filesystem::remove(world.SavePath());
    const Fields before = world.Snapshot();
    world.Deliver("NativeMultiMsg", "502|yes");
    EXPECT_EQ(hosttest::Changes(before, world.Snapshot()), Fields{});
    EXPECT_FALSE(std::filesystem::exists(world.SavePath()));
    EXPECT_TRUE(world.Engine().log().Contains("no search is open"));
}

TEST(HostCallbacksDelivery, ArriveThroughTheMailboxAtTheNextFrame) {
    BridgeWorld world;
    // Posted without the world's Deliver helper, which would run the frame at once and hide the
    // moment in between.
    dk::DeliverHostCallback(world.Engine(), "hNetworkMessage", "PlayerName", "Kim");
    EXPECT_EQ(world.Data().sMyName, "") << "nothing runs before the frame drains the mailbox";
    world.Frame();
    EXPECT_EQ(world.Data().sMyName, "Kim");

    // An unknown method and an unknown object are both reported in the log when the frame runs;
    // neither disturbs the name stored earlier.
    dk::DeliverHostCallback(world.Engine(), "hNetworkMessage", "NoSuchCallback", "x");
    dk::DeliverHostCallback(world.Engine(), "nobody", "PlayerName", "Lee");
    world.Frame();
    EXPECT_EQ(world.Data().sMyName, "Kim");
    EXPECT_TRUE(world.Engine().log().Contains("host callback not delivered: hNetworkMessage.NoSuchCallback"));
    EXPECT_TRUE(world.Engine().log().Contains("host callback not delivered: nobody.PlayerName"));
}

TEST(HostCallbacksDelivery, InappListIsLogged) {
    BridgeWorld world;
    world.Deliver("RecvInappList", "2,000|5,000");
    // The log keeps the text as it arrived. The stored list could not show this, because its value
    // text joins the entries with commas and these entries contain commas themselves.
    EXPECT_TRUE(world.Engine().log().Contains("mylog_InappList : 2,000|5,000"));
}

// --- the computer opponent ---------------------------------------------------------------------

TEST(HostMatchingFail, WithoutTheWaitingPanelStopsBeforeTheReveal) {
    BridgeWorld world;
    world.Set("iStageKind", "5");
    // A drawn level is at most 3, or 5 for the bonus, so a 9 that survives proves that no level
    // was drawn.
    for (const char* field : {"iOppBallUp", "iOppRimUp", "iOppBonusUp"})
        world.Set(field, "9");
    world.Deliver("NativeMatchingFail", "");
    EXPECT_TRUE(world.Data().bIsAI);
    EXPECT_FALSE(world.Data().bIsOppNationRecv);
    EXPECT_EQ(world.Data().iOppBallUp, 9);
    EXPECT_EQ(world.Data().iOppBonusUp, 9);
    // The name is drawn before the point where the missing panel ends the work, so it is filled in
    // although the country was never marked as received.
    EXPECT_FALSE(world.Data().sOppName.empty());
}

TEST(HostMatchingFail, ProfilesOverManyDrawsFollowTheTables) {
    // The fixed seed makes the draws the same on each run, so the tolerances below cannot fail by
    // chance now and then.
    BridgeWorld world(20240515);
    // Without this panel the profile stops before the levels are drawn.
    world.Show(hosttest::kWaitingPanel);
    const std::set<std::string> countries = {"us", "gb", "au", "ca", "none"};
    // The set folds repeated names into one, so its size is the number of different names and not
    // the length of the list.
    const std::set<std::string> names(kAINames.begin(), kAINames.end());
    // Share of each pattern of non-zero levels (ball, rim, bonus) from stage 3 on.
    const std::map<std::string, double> patternShare = {{"100", 0.10}, {"010", 0.10}, {"001", 0.10},
                                                        {"110", 0.15}, {"101", 0.15}, {"011", 0.15},
                                                        {"111", 0.25}};
    // With 4,000 draws a share of 0.25 has a standard deviation of about 0.007, so the tolerance
    // of 0.03 used below is more than four times that.
    constexpr int kDraws = 4000;
    std::map<int, int> winRates;
    std::map<std::string, int> seenCountries, seenNames;

    for (int stage = 1; stage <= 6; ++stage) {
        std::map<std::string, int> patterns;
        std::set<int> ballLevels, rimLevels, bonusLevels;
        for (int i = 0; i < kDraws; ++i) {
            hDataManager& d = world.Data();
            d.iStageKind = stage;
            // The previous draw left both flags true. Unless they are reset, the assertions below
            // would pass even if this draw set nothing.
            d.bIsAI = false;
            d.bIsOppNationRecv = false;
            world.pokes.clear();
            // Called directly, as 24,000 draws need neither the mailbox nor a frame each.
            world.Bridge().NativeMatchingFail("");

            ASSERT_TRUE(d.bIsAI);
            ASSERT_TRUE(d.bIsOppNationRecv);
            ASSERT_EQ(world.pokes, std::vector<std::string>{"MultiWaitingPanel.activeChange(false)"});
            ASSERT_GE(d.iOppMultiWinRate, 30);
            ASSERT_LE(d.iOppMultiWinRate, 45);
            ASSERT_TRUE(countries.count(d.sOppNation)) << d.sOppNation;
            ASSERT_TRUE(names.count(d.sOppName)) << d.sOppName;
            ++winRates[d.iOppMultiWinRate];
            ++seenCountries[d.sOppNation];
            ++seenNames[d.sOppName];

            // The first two stages give no upgrades, so the tallies of patterns and levels are
            // skipped for them; win rate, country and name were counted above.
            if (stage < 3) {
                ASSERT_EQ(d.iOppBallUp + d.iOppRimUp + d.iOppBonusUp, 0) << "stage " << stage;
                continue;
            }
            ASSERT_TRUE(d.iOppBallUp >= 0 && d.iOppBallUp <= 3);
            ASSERT_TRUE(d.iOppRimUp >= 0 && d.iOppRimUp <= 3);
            ASSERT_TRUE(d.iOppBonusUp >= 0 && d.iOppBonusUp <= 5);
            // One digit for each of ball, rim and bonus, telling only whether the level is above
            // zero: levels 2, 0 and 4 give "101".
            const std::string pattern = std::string(d.iOppBallUp ? "1" : "0") + (d.iOppRimUp ? "1" : "0") +
                                        (d.iOppBonusUp ? "1" : "0");
            // The seven shares in the table add up to 1, which leaves no room for this pattern.
            ASSERT_NE(pattern, "000") << "stage " << stage << " never gives three zero levels";
            ++patterns[pattern];
            // Zeros are left out here and below, so the sets can be compared with the plain ranges
            // that start at 1.
            if (d.iOppBallUp)
                ballLevels.insert(d.iOppBallUp);
            if (d.iOppRimUp)
                rimLevels.insert(d.iOppRimUp);
            if (d.iOppBonusUp)
                bonusLevels.insert(d.iOppBonusUp);
        }
        if (stage < 3)
            continue;
        // A pattern that never came up is read as a count of 0 and fails against its share, so it
        // is not overlooked.
        for (const auto& [pattern, share] : patternShare)
            EXPECT_NEAR(patterns[pattern] / double(kDraws), share, 0.03)
                << "stage " << stage << " pattern " << pattern;
        EXPECT_EQ(ballLevels, (std::set<int>{1, 2, 3}));
        EXPECT_EQ(rimLevels, (std::set<int>{1, 2, 3}));
        EXPECT_EQ(bonusLevels, (std::set<int>{1, 2, 3, 4, 5}));
    }
    // Both ends count: 45 - 30 + 1 = 16 different rates, each drawn at least once.
    EXPECT_EQ(winRates.size(), 16u) << "every win rate from 30 to 45 comes up";
    EXPECT_EQ(seenCountries.size(), 5u);
    // Together with the membership check in the loop, equal sizes mean that each name in the list
    // was drawn.
    EXPECT_EQ(seenNames.size(), names.size());
    // "Aiden" and "Caden" stand twice in the list: about twice as often as a name that stands once.
    const double once = 6.0 * kDraws / 60;
    // once is 24,000 / 60 = 400 draws, so a name listed twice is expected about 800 times, give or
    // take 140.
    EXPECT_NEAR(seenNames["Aiden"] / once, 2.0, 0.35);
    EXPECT_NEAR(seenNames["Caden"] / once, 2.0, 0.35);
    EXPECT_NEAR(seenNames["Sophia"] / once, 1.0, 0.3);
}

TEST(HostMatchingFail, SameSeedSameOpponent) {
    // Each call builds a world from the seed and takes the same steps in it, since an extra draw
    // on the way would shift the ones after it.
    auto profile = [](uint32_t seed) {
        BridgeWorld world(seed);
        world.Show(hosttest::kWaitingPanel);
        // A stage from 3 on is needed for the levels to vary; in stages 1 and 2 they would be
        // equal for any seed.
        world.Set("iStageKind", "4");
        world.Deliver("NativeMatchingFail", "");
        const hDataManager& d = world.Data();
        return std::to_string(d.iOppMultiWinRate) + d.sOppNation + d.sOppName + std::to_string(d.iOppBallUp) +
               std::to_string(d.iOppRimUp) + std::to_string(d.iOppBonusUp);
    };
    EXPECT_EQ(profile(7), profile(7));
}

} // namespace
