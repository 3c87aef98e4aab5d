/*
 * Pairs players who search for the same stage, with a NATS key-value bucket as the common memory
 * of all running matchmakers. Each stage has one slot for a waiting player, and each player has a
 * record that says waiting, matched or cancelled. Start connects, opens the bucket and joins the
 * queue group; OnMessage then leads to OnSearch or OnCancel. Both read an entry with Get and
 * change it with Swap, which succeeds only if nobody changed it in between. Pair stores both
 * results before it sends them.
 */
#include "app/matchmaker/Matchmaker.h"

#include <chrono>
#include <nats/nats.h>
#include <random>

namespace matchmaker {

namespace online = dk::online;

namespace {
constexpr int kMostAttempts = 50; // compare-and-set rounds for one search before it is left to its repeat

std::string StageKey(int stage) {
    return "stage." + std::to_string(stage);
}
std::string PlayerKey(const std::string& player) {
    return "player." + player;
}

// A stage's slot: when the waiting player last searched, and its search (with the profile to show).
struct Slot {
    int64_t ms = 0;
    online::Waiting waiting;
};

bool ParseSlot(const std::string& text, Slot& slot) {
    // Only the first bar separates the time stamp, so the waiting text may hold bars of its own.
    // An emptied slot is stored as an empty text; it has no bar, fails here and so counts as
    // nobody waiting.
    const size_t bar = text.find('|');
    int64_t ms = 0;
    if (bar == std::string::npos || !online::ParseInt(std::string_view(text).substr(0, bar), ms))
        return false;
    const auto waiting = online::ParseWaiting(std::string_view(text).substr(bar + 1));
    if (!waiting)
        return false;
    slot = {ms, *waiting};
    return true;
}

std::string FormatSlot(const std::string& player, const online::Search& search) {
    return std::to_string(WallMs()) + "|" + online::FormatWaiting({player, search});
}

// The search id of a player record ("waiting|7|3" -> 7), or 0.
uint64_t RecordSearchId(const std::string& record) {
    const auto fields = online::SplitBars(record);
    int64_t id = 0;
    // Ids must be positive, which leaves 0 free to mean a record without a usable id.
    return fields.size() >= 2 && online::ParseInt(fields[1], id) && id > 0 ? static_cast<uint64_t>(id) : 0;
}

std::string RecordKind(const std::string& record) {
    // Without a bar, find gives npos and substr returns the whole text.
    return record.substr(0, record.find('|'));
}
} // namespace

int64_t WallMs() {
    // Wall time rather than a steady clock, because slot stamps are compared by other processes,
    // perhaps on other machines. Their clocks must agree closely compared with staleWaitingMs.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Matchmaker::Matchmaker(MatchmakerOptions options) : m_options(std::move(options)) {
    // Eight random hex digits keep the match ids of several matchmakers apart, since each one
    // counts its matches on its own.
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    for (int i = 0; i < 8; ++i)
        m_tag += "0123456789abcdef"[nibble(entropy)];
}

Matchmaker::~Matchmaker() {
    m_link.reset(); // no message callback runs after this
    if (m_kv)
        kvStore_Destroy(m_kv);
    if (m_js)
        jsCtx_Destroy(m_js);
}

bool Matchmaker::Start(std::string& error) {
    if (m_options.endpoint.clientName.empty())
        m_options.endpoint.clientName = "dunkavor-matchmaker " + m_tag;
    m_link = dk::NatsLink::Connect(m_options.endpoint, nullptr, false, error);
    if (!m_link)
        return false;
    std::string createError;
    natsStatus s = natsConnection_JetStream(&m_js, m_link->Raw(), nullptr);
    if (s == NATS_OK) {
        kvConfig config;
        kvConfig_Init(&config);
        config.Bucket = online::kWaitingBucket;
        config.History = 1;
        // The cast comes first so that the product is made in 64 bits: 60 seconds are 60000000000,
        // too much for 32. The expiry also clears away records that nobody touches any more.
        config.TTL = static_cast<int64_t>(m_options.recordSeconds) * 1000000000; // nanoseconds
        config.Replicas = m_options.replicas;
        config.StorageType = js_MemoryStorage; // waiting state outlives a matchmaker, not the cluster
        s = js_CreateKeyValue(&m_kv, m_js, &config);
        if (s != NATS_OK) { // made by another matchmaker already (with other settings, say): bind to it
            // The reason is copied before the bind attempt, which may replace the library's last
            // error. It is reported only when binding fails too.
            const char* why = nats_GetLastError(nullptr);
            createError = why ? why : natsStatus_GetText(s);
            s = js_KeyValue(&m_kv, m_js, online::kWaitingBucket);
        }
    }
    if (s != NATS_OK) {
        const char* last = nats_GetLastError(nullptr);
        error = std::string("the waiting bucket: ") + natsStatus_GetText(s) +
                (last ? std::string(": ") + last : "") +
                (createError.empty() ? "" : " (making it: " + createError + ")");
        return false;
    }
    // Subscribing comes last because OnMessage may run at once and needs the bucket. In a queue
    // group each message goes to one member, so matchmakers share the load.
    if (!m_link->Subscribe(
            "dk.mm.>",
            [this](const std::string& subject, const std::string& data) { OnMessage(subject, data); },
            online::kMatchmakerQueue)) {
        error = "cannot join the queue group on dk.mm.>";
        return false;
    }
    // The flush waits up to 2000 ms for the server's reply, which shows that the subscription has
    // reached it.
    return m_link->Flush(2000) || (error = "the server did not answer", false);
}

void Matchmaker::OnMessage(const std::string& subject, const std::string& data) {
    std::string kind;
    std::string player;
    // Malformed or oversized messages are dropped without an answer.
    if (!online::ParseMatchmakerSubject(subject, kind, player) || data.size() > online::kMaxMessageBytes)
        return;
    if (kind == "search") {
        if (const auto search = online::ParseSearch(data))
            OnSearch(player, *search);
        return;
    }
    int64_t id = 0;
    if (online::ParseInt(data, id) && id > 0)
        OnCancel(player, static_cast<uint64_t>(id));
}

void Matchmaker::OnSearch(const std::string& player, const online::Search& search) {
    ++m_searches;
    // Claim this search: of two matchmakers handed the same search (a repeat), one goes on.
    const Entry record = Get(PlayerKey(player));
    if (record.exists) {
        const uint64_t known = RecordSearchId(record.value);
        // With 9 on record, a late message for search 7 changes nothing.
        if (known > search.searchId)
            return; // an old search, overtaken
        if (known == search.searchId && RecordKind(record.value) == "matched") {
            Send(player, record.value); // the answer may have been lost with a matchmaker
            return;
        }
        // A cancel outlasts delayed repeats of the same search; only a higher id starts the player
        // again.
        if (known == search.searchId && RecordKind(record.value) == "cancelled")
            return;
    }
    // If the record changed since it was read, another matchmaker is handling this player and this
    // one stops.
    if (!Swap(PlayerKey(player), record,
              "waiting|" + std::to_string(search.searchId) + "|" + std::to_string(search.stage)))
        return;

    const std::string key = StageKey(search.stage);
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        // Each round reads the slot afresh, because a failed Swap means that its revision is out
        // of date.
        const Entry entry = Get(key);
        Slot slot;
        const bool someone = entry.exists && ParseSlot(entry.value, slot);
        // With a limit of 5000 ms, a stamp 6000 ms old counts as abandoned and is overwritten; one
        // of exactly 5000 still counts as waiting.
        const bool stale = someone && WallMs() - slot.ms > m_options.staleWaitingMs;
        if (!someone || stale || slot.waiting.player == player) {
            // Wait here (a repeat of our own search refreshes the time stamp).
            if (Swap(key, entry, FormatSlot(player, search)))
                return;
            continue;
        }
        // Someone waits: take them out, then pair.
        if (!Swap(key, entry, ""))
            continue;
        const online::Waiting& them = slot.waiting;
        // The slot alone does not prove that its player still waits. If it names search 7 but the
        // record says "waiting|8|3", the entry is outdated; the slot is empty by now, so the next
        // round can use it.
        const Entry theirs = Get(PlayerKey(them.player));
        if (!theirs.exists || RecordKind(theirs.value) != "waiting" ||
            RecordSearchId(theirs.value) != them.search.searchId)
            continue; // they cancelled or moved on meanwhile
        // Only one matchmaker can empty a given revision of the slot, so no other one pairs from
        // the same entry.
        Pair(player, search, them);
        return;
    }
}

