#include "versus/hNetworkMessage.h"

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/TextCodec.h"
#include "services/BarFields.h"
#include "state/AddSaturating.h"
#include "state/DurableFile.h"
#include "state/ValueText.h"
#include "state/hDataManager.h"
#include "versus/AIName.h"
#include "versus/BridgeTargets.h"
#include "versus/InappDiamondPacks.h"
#include "versus/MultiStake.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kScene_Multi = 5; // build index of the versus scene
constexpr int32_t kRewardAdDiamonds = 80;

constexpr const char* kOppIconFile = "/oppIcon.png";
constexpr const char* kMyIconFile = "/myIconTxt.png";

// Countries of a computer opponent, drawn from [1, 6).
constexpr std::array<const char*, 5> kAICountries = {"us", "gb", "au", "ca", "none"};

// Upgrade levels of a computer opponent from stage 3 on: a draw r from [1, 101) picks the first row
// with r <= upTo; the marked levels are then drawn, ball and rim from [1, 4), bonus from [1, 6).
struct OppUpgradeRow {
    int upTo;
    bool ball, rim, bonus;
};
constexpr std::array<OppUpgradeRow, 7> kOppUpgradeRows = {{
    {10, true, false, false},
    {20, false, true, false},
    {30, false, false, true},
    {45, true, true, false},
    {60, true, false, true},
    {75, false, true, true},
    {100, true, true, true},
}};
constexpr int kFirstStageWithOppUpgrades = 3;

// Adds without leaving the 32-bit range: a host that reports ever more purchases saturates the
// balance instead of wrapping it negative.
void AddClamped(int32_t& value, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(value) + amount;
    value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A file read as a text (a UTF-8 byte-order mark dropped, ill-formed bytes replaced) and encoded
// again as UTF-8 bytes. False when the file is missing or unreadable.
bool ReadTextFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string raw;
    if (ReadWholeFile(path, raw) != FileReadResult::Ok)
        return false;
    std::string_view text = raw;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string utf8 = dk::SanitizeUtf8(text);
    bytes.assign(utf8.begin(), utf8.end());
    return true;
}

// Runs the named operation on the first active behaviour of its type; false when there is none.
bool Poke(dk::Engine& engine, const bridge_target::Target& target, const std::string& arg = "") {
    return engine.operations().CallOnType(engine, target.type, target.operation, arg);
}

} // namespace

hNetworkMessage::hNetworkMessage() {
    for (size_t i = 0; i < AIName.size(); ++i)
        AIName[i] = kAINames[i];
}

hNetworkMessage* hNetworkMessage::getInstance() {
    return dk::Engine::Current()->Singleton<hNetworkMessage>("hNetworkMessage", true);
}

void hNetworkMessage::Created() {
    engine().RegisterSingleton(this);
    engine().DontDestroyOnLoad(&gameObject());
    // The host writes the player pictures into this folder.
    JniMessageStr(MSG_GETMYPATH, engine().paths().persistentDataPath);
}

hDataManager& hNetworkMessage::Data() const {
    return *hDataManager::getInstance();
}

dk::Host& hNetworkMessage::HostSide() const {
    return dk::HostOf(engine());
}

std::string hNetworkMessage::DataFolderFile(const char* leaf) const {
    return engine().paths().persistentDataPath + leaf;
}

// --- outgoing ---------------------------------------------------------------------------------

std::string hNetworkMessage::MessageText(int msgKind, int num1, int num2) {
    return std::to_string(msgKind) + "|" + std::to_string(num1) + "|" + std::to_string(num2);
}

std::string hNetworkMessage::MessageTextStr(int msgKind, const std::string& str1) {
    return std::to_string(msgKind) + "|" + str1 + "|99";
}

void hNetworkMessage::JniMessage(int msgKind, int num1) {
    JniMessage(msgKind, num1, 0);
}

void hNetworkMessage::JniMessage(int msgKind, int num1, int num2) {
    if (msgKind == MSG_MULTICANCEL)
        CancelMultiSearch();
    HostSide().CallActivity(dk::host_method::kGetCSMessage, MessageText(msgKind, num1, num2));
}

