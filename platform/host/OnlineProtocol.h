#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts and subjects of online versus on NATS, shared by the desktop host, the matchmaker and
// their tests. Every message is one line of fields separated by "|"; the sender of a message is named
// by its subject, which the server's per-user publish permissions guarantee, never by its payload.
//
// Subjects (P, Q: player user names; "mm": the matchmaker, a name no player may take):
//   dk.mm.search.P   P -> matchmakers   search:
//   "<search>|<stage>|<name>|<nation>|<ball>|<rim>|<bonus>|<winrate>" dk.mm.cancel.P   P -> matchmakers
//   cancel: "<search>" dk.p.mm.P        matchmaker -> P    "matched|<search>|<match>|<first
//   0/1>|<Q>|<name>|<nation>|<ball>|<rim>|<bonus>|<winrate>"
//                                       "left|<match>" (the opponent cancelled after the pairing)
//   dk.p.P.Q         P -> Q             "<match>|goal|<2 or 3>", "<match>|beat", "<match>|exit",
//   "<match>|retry"
namespace dk::online {

inline constexpr const char* kMatchmakerName = "mm";
inline constexpr const char* kMatchmakerQueue = "dunkavor-matchmakers";
inline constexpr const char* kWaitingBucket = "dunkavor_waiting";
inline constexpr size_t kMaxMessageBytes = 512; // anything longer is not ours and is dropped unread
inline constexpr size_t kMaxNameCharacters = 7; // the longest name the versus scoreboard shows whole
inline constexpr size_t kMaxNationCharacters = 8;
inline constexpr int kStages = 6;

// A user name that can stand in a subject: 1 to 32 of [A-Za-z0-9_-], and not the matchmaker's.
bool IsPlayerName(std::string_view name);

std::string SearchSubject(std::string_view player);
std::string CancelSubject(std::string_view player);
std::string FromMatchmakerSubject(std::string_view player);
std::string PeerSubject(std::string_view from, std::string_view to);
// The subjects a player subscribes to: everything addressed to it.
std::string InboxWildcard(std::string_view player);
// The player names in "dk.mm.search.P", "dk.mm.cancel.P" and "dk.p.F.T"; false for other subjects.
bool ParseMatchmakerSubject(std::string_view subject, std::string& kind, std::string& player);
bool ParsePeerSubject(std::string_view subject, std::string& from, std::string& to);

// What a player shows of itself to its opponent. Texts are cleaned (see CleanName) on the way in.
struct Profile {
    std::string name;
    std::string nation;
    int ballUp = 0;  // 0..3
    int rimUp = 0;   // 0..3
    int bonusUp = 0; // 0..5
    int winRate = 0; // percent, 0..100
};

struct Search {
    uint64_t searchId = 0; // the player's own count of its searches: a repeat of the same id is one search
    int stage = 0;         // 1..6
    Profile profile;
};

struct Matched {
    uint64_t searchId = 0;
    std::string matchId;
    bool first = false; // the player who waited: "OppNation"'s flag character "0"
    std::string opponent;
    Profile profile;
};

enum class PeerKind { Goal, Beat, Exit, Retry };
struct PeerMessage {
    std::string matchId;
    PeerKind kind = PeerKind::Beat;
    int points = 0; // Goal only: 2 or 3
};

// The name cut to kMaxNameCharacters code points, with bars, control characters and broken UTF-8
// left out (a bar would split the host callback text). An empty result reads "Player".
std::string CleanName(std::string_view text);
// A country code: lower-case letters only, at most kMaxNationCharacters; "none" when nothing is left.
std::string CleanNation(std::string_view text);

std::string FormatSearch(const Search& search);
std::optional<Search> ParseSearch(std::string_view text);
std::string FormatMatched(const Matched& matched);
std::optional<Matched> ParseMatched(std::string_view text);
std::string FormatLeft(std::string_view matchId);
// The match id of a "left|<match>" text.
std::optional<std::string> ParseLeft(std::string_view text);
std::string FormatPeer(const PeerMessage& message);
// A peer message, or nothing when it is malformed: a goal of other than 2 or 3 points is malformed.
std::optional<PeerMessage> ParsePeer(std::string_view text);

// A waiting player as the matchmaker keeps it in the bucket.
struct Waiting {
    std::string player;
    Search search;
};
std::string FormatWaiting(const Waiting& waiting);
std::optional<Waiting> ParseWaiting(std::string_view text);

std::vector<std::string_view> SplitBars(std::string_view text);
bool ParseInt(std::string_view text, int64_t& value);

} // namespace dk::online
