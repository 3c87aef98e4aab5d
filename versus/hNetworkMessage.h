#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "versus/ACHIEVE_KIND.h"
#include "versus/MSG_KIND.h"

#include <array>
#include <cstdint>
#include <string>

namespace dk {
class Host;
class OperationRegistry;
} // namespace dk
class hDataManager;

// The one bridge between the game and the host, the app's platform side. Outgoing, it sends the
// numbered messages as one text to the host's "GetCSMessage" and makes the few direct host calls.
// Incoming, the host calls its public methods by name with one text (always on the game thread);
// each parses the text, writes the game state and pokes the behaviour that must react, if it is on
// screen. A number that does not parse ends a callback where it is: what was set before stays.
// It also makes up the computer opponent's profile when no remote opponent is found.
class hNetworkMessage : public dk::Behaviour {
public:
    hNetworkMessage();

    // First names of computer opponents, fixed at construction (see kAINames).
    std::array<std::string, 60> AIName;

    // The registered bridge, else one found among the loaded objects, else a new object
    // "hNetworkMessage" carrying one (surviving scene loads).
    static hNetworkMessage* getInstance();

    // Registers itself as the instance, survives scene loads and tells the host the data folder.
    void Created() override;

    // --- outgoing ------------------------------------------------------------------------------
    void JniMessage(int msgKind, int num1);
    // Sends "kind|num1|num2" to "GetCSMessage".
    void JniMessage(int msgKind, int num1, int num2);
    // Sends "kind|str1|99" to "GetCSMessage".
    void JniMessageStr(int msgKind, const std::string& str1);
    // Sends the coin total in plain decimal to "GetGoldLeaderboard".
    void GoldLeaderBoard(int64_t gold);
    // uuid := the host's "getDeviceUuid"; shortUUID := its fifth "-" group, when it has one.
    void GetUUID();
    // Passes the data folder to the host's "getMyIconSavePath"; temp is ignored.
    void SendFilePath(const std::string& temp);
    // These do nothing; CreateObject lets the game state force the bridge into being.
    void CreateObject();
    void SavedGameSave_IOS(const std::string& data);
    void RewardCheck();
    // A versus search begins (the waiting panel opens): the start of its match may take the stake.
    void BeginMultiSearch();

    // --- host callbacks ------------------------------------------------------------------------
    void NativeNationAndLanguage(const std::string& data); // "country|language index[|...]"
    void GetNationFromIOS(const std::string& data);        // country code
    void GetLanguageFromIOS(const std::string& data);      // language index
    void RecvUUIDfromIOS(const std::string& data);         // device identifier
    void NativeRewardResult(const std::string& data);      // diamonds, or -1
    void GoogleSignResult(const std::string& data);        // 1 or -1
    void PlayerName(const std::string& data);
    void OppName(const std::string& data);   // then reads "/oppIcon.png"
    void OppNation(const std::string& data); // flag char, one skipped char, country
    void OppIcon(const std::string& data);
    void MyIcon(const std::string& data);           // text ignored; reads "/myIconTxt.png"
    void NativeMultiMsg(const std::string& data);   // "code|text"
    void NativeOppUpgrade(const std::string& data); // "ball|rim|bonus|win rate"
    void NativeOppExit(const std::string& data);
    void NativeMatchingFail(const std::string& data);
    void RecvMultiRematch(const std::string& str);
    void RecvInappList(const std::string& data);           // entries separated by "|"
    void RecvInappPurchase(const std::string& data);       // pack index 0..5
    void RewardAdLoaded(const std::string& data = "");     // text ignored
    void RewardAdOnRewarded(const std::string& data = ""); // text ignored

    // The message texts.
    static std::string MessageText(int msgKind, int num1, int num2);
    static std::string MessageTextStr(int msgKind, const std::string& str1);

private:
    // A rematch request that came during this match's time-out, handed on once its result shows.
    dk::Sequence RematchWhenResultShows();

    friend void RegisterVersusHostOperations(dk::OperationRegistry& registry);

    // One-text forms of the operations with several or 64-bit arguments, for the registry (buttons
    // and the console): "kind|num1[|num2]", "kind|text", a 64-bit total.
    void JniMessageArgs(const std::string& args);
    void JniMessageStrArgs(const std::string& args);
    void GoldLeaderBoardArgs(const std::string& args);

    hDataManager& Data() const;
    dk::Host& HostSide() const;
    std::string DataFolderFile(const char* leaf) const;

    // The player called the search off: forgets its opponent.
    void CancelMultiSearch();
    // True (with a log line) for an opponent report that answers a cancelled search.
    bool OpponentReportIsStale(const char* callback);

    // Where the current versus search stands. Its match start takes the stake once: a repeated start
    // message, or one while no search is open (none has begun, or the player cancelled it), is
    // ignored, so a misbehaving host can never take the coins twice or for no match. Between a cancel
    // and the next search, opponent reports (name, country, picture, upgrades) are ignored too.
    enum class MultiSearch { None, Open, Started, Cancelled };
    MultiSearch m_multiSearch = MultiSearch::None;
};

// Registers every operation of "hNetworkMessage" (outgoing ones and host callbacks).
void RegisterVersusHostOperations(dk::OperationRegistry& registry);
