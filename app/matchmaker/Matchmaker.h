#pragma once

#include "platform/host/NatsLink.h"
#include "platform/host/OnlineProtocol.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct __kvStore;
struct __jsCtx;

namespace matchmaker {

struct MatchmakerOptions {
    dk::NatsEndpoint endpoint;
    int replicas = 1;          // copies of the waiting bucket (3 on a three-node cluster)
    int staleWaitingMs = 3000; // a waiting player who has not repeated its search this long is gone
    int recordSeconds = 600;   // how long a player's record stays in the bucket
};

// The pairing service: a member of the matchmakers' queue group, so several share the searches.
// It pairs searches per stage in arrival order: each stage has one slot in the JetStream key-value
// bucket, holding the player who waits; a search finds it empty (and waits there) or takes the
// player out with a compare-and-set and pairs the two. Every write to the bucket is such a
// compare-and-set, so any number of matchmakers (or one restarted) work on the same state, and
// a player is never paired twice or with itself.
//
// The bucket ("dunkavor_waiting"):
//   stage.N   "<ms>|<player>|<search text>": who waits in stage N (ms: its last search), or ""
//   player.P  "waiting|<search>|<stage>", "cancelled|<search>" or the "matched|..." text sent to P
class Matchmaker {
public:
    explicit Matchmaker(MatchmakerOptions options);
    ~Matchmaker();

    // Connects, makes or binds the bucket and joins the queue group; false with the reason.
    bool Start(std::string& error);

    int64_t Pairs() const { return m_pairs; }
    int64_t Searches() const { return m_searches; }

    // One message of the queue group (public for the unit test of the pairing rules).
    void OnMessage(const std::string& subject, const std::string& data);

private:
    void OnSearch(const std::string& player, const dk::online::Search& search);
    void OnCancel(const std::string& player, uint64_t searchId);
    void Pair(const std::string& player, const dk::online::Search& search, const dk::online::Waiting& them);

    struct Entry {
        bool exists = false;
        std::string value;
        uint64_t revision = 0;
    };
    Entry Get(const std::string& key);
    // Writes `value` if the key is still at `entry`'s revision (or still missing).
    bool Swap(const std::string& key, const Entry& entry, const std::string& value);
    void Put(const std::string& key, const std::string& value);
    void Send(const std::string& player, const std::string& text);
    std::string NewMatchId();

    MatchmakerOptions m_options;
    std::unique_ptr<dk::NatsLink> m_link;
    __jsCtx* m_js = nullptr;
    __kvStore* m_kv = nullptr;
    std::string m_tag;
    std::atomic<int64_t> m_pairs{0};
    std::atomic<int64_t> m_searches{0};
    std::atomic<int64_t> m_matchCount{0};
};

// Milliseconds since the epoch (the waiting slot's time stamp, shared by matchmakers on several machines).
int64_t WallMs();

} // namespace matchmaker