void hNetworkMessage::JniMessageStr(int msgKind, const std::string& str1) {
    HostSide().CallActivity(dk::host_method::kGetCSMessage, MessageTextStr(msgKind, str1));
}

void hNetworkMessage::GoldLeaderBoard(int64_t gold) {
    HostSide().CallActivity(dk::host_method::kGetGoldLeaderboard, std::to_string(gold));
}

void hNetworkMessage::GetUUID() {
    hDataManager& data = Data();
    data.uuid = HostSide().CallApp(dk::host_method::kGetDeviceUuid);
    FifthDashGroup(data.uuid, data.shortUUID);
}

void hNetworkMessage::SendFilePath(const std::string& temp) {
    (void)temp;
    HostSide().CallAppWithText(dk::host_method::kGetMyIconSavePath, engine().paths().persistentDataPath);
}

void hNetworkMessage::CreateObject() {}
void hNetworkMessage::SavedGameSave_IOS(const std::string& data) {
    (void)data;
}
void hNetworkMessage::RewardCheck() {}

void hNetworkMessage::BeginMultiSearch() {
    m_multiSearch = MultiSearch::Open;
}

void hNetworkMessage::CancelMultiSearch() {
    // The host is told: a start for this search is stale, and so is an opponent it found for it,
    // whether already reported (not yet revealed) or still on its way.
    m_multiSearch = MultiSearch::Cancelled;
    hDataManager& state = Data();
    state.bIsOppNationRecv = false;
    state.bOppIconLoad = false;
    state.sOppName.clear();
    state.sOppNation.clear();
}

bool hNetworkMessage::OpponentReportIsStale(const char* callback) {
    if (m_multiSearch != MultiSearch::Cancelled)
        return false;
    engine().log().Write(std::string(callback) + ": ignored, the search it answers was cancelled");
    return true;
}

void hNetworkMessage::JniMessageArgs(const std::string& args) {
    const std::vector<std::string> fields = SplitAtBars(args);
    int32_t numbers[3] = {0, 0, 0};
    bool parsed = fields.size() == 2 || fields.size() == 3;
    for (size_t i = 0; parsed && i < fields.size(); ++i)
        parsed = ParseInt32(fields[i], numbers[i]);
    if (!parsed) {
        engine().log().Write("JniMessage: '" + args + "' is not KIND|NUM1[|NUM2]");
        return;
    }
    JniMessage(numbers[0], numbers[1], numbers[2]);
}

void hNetworkMessage::JniMessageStrArgs(const std::string& args) {
    const size_t bar = args.find('|');
    int32_t kind = 0;
    if (bar == std::string::npos || !ParseInt32(std::string_view(args).substr(0, bar), kind)) {
        engine().log().Write("JniMessageStr: '" + args + "' is not KIND|TEXT");
        return;
    }
    JniMessageStr(kind, args.substr(bar + 1));
}

void hNetworkMessage::GoldLeaderBoardArgs(const std::string& args) {
    int64_t gold = 0;
    if (!ParseInt64(args, gold)) {
        engine().log().Write("GoldLeaderBoard: '" + args + "' is not a number");
        return;
    }
    GoldLeaderBoard(gold);
}

// --- host callbacks ---------------------------------------------------------------------------

void hNetworkMessage::NativeNationAndLanguage(const std::string& data) {
    hDataManager& state = Data();
    const size_t bar = data.find('|');
    state.sNation = data.substr(0, bar);
    if (bar == std::string::npos)
        return;
    const size_t end = data.find('|', bar + 1);
    int32_t language = 0;
    const std::string_view field = std::string_view(data).substr(
        bar + 1, end == std::string::npos ? std::string_view::npos : end - bar - 1);
    if (ParseInt32(field, language))
        state.iLanguageCode = language;
}

void hNetworkMessage::GetNationFromIOS(const std::string& data) {
    Data().sNation = data;
}

void hNetworkMessage::GetLanguageFromIOS(const std::string& data) {
    int32_t language = 0;
    if (ParseInt32(data, language))
        Data().iLanguageCode = language;
}