void Matchmaker::Pair(const std::string& player, const online::Search& search, const online::Waiting& them) {
    const std::string& opponent = them.player;
    const std::string matchId = NewMatchId();
    // Both sides share the match id and get each other's profile. The flag is true for the player
    // who waited and false for the one who came later.
    online::Matched forThem{them.search.searchId, matchId, true, player, search.profile};
    online::Matched forUs{search.searchId, matchId, false, opponent, them.search.profile};
    // Stored before anything is sent: if a message is lost, a repeated search finds the matched
    // record and gets the answer again.
    Put(PlayerKey(opponent), online::FormatMatched(forThem));
    Put(PlayerKey(player), online::FormatMatched(forUs));
    Send(opponent, online::FormatMatched(forThem));
    Send(player, online::FormatMatched(forUs));
    ++m_pairs;
}

void Matchmaker::OnCancel(const std::string& player, uint64_t searchId) {
    const Entry record = Get(PlayerKey(player));
    // A cancel for another search than the recorded one is ignored, so a late one cannot end a
    // newer search.
    if (!record.exists || RecordSearchId(record.value) != searchId)
        return;
    const std::string kind = RecordKind(record.value);
    if (kind == "waiting") {
        const auto fields = online::SplitBars(record.value);
        int64_t stage = 0;
        // For "waiting|7|3" the third field leads to the slot "stage.3".
        if (fields.size() == 3 && online::ParseInt(fields[2], stage)) {
            const std::string key = StageKey(static_cast<int>(stage));
            for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
                const Entry entry = Get(key);
                Slot slot;
                // The loop ends when the slot no longer holds this player or has been emptied;
                // only a lost race leads to another round.
                if (!entry.exists || !ParseSlot(entry.value, slot) || slot.waiting.player != player ||
                    Swap(key, entry, ""))
                    break;
            }
        }
    } else if (kind == "matched") {
        if (const auto matched = online::ParseMatched(record.value))
            Send(matched->opponent, online::FormatLeft(matched->matchId));
    }
    // The record is marked rather than deleted, so that OnSearch can recognise and refuse a late
    // repeat.
    Swap(PlayerKey(player), record, "cancelled|" + std::to_string(searchId));
}

