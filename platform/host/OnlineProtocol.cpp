/*
 * Builds and reads the subjects and bar-separated texts of online versus. Each Format function has
 * a Parse counterpart that checks the field count and values first, so a caller gets a whole
 * message or nothing. The texts nest: a waiting entry is a player name followed by a search text,
 * and search and matched texts both end in the same six profile fields. The functions share no
 * state.
 */
#include "platform/host/OnlineProtocol.h"

#include <charconv>

namespace dk::online {

namespace {
constexpr std::string_view kSearchPrefix = "dk.mm.search.";
constexpr std::string_view kCancelPrefix = "dk.mm.cancel.";
constexpr std::string_view kPeerPrefix = "dk.p.";

bool InRange(int64_t value, int64_t lo, int64_t hi) {
    return value >= lo && value <= hi;
}

// Parses in 64 bits and checks the range before narrowing, so 4294967297 is refused instead of
// wrapping to 1. `out` is untouched on failure.
bool ReadInt(std::string_view text, int64_t lo, int64_t hi, int& out) {
    int64_t value = 0;
    if (!ParseInt(text, value) || !InRange(value, lo, hi))
        return false;
    out = static_cast<int>(value);
    return true;
}

// Unsigned parsing takes no sign, so "-1" is refused. "7x" is refused too, but only after 7 was
// written to `out`: use the value on true only.
bool ReadId(std::string_view text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The six profile fields from `fields[at..at+5]`: name, nation, ball, rim, bonus, win rate.
bool ReadProfile(const std::vector<std::string_view>& fields, size_t at, Profile& profile) {
    // The indexes below are unchecked, so the count comes first. On false the profile may be half
    // filled; both callers then drop the whole message.
    if (fields.size() < at + 6)
        return false;
    profile.name = CleanName(fields[at]);
    profile.nation = CleanNation(fields[at + 1]);
    return ReadInt(fields[at + 2], 0, 3, profile.ballUp) && ReadInt(fields[at + 3], 0, 3, profile.rimUp) &&
           ReadInt(fields[at + 4], 0, 5, profile.bonusUp) && ReadInt(fields[at + 5], 0, 100, profile.winRate);
}

// Cleans before sending because a bar inside a name would add a field, and the receiver's exact
// field count would then refuse the message.
std::string ProfileFields(const Profile& profile) {
    return CleanName(profile.name) + "|" + CleanNation(profile.nation) + "|" +
           std::to_string(profile.ballUp) + "|" + std::to_string(profile.rimUp) + "|" +
           std::to_string(profile.bonusUp) + "|" + std::to_string(profile.winRate);
}

// Length of the UTF-8 sequence starting with `lead`, or 0 for a byte that cannot start one.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xc0 and 0xc1 are left out: they could only start overlong forms of ASCII characters.
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// 1 to `most` characters of [A-Za-z0-9_-]: a text that can stand as one subject token.
bool IsToken(std::string_view text, size_t most) {
    if (text.empty() || text.size() > most)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

bool IsMatchId(std::string_view id) {
    return IsToken(id, 64);
}
} // namespace

bool IsPlayerName(std::string_view name) {
    return IsToken(name, 32) && name != kMatchmakerName;
}

std::string SearchSubject(std::string_view player) {
    return std::string(kSearchPrefix) + std::string(player);
}
std::string CancelSubject(std::string_view player) {
    return std::string(kCancelPrefix) + std::string(player);
}
std::string FromMatchmakerSubject(std::string_view player) {
    return PeerSubject(kMatchmakerName, player);
}
std::string PeerSubject(std::string_view from, std::string_view to) {
    return std::string(kPeerPrefix) + std::string(from) + "." + std::string(to);
}
// The star matches exactly one token, the sender, so "dk.p.*.bob" brings bob the matchmaker's
// messages as well as other players'.
std::string InboxWildcard(std::string_view player) {
    return std::string(kPeerPrefix) + "*." + std::string(player);
}

bool ParseMatchmakerSubject(std::string_view subject, std::string& kind, std::string& player) {
    for (const std::string_view prefix : {kSearchPrefix, kCancelPrefix}) {
        if (subject.substr(0, prefix.size()) != prefix)
            continue;
        // The rest must be one valid name: "dk.mm.search.ann" gives "search" and "ann", while
        // "dk.mm.search.a.b" fails on the dot. The outputs are written only after this check.
        const std::string_view name = subject.substr(prefix.size());
        if (!IsPlayerName(name))
            return false;
        kind = prefix == kSearchPrefix ? "search" : "cancel";
        player = std::string(name);
        return true;
    }
    return false;
}

bool ParsePeerSubject(std::string_view subject, std::string& from, std::string& to) {
    if (subject.substr(0, kPeerPrefix.size()) != kPeerPrefix)
        return false;
    const std::string_view rest = subject.substr(kPeerPrefix.size());
    // Splits at the first dot; a second one lands in the receiver and is refused there, so exactly
    // two tokens pass.
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view sender = rest.substr(0, dot);
    const std::string_view receiver = rest.substr(dot + 1);
    if ((!IsPlayerName(sender) && sender != kMatchmakerName) || !IsPlayerName(receiver))
        return false;
    from = std::string(sender);
    to = std::string(receiver);
    return true;
}

std::string CleanName(std::string_view text) {
    std::string name;
    size_t characters = 0;
    // The limit counts kept characters, so dropped ones use none of it: "a|bcdefgh" gives
    // "abcdefg".
    for (size_t i = 0; i < text.size() && characters < kMaxNameCharacters;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = Utf8Length(lead);
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        // Skips a single byte, so the text after a broken start is still read: 0xe2 followed by
        // "AB" keeps both letters.
        if (!valid) {
            ++i;
            continue;
        }
        if (length > 1 || (lead >= 0x20 && lead != 0x7f && lead != '|')) {
            name.append(text.substr(i, length));
            ++characters;
        }
        i += length;
    }
    return name.empty() ? std::string("Player") : name;
}

std::string CleanNation(std::string_view text) {
    std::string nation;
    for (const char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // Other characters are skipped rather than ending the code: "K-R1" gives "kr".
        if (lower >= 'a' && lower <= 'z' && nation.size() < kMaxNationCharacters)
            nation += lower;
    }
    return nation.empty() ? std::string("none") : nation;
}

// Returns one field more than there are bars, empty ones included: "" gives one field, "a||b"
// three. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitBars(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        fields.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            return fields;
        start = bar + 1;
    }
}

bool ParseInt(std::string_view text, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reaching the end is required, so "12x" fails, as do an empty text, leading spaces and values
    // beyond 64 bits.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string FormatSearch(const Search& search) {
    return std::to_string(search.searchId) + "|" + std::to_string(search.stage) + "|" +
           ProfileFields(search.profile);
}

std::optional<Search> ParseSearch(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return std::nullopt;
    const auto fields = SplitBars(text);
    Search search;
    // Id and stage plus six profile fields from index 2 make eight. "7|2|Ann|kr|1|0|5|60" is
    // search 7 at stage 2 with a win rate of 60; stage 0 or 7 is refused.
    if (fields.size() != 8 || !ReadId(fields[0], search.searchId) ||
        !ReadInt(fields[1], 1, kStages, search.stage) || !ReadProfile(fields, 2, search.profile))
        return std::nullopt;
    return search;
}

std::string FormatMatched(const Matched& matched) {
    return "matched|" + std::to_string(matched.searchId) + "|" + matched.matchId + "|" +
           (matched.first ? "1" : "0") + "|" + matched.opponent + "|" + ProfileFields(matched.profile);
}

std::optional<Matched> ParseMatched(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return std::nullopt;
    const auto fields = SplitBars(text);
    Matched matched;
    // Five fields precede the profile, which makes 11. The flag must be exactly "0" or "1", so no
    // other text can pass as false below.
    if (fields.size() != 11 || fields[0] != "matched" || !ReadId(fields[1], matched.searchId) ||
        !IsMatchId(fields[2]) || (fields[3] != "0" && fields[3] != "1") || !IsPlayerName(fields[4]) ||
        !ReadProfile(fields, 5, matched.profile))
        return std::nullopt;
    matched.matchId = std::string(fields[2]);
    matched.first = fields[3] == "1";
    matched.opponent = std::string(fields[4]);
    return matched;
}

std::string FormatLeft(std::string_view matchId) {
    return "left|" + std::string(matchId);
}

std::optional<std::string> ParseLeft(std::string_view text) {
    const auto fields = SplitBars(text);
    if (fields.size() != 2 || fields[0] != "left" || !IsMatchId(fields[1]))
        return std::nullopt;
    return std::string(fields[1]);
}

std::string FormatPeer(const PeerMessage& message) {
    switch (message.kind) {
    case PeerKind::Goal:
        return message.matchId + "|goal|" + std::to_string(message.points);
    case PeerKind::Beat:
        return message.matchId + "|beat";
    case PeerKind::Exit:
        return message.matchId + "|exit";
    case PeerKind::Retry:
        break;
    }
    return message.matchId + "|retry";
}

std::optional<PeerMessage> ParsePeer(std::string_view text) {
    if (text.size() > kMaxMessageBytes)
        return std::nullopt;
    const auto fields = SplitBars(text);
    if (fields.size() < 2 || !IsMatchId(fields[0]))
        return std::nullopt;
    PeerMessage message;
    message.matchId = std::string(fields[0]);
    // Only a goal has a third field. "m1|goal|4" falls through to the count check below and
    // "m1|goal" to the last branch, so both are refused.
    if (fields[1] == "goal" && fields.size() == 3 && (fields[2] == "2" || fields[2] == "3")) {
        message.kind = PeerKind::Goal;
        message.points = fields[2][0] - '0';
        return message;
    }
    if (fields.size() != 2)
        return std::nullopt;
    if (fields[1] == "beat")
        message.kind = PeerKind::Beat;
    else if (fields[1] == "exit")
        message.kind = PeerKind::Exit;
    else if (fields[1] == "retry")
        message.kind = PeerKind::Retry;
    else
        return std::nullopt;
    return message;
}

std::string FormatWaiting(const Waiting& waiting) {
    return waiting.player + "|" + FormatSearch(waiting.search);
}

std::optional<Waiting> ParseWaiting(std::string_view text) {
    // Splits at the first bar alone, since the rest is a search text with bars of its own. The
    // size limit in ParseSearch applies to that rest.
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos || !IsPlayerName(text.substr(0, bar)))
        return std::nullopt;
    auto search = ParseSearch(text.substr(bar + 1));
    if (!search)
        return std::nullopt;
    return Waiting{std::string(text.substr(0, bar)), *search};
}

} // namespace dk::online