void hNetworkMessage::RecvUUIDfromIOS(const std::string& data) {
    hDataManager& state = Data();
    state.uuid = data;
    if (FifthDashGroup(state.uuid, state.shortUUID))
        state.SaveData();
}

void hNetworkMessage::NativeRewardResult(const std::string& data) {
    int32_t diamonds = 0;
    if (!ParseInt32(data, diamonds) || diamonds == -1)
        return;
    if (diamonds < 0) {
        engine().log().Write("NativeRewardResult: negative diamonds ignored: " + data);
        return;
    }
    // Credited and saved at once, so that no way of closing the reward panel (or of leaving the menu
    // before it shows) loses them; the panel shows the sum of the answers since it was last collected.
    hDataManager& state = Data();
    AddSaturating(state.iDiamond, diamonds);
    AddSaturating(state.iUUIDRewardDiaNum, diamonds);
    state.SaveData();
    Poke(engine(), bridge_target::kShowRewardPanel); // only while the main menu runs
}

void hNetworkMessage::GoogleSignResult(const std::string& data) {
    int32_t result = 0;
    if (!ParseInt32(data, result))
        return;
    if (result == 1) {
        Data().bIsGoogleSign = true;
        Poke(engine(), bridge_target::kButtonImageSet);
    } else if (result == -1) {
        Data().bIsGoogleSign = false;
    }
}

void hNetworkMessage::PlayerName(const std::string& data) {
    Data().sMyName = data;
}

void hNetworkMessage::OppName(const std::string& data) {
    if (OpponentReportIsStale("OppName"))
        return;
    hDataManager& state = Data();
    state.sOppName = data;
    if (ReadTextFileBytes(DataFolderFile(kOppIconFile), state.btOppIcon))
        state.bOppIconLoad = true;
}

void hNetworkMessage::OppNation(const std::string& data) {
    if (OpponentReportIsStale("OppNation"))
        return;
    // Characters, not bytes: the flag and the skipped character may be any character.
    const std::u16string text = dk::Utf8ToUtf16(data);
    if (text.size() < 2) {
        engine().log().Write("OppNation: '" + data + "' holds no country");
        return;
    }
    hDataManager& state = Data();
    if (text[0] == u'0')
        state.bMultiIsFirst = true;
    else if (text[0] == u'1')
        state.bMultiIsFirst = false;
    state.sOppNation = dk::Utf16ToUtf8(std::u16string_view(text).substr(2));
    state.bIsOppNationRecv = true; // the waiting room reveals the opponent
    Poke(engine(), bridge_target::kActiveChange, "false");
}

void hNetworkMessage::OppIcon(const std::string& data) {
    if (OpponentReportIsStale("OppIcon"))
        return;
    const std::string utf8 = dk::SanitizeUtf8(data);
    Data().btOppIcon.assign(utf8.begin(), utf8.end());
}

void hNetworkMessage::MyIcon(const std::string& data) {
    (void)data;
    hDataManager& state = Data();
    if (ReadTextFileBytes(DataFolderFile(kMyIconFile), state.btMyIcon))
        state.bMyIconLoad = true;
}

void hNetworkMessage::NativeMultiMsg(const std::string& data) {
    const size_t bar = data.find('|');
    int32_t code = 0;
    if (bar == std::string::npos || !ParseInt32(std::string_view(data).substr(0, bar), code))
        return;
    const std::string text = data.substr(bar + 1);
    if (code == MSG_MULTISTART) {
        if (m_multiSearch != MultiSearch::Open) {
            engine().log().Write(std::string("NativeMultiMsg: match start ignored, ") +
                                 (m_multiSearch == MultiSearch::Started ? "this search has already started"
                                                                        : "no search is open"));
            return;
        }
        m_multiSearch = MultiSearch::Started;
        hDataManager& state = Data();
        state.bIsAI = text == "no"; // the computer-opponent path sends "no"; the host anything else
        TakeMultiStake(state);
        state.SaveData();
        Poke(engine(), bridge_target::kStartMultiPlay);
    } else if (code == MSG_MATCHING) {
        Poke(engine(), bridge_target::kActiveChange, "true");
    }
}