Matchmaker::Entry Matchmaker::Get(const std::string& key) {
    Entry result;
    kvEntry* entry = nullptr;
    // Any failure reads as a missing entry. A following Swap then tries to create the key, which
    // fails if it does exist.
    if (kvStore_Get(&entry, m_kv, key.c_str()) == NATS_OK) {
        result.exists = true;
        result.revision = kvEntry_Revision(entry);
        const char* value = static_cast<const char*>(kvEntry_Value(entry));
        // Copied by length before the entry that owns the bytes is destroyed.
        result.value.assign(value ? value : "", static_cast<size_t>(kvEntry_ValueLen(entry)));
        kvEntry_Destroy(entry);
    }
    return result;
}

bool Matchmaker::Swap(const std::string& key, const Entry& entry, const std::string& value) {
    uint64_t revision = 0;
    const int length = static_cast<int>(value.size());
    // Update demands the revision that was read, and Create demands that the key has no value yet.
    // Either way a change made in between makes the result false.
    const natsStatus s =
        entry.exists ? kvStore_Update(&revision, m_kv, key.c_str(), value.data(), length, entry.revision)
                     : kvStore_Create(&revision, m_kv, key.c_str(), value.data(), length);
    return s == NATS_OK;
}

void Matchmaker::Put(const std::string& key, const std::string& value) {
    uint64_t revision = 0;
    // No revision is compared here: the last writer wins, whatever the record held.
    kvStore_Put(&revision, m_kv, key.c_str(), value.data(), static_cast<int>(value.size()));
}

void Matchmaker::Send(const std::string& player, const std::string& text) {
    m_link->Publish(online::FromMatchmakerSubject(player), text);
}

std::string Matchmaker::NewMatchId() {
    // With tag 0f3a9c21 and a counter that rises to 5, the id is "m0f3a9c21-5".
    return "m" + m_tag + "-" + std::to_string(++m_matchCount);
}

} // namespace matchmaker
