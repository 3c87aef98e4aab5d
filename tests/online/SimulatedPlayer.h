#pragma once

#include "platform/host/NatsLink.h"
#include "platform/host/OnlineProtocol.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace online_test {

// A player without a game: one NATS connection that searches, takes the first pairing it is
// offered and records everything addressed to it. The load tests and the benchmark run hundreds.
class SimulatedPlayer {
public:
    using Clock = std::chrono::steady_clock;

    SimulatedPlayer(dk::NatsEndpoint endpoint, int stage, std::string name = "Sim");
    ~SimulatedPlayer();

    bool Connect(std::string& error);
    // A new search (or, with `repeat`, the same one again, as the host does until it is answered).
    void Search(bool repeat = false);
    void Cancel();
    void SendPeer(dk::online::PeerKind kind, int points = 0);
    // Publishes raw text on any subject (the rogue's tool); false when the client library refuses it.
    bool PublishRaw(const std::string& subject, const std::string& data);
    bool SubscribeRaw(const std::string& subject);
    // Heartbeats to the paired opponent every `ms` from a thread of its own, as a game's host sends them.
    void StartBeating(int ms);

    const std::string& player() const { return m_endpoint.user; }
    int stage() const { return m_stage; }
    std::optional<dk::online::Matched> Match() const;
    // Pairings offered for our current search with a match id other than the first one's.
    int OtherPairings() const;
    // Milliseconds from the first search to the pairing; -1 before it.
    double MsToMatch() const;
    // Peer messages received from the paired opponent, and everything else that arrived.
    std::vector<dk::online::PeerMessage> FromOpponent() const;
    int Received() const;
    // When the last message of the opponent arrived (the relay time of a goal in the benchmark).
    Clock::time_point LastPeerArrival() const;
    bool LeftReceived() const;
    std::string LastError() const { return m_link ? m_link->LastError() : std::string(); }
    dk::NatsLink* link() { return m_link.get(); }

private:
    void OnMessage(const std::string& subject, const std::string& data);

    dk::NatsEndpoint m_endpoint;
    int m_stage;
    std::string m_name;
    std::unique_ptr<dk::NatsLink> m_link;
    uint64_t m_searchId = 0;
    Clock::time_point m_searchStarted{};

    mutable std::mutex m_mutex;
    std::optional<dk::online::Matched> m_match;
    Clock::time_point m_matchedAt{};
    int m_otherPairings = 0;
    std::vector<dk::online::PeerMessage> m_fromOpponent;
    Clock::time_point m_lastPeerArrival{};
    int m_received = 0;
    bool m_left = false;

    std::atomic<bool> m_beating{false};
    std::thread m_beats;
};

} // namespace online_test