void hNetworkMessage::NativeOppUpgrade(const std::string& data) {
    if (OpponentReportIsStale("NativeOppUpgrade"))
        return;
    const std::vector<std::string> fields = SplitAtBars(data);
    if (fields.size() < 4)
        return;
    hDataManager& state = Data();
    int32_t* const targets[4] = {&state.iOppBallUp, &state.iOppRimUp, &state.iOppBonusUp,
                                 &state.iOppMultiWinRate};
    for (size_t i = 0; i < 4; ++i) {
        int32_t value = 0;
        if (!ParseInt32(fields[i], value))
            return;
        *targets[i] = value;
    }
}

void hNetworkMessage::NativeOppExit(const std::string& data) {
    (void)data;
    hDataManager& state = Data();
    if (state.bIsAI)
        return;
    state.bIsAI = true;
    Poke(engine(), bridge_target::kSetOppExit);
    if (Poke(engine(), bridge_target::kSetRetryFindBt))
        return;
    Poke(engine(), bridge_target::kStartAI);
}

void hNetworkMessage::NativeMatchingFail(const std::string& data) {
    (void)data;
    hDataManager& state = Data();
    dk::Random& random = engine().random();
    state.bIsAI = true;
    state.iOppMultiWinRate = random.Range(30, 46);
    state.sOppNation = kAICountries[static_cast<size_t>(random.Range(1, 6) - 1)];
    state.sOppName = AIName[static_cast<size_t>(random.Range(0, 60))];
    if (!Poke(engine(), bridge_target::kActiveChange, "false"))
        return; // no waiting panel on screen: no reveal
    state.bIsOppNationRecv = true;

    state.iOppBallUp = state.iOppRimUp = state.iOppBonusUp = 0;
    if (state.iStageKind < kFirstStageWithOppUpgrades)
        return;
    const int r = random.Range(1, 101);
    for (const OppUpgradeRow& row : kOppUpgradeRows) {
        if (r > row.upTo)
            continue;
        if (row.ball)
            state.iOppBallUp = random.Range(1, 4);
        if (row.rim)
            state.iOppRimUp = random.Range(1, 4);
        if (row.bonus)
            state.iOppBonusUp = random.Range(1, 6);
        return;
    }
}

void hNetworkMessage::RecvMultiRematch(const std::string& str) {
    (void)str;
    // A rematch belongs to the result panel of the match just played. An answer arriving after the
    // player has left it (the menu, a new search) or during the next match (a repeated message) must
    // neither start a match nor stand as the opponent's next request.
    if (!engine().operations().FindActive(engine(), bridge_target::kSetRetryFindBt.type)) {
        // The opponent's clock can end first: its request then arrives while this match's time-out
        // still blinks here. It belongs to this match's result, so it waits for that to show.
        if (engine().operations().FindActive(engine(), "TimeOutImg_m")) {
            engine().log().Write("RecvMultiRematch: kept until this match's result shows");
            StartSequence("RematchAfterTimeOut", RematchWhenResultShows());
            return;
        }
        engine().log().Write("RecvMultiRematch: ignored, no versus result on screen");
        return;
    }
    hDataManager& state = Data();
    if (state.bSendReMatch) {
        // Both sides have asked: the rematch starts at once, and only once. A repeated answer while
        // the versus scene is on its way would pay out the finished match and take the stake again.
        if (engine().SceneLoadPending()) {
            engine().log().Write("RecvMultiRematch: ignored, the rematch has already started");
            return;
        }
        Poke(engine(), bridge_target::kGetBettingMoney);
        TakeMultiStake(state);
        engine().time().timeScale = 1.0f;
        state.bRecvReMatch = true;
        engine().LoadScene(kScene_Multi);
    } else {
        engine().time().timeScale = 1.0f;
        state.bRecvReMatch = true;
        Poke(engine(), bridge_target::kSetRecvRematch);
    }
}

