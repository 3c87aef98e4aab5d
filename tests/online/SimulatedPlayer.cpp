/*
 * Plays one online player over a NATS connection: it publishes searches, cancels and peer
 * messages, and records what comes back. Arriving messages go through the inbox subscription to
 * OnMessage, which fills the fields under m_mutex; the getters copy them out under the same mutex,
 * so a test can poll while messages arrive. Connect has to succeed before anything is published,
 * because the link exists only from then on.
 */
#include "SimulatedPlayer.h"

namespace online_test {

namespace online = dk::online;

SimulatedPlayer::SimulatedPlayer(dk::NatsEndpoint endpoint, int stage, std::string name)
    : m_endpoint(std::move(endpoint)), m_stage(stage), m_name(std::move(name)),
      m_searchId(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count())) {
} // above any id this user searched with before, as the host's

SimulatedPlayer::~SimulatedPlayer() {
    // Cleared before the join, or the loop would never end. The join can take one whole beat
    // interval, as the thread may be asleep.
    m_beating = false;
    if (m_beats.joinable())
        m_beats.join();
}

void SimulatedPlayer::StartBeating(int ms) {
    // Set before the thread starts, otherwise its first check could read false and end the loop at
    // once.
    m_beating = true;
    m_beats = std::thread([this, ms] {
        while (m_beating) {
            // SendPeer publishes nothing while there is no match, so beating may start before the
            // pairing and takes effect once an opponent is known.
            SendPeer(online::PeerKind::Beat);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    });
}

bool SimulatedPlayer::Connect(std::string& error) {
    m_link = dk::NatsLink::Connect(m_endpoint, nullptr, false, error);
    if (!m_link)
        return false;
    if (!m_link->Subscribe(
            online::InboxWildcard(m_endpoint.user),
            [this](const std::string& subject, const std::string& data) { OnMessage(subject, data); })) {
        error = "cannot subscribe";
        return false;
    }
    return m_link->Flush(2000);
}

void SimulatedPlayer::Search(bool repeat) {
    // A repeat keeps the id, so an answer to an earlier send still matches, and MsToMatch still
    // counts from the first send. A new search forgets the old pairing, but m_left, m_fromOpponent
    // and m_received keep adding up.
    if (!repeat) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_searchId;
        m_searchStarted = Clock::now();
        m_match.reset();
        m_otherPairings = 0;
    }
    online::Search search;
    search.searchId = m_searchId;
    search.stage = m_stage;
    search.profile.name = m_name;
    search.profile.nation = "kr";
    m_link->Publish(online::SearchSubject(m_endpoint.user), online::FormatSearch(search));
}

void SimulatedPlayer::Cancel() {
    m_link->Publish(online::CancelSubject(m_endpoint.user), std::to_string(m_searchId));
}

void SimulatedPlayer::SendPeer(online::PeerKind kind, int points) {
    // Match() copies under the lock and releases it, so publishing does not hold up OnMessage.
    std::optional<online::Matched> match = Match();
    if (match)
        m_link->Publish(online::PeerSubject(m_endpoint.user, match->opponent),
                        online::FormatPeer({match->matchId, kind, points}));
}

bool SimulatedPlayer::PublishRaw(const std::string& subject, const std::string& data) {
    return m_link->Publish(subject, data);
}

bool SimulatedPlayer::SubscribeRaw(const std::string& subject) {
    return m_link->Subscribe(subject, [this](const std::string&, const std::string&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_received;
    });
}

void SimulatedPlayer::OnMessage(const std::string& subject, const std::string& data) {
    std::string from;
    std::string to;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before the subject is parsed, so a message dropped further down still shows in
    // Received().
    ++m_received;
    if (!online::ParsePeerSubject(subject, from, to))
        return;
    if (from == online::kMatchmakerName) {
        if (online::ParseLeft(data)) {
            m_left = true;
        } else if (auto matched = online::ParseMatched(data); matched && matched->searchId == m_searchId) {
            // The first pairing stays. Offers of m1-1, m1-1 again and m1-2 leave m1-1 as the match
            // and m_otherPairings at 1.
            if (!m_match) {
                m_match = *matched;
                m_matchedAt = Clock::now();
            } else if (matched->matchId != m_match->matchId) {
                ++m_otherPairings;
            }
        }
        return;
    }
    // Before a pairing, or from another sender, a peer message raises the count but is not
    // recorded.
    if (m_match && from == m_match->opponent)
        if (auto message = online::ParsePeer(data)) {
            m_fromOpponent.push_back(*message);
            m_lastPeerArrival = Clock::now();
            if (message->kind == online::PeerKind::Exit)
                m_left = true;
        }
}

std::optional<online::Matched> SimulatedPlayer::Match() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_match;
}

int SimulatedPlayer::OtherPairings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_otherPairings;
}

double SimulatedPlayer::MsToMatch() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_match ? std::chrono::duration<double, std::milli>(m_matchedAt - m_searchStarted).count() : -1.0;
}

std::vector<online::PeerMessage> SimulatedPlayer::FromOpponent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fromOpponent;
}

int SimulatedPlayer::Received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

SimulatedPlayer::Clock::time_point SimulatedPlayer::LastPeerArrival() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastPeerArrival;
}

bool SimulatedPlayer::LeftReceived() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_left;
}

} // namespace online_test