dk::Sequence hNetworkMessage::RematchWhenResultShows() {
    dk::WaitUntil shown{[this] {
        const dk::OperationRegistry& ops = engine().operations();
        return ops.FindActive(engine(), bridge_target::kSetRetryFindBt.type) != nullptr ||
               ops.FindActive(engine(), "TimeOutImg_m") == nullptr;
    }};
    co_await std::move(shown);
    if (engine().operations().FindActive(engine(), bridge_target::kSetRetryFindBt.type))
        RecvMultiRematch("");
    else
        engine().log().Write("RecvMultiRematch: ignored, the match was left before its result");
}

void hNetworkMessage::RecvInappList(const std::string& data) {
    engine().log().Write("mylog_InappList : " + data);
    Data().sInappList = data.empty() ? std::vector<std::string>(6) : SplitAtBars(data);
}

void hNetworkMessage::RecvInappPurchase(const std::string& data) {
    int32_t pack = 0;
    if (!ParseInt32(data, pack) || pack < 0 || pack >= static_cast<int32_t>(kInappDiamondPack.size()))
        return;
    hDataManager& state = Data();
    AddClamped(state.iDiamond, kInappDiamondPack[static_cast<size_t>(pack)]);
    state.SaveData();
}

void hNetworkMessage::RewardAdLoaded(const std::string& data) {
    (void)data;
    Data().bIsRewardADLoad = true;
}

void hNetworkMessage::RewardAdOnRewarded(const std::string& data) {
    (void)data;
    hDataManager& state = Data();
    AddClamped(state.iDiamond, kRewardAdDiamonds);
    state.SaveData();
}

// --- registration -----------------------------------------------------------------------------

void RegisterVersusHostOperations(dk::OperationRegistry& registry) {
    using T = hNetworkMessage;
    const std::string type = "hNetworkMessage";
    registry.Add<T>(type, "JniMessage", &T::JniMessageArgs);
    registry.Add<T>(type, "JniMessageStr", &T::JniMessageStrArgs);
    registry.Add<T>(type, "GoldLeaderBoard", &T::GoldLeaderBoardArgs);
    registry.Add<T>(type, "GetUUID", &T::GetUUID);
    registry.Add<T>(type, "SendFilePath", &T::SendFilePath);
    registry.Add<T>(type, "CreateObject", &T::CreateObject);
    registry.Add<T>(type, "SavedGameSave_IOS", &T::SavedGameSave_IOS);
    registry.Add<T>(type, "RewardCheck", &T::RewardCheck);

    registry.Add<T>(type, "NativeNationAndLanguage", &T::NativeNationAndLanguage);
    registry.Add<T>(type, "GetNationFromIOS", &T::GetNationFromIOS);
    registry.Add<T>(type, "GetLanguageFromIOS", &T::GetLanguageFromIOS);
    registry.Add<T>(type, "RecvUUIDfromIOS", &T::RecvUUIDfromIOS);
    registry.Add<T>(type, "NativeRewardResult", &T::NativeRewardResult);
    registry.Add<T>(type, "GoogleSignResult", &T::GoogleSignResult);
    registry.Add<T>(type, "PlayerName", &T::PlayerName);
    registry.Add<T>(type, "OppName", &T::OppName);
    registry.Add<T>(type, "OppNation", &T::OppNation);
    registry.Add<T>(type, "OppIcon", &T::OppIcon);
    registry.Add<T>(type, "MyIcon", &T::MyIcon);
    registry.Add<T>(type, "NativeMultiMsg", &T::NativeMultiMsg);
    registry.Add<T>(type, "NativeOppUpgrade", &T::NativeOppUpgrade);
    registry.Add<T>(type, "NativeOppExit", &T::NativeOppExit);
    registry.Add<T>(type, "NativeMatchingFail", &T::NativeMatchingFail);
    registry.Add<T>(type, "RecvMultiRematch", &T::RecvMultiRematch);
    registry.Add<T>(type, "RecvInappList", &T::RecvInappList);
    registry.Add<T>(type, "RecvInappPurchase", &T::RecvInappPurchase);
    registry.Add<T>(type, "RewardAdLoaded", &T::RewardAdLoaded);
    registry.Add<T>(type, "RewardAdOnRewarded", &T::RewardAdOnRewarded);
}
