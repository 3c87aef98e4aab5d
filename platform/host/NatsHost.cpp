/*
 * Carries the game's versus play over a NATS server and turns what comes back into the callbacks
 * the game expects; the host's calls still go to the desktop host first. Start connects a link and
 * starts a ticker thread; both hand their work to the engine's mailbox, so the match state changes
 * on the game thread and needs no lock. A polled snapshot starts a search, the matchmaker's answer
 * makes it a match, and exits, silence or a lost connection end it. Stop must run before the state
 * is freed, because the ticker holds a plain pointer to it.
 */
#include "platform/host/NatsHost.h"

#if defined(DUNKAVOR_HAS_NATS)

#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

namespace dk {

namespace {
// The message kinds the online part answers (the numbering is shared with the game).
constexpr int kMsgMultiCancel = 503;
constexpr int kMsgGoalIn = 505;
constexpr int kMsgExit = 506;
constexpr int kMsgRetry = 508;

// RunHostCallback is given this object name, while the name below is a type name that goes through
// CallOnType.
constexpr const char* kBridge = "hNetworkMessage";
constexpr const char* kOpponentScore = "EnemyScoreView_m";

using WallClock = std::chrono::steady_clock;

// Cuts down to whole milliseconds, so 1.9 ms counts as 1. The steady clock keeps the timeouts
// right when the system time is changed.
long long MsSince(WallClock::time_point then, WallClock::time_point now) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count();
}

// "505|3|0" -> kind 505, first number 3; false for a text of another shape.
bool ReadMessage(const std::string& text, int& kind, int& first) {
    // Exactly three fields are wanted, so "505|3" is refused; the third one is not looked at.
    const auto fields = online::SplitBars(text);
    int64_t k = 0;
    int64_t n = 0;
    if (fields.size() != 3 || !online::ParseInt(fields[0], k) || !online::ParseInt(fields[1], n))
        return false;
    kind = static_cast<int>(k);
    first = static_cast<int>(n);
    return true;
}

// Twelve random hex digits after a "p" make it unlikely that two nameless players share an inbox.
// Letters and digits alone also keep the name within the character set that Start demands.
std::string MadeUpPlayerName() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string name = "p";
    for (int i = 0; i < 12; ++i)
        name += "0123456789abcdef"[nibble(entropy)];
    return name;
}
} // namespace

// The online state, owned by the host and shared (weakly) with the work it posts to the mailbox.
class NatsHost::Core : public std::enable_shared_from_this<NatsHost::Core> {
public:
    // Tick moves Idle to Searching, and a fitting answer in OnMatchmaker moves Searching to
    // Matched. A cancel, an exit from either side, the matchmaker's notice or a timeout leads back
    // to Idle.
    enum class State { Idle, Searching, Matched };

    Core(Engine& engine, NatsHostOptions options, VersusSnapshotProvider snapshot)
        : m_engine(engine), m_options(std::move(options)), m_snapshot(std::move(snapshot)) {
        // The name is settled once here, so the inbox, the search subjects and the log agree on it
        // for the host's whole life.
        m_player = m_options.endpoint.user.empty() ? MadeUpPlayerName() : m_options.endpoint.user;
        // Search ids only grow, across runs too: the matchmaker keeps a player's last one and takes
        // a lower or equal id for a repeat of an old search.
        m_searchCount = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count());
    }

    // Brings the online part up in order: check the name, connect, subscribe to the player's
    // inbox, then start the ticker. On false the reason is in error, and Stop clears away whatever
    // was already set up.
    bool Start(std::string& error) {
        if (!online::IsPlayerName(m_player)) {
            error = "the user name " + m_player + " cannot stand in a subject ([A-Za-z0-9_-], not \"mm\")";
            return false;
        }
        // weak_from_this gives an empty pointer until a shared_ptr owns the object, so this cannot
        // be done in the constructor.
        std::weak_ptr<Core> weak = weak_from_this();
        Engine& engine = m_engine;
        // Carries work from any thread to the game thread. The weak pointer turns work still
        // waiting in the mailbox into nothing once the Core is gone, but the engine is held by
        // plain reference and must outlive the link and the ticker.
        auto post = [weak, &engine](std::function<void(Core&)> work) {
            engine.mailbox().Post([weak, work = std::move(work)] {
                if (auto core = weak.lock())
                    work(*core);
            });
        };
        NatsEndpoint endpoint = m_options.endpoint;
        if (endpoint.clientName.empty())
            endpoint.clientName = "dunkavor " + m_player;
        // The state handler may run before m_link is assigned, even inside Connect, so it does no
        // more than post. Passing true lets Start succeed while the server is still down.
        m_link = NatsLink::Connect(
            endpoint, [post](bool up) { post([up](Core& core) { core.OnConnection(up); }); }, true, error);
        if (!m_link)
            return false;
        if (!m_link->Subscribe(online::InboxWildcard(m_player),
                               [post](const std::string& subject, const std::string& data) {
                                   // An oversized message is dropped on the library's thread,
                                   // before its text is copied into the mailbox. Only the count is
                                   // posted, because m_refused belongs to the game thread.
                                   if (data.size() > online::kMaxMessageBytes)
                                       return post([](Core& core) { ++core.m_refused; });
                                   post([subject, data](Core& core) { core.OnInbox(subject, data); });
                               })) {
            error = "cannot subscribe to " + online::InboxWildcard(m_player);
            return false;
        }
        // The thread does no work of its own beyond posting a tick. The pending flag keeps a
        // stalled game from piling them up: without it, a frame that hangs for one second at 50 ms
        // a tick would leave about 20 ticks to run in a row.
        m_ticker = std::thread([this, post] {
            std::unique_lock<std::mutex> lock(m_tickMutex);
            while (!m_stopping) {
                m_tickWake.wait_for(lock, std::chrono::milliseconds(m_options.tickMs));
                if (!m_stopping && !m_tickPending.exchange(true))
                    post([](Core& core) {
                        // Cleared before Tick runs, so the ticker may queue the next one while
                        // this one is still at work.
                        core.m_tickPending = false;
                        core.Tick();
                    });
            }
        });
        m_engine.log().Write("online: player " + m_player + " on " + endpoint.servers.front());
        return true;
    }

    // The ticker is joined first, since it uses this object. Then the last word goes out while the
    // link still exists, and the link is taken down at the end. A failed Start or a second call is
    // fine: the joinable and null checks skip what is not there.
    void Stop() {
        {
            // Setting the flag under the ticker's mutex keeps the wake-up from falling between its
            // check and its wait, which would cost another tickMs.
            std::lock_guard<std::mutex> lock(m_tickMutex);
            m_stopping = true;
        }
        m_tickWake.notify_all();
        if (m_ticker.joinable())
            m_ticker.join();
        if (m_link && m_state == State::Matched)
            SendPeer(online::PeerKind::Exit);
        if (m_link && m_state == State::Searching)
            CancelSearch();
        // Gives the goodbye up to 200 ms to reach the server before the connection closes, so the
        // other side need not wait for the silence limit.
        if (m_link)
            m_link->Flush(200);
        m_link.reset();
    }

    // A message text of the game (game thread).
    void OnGameMessage(const std::string& text) {
        // Acts on the messages that matter in the current state and ignores the rest: a goal, an
        // exit or a rematch without a match sends nothing, and so does a goal whose number is not
        // 2 or 3.
        int kind = 0;
        int first = 0;
        if (!ReadMessage(text, kind, first))
            return;
        if (kind == kMsgMultiCancel) {
            if (m_state == State::Searching)
                CancelSearch();
            else if (m_state == State::Matched) // cancelled while the pairing was on its way
                OpponentGone("the player cancelled after the pairing"); // the computer takes it, if it comes
        } else if (kind == kMsgGoalIn && m_state == State::Matched && (first == 2 || first == 3)) {
            SendPeer(online::PeerKind::Goal, first);
        } else if (kind == kMsgExit && m_state == State::Matched) {
            // The game itself is leaving, so it gets no NativeOppExit, unlike in OpponentGone.
            LeaveMatch();
        } else if (kind == kMsgRetry && m_state == State::Matched) {
            SendPeer(online::PeerKind::Retry);
        }
    }

    // "connecting" lasts until the first connection; a later loss still shows the search or match
    // state. It reads unlocked fields, so call it on the game thread.
    std::string StateName() const {
        if (!m_everConnected)
            return "connecting";
        switch (m_state) {
        case State::Searching:
            return "searching";
        case State::Matched:
            return "matched";
        case State::Idle:
            break;
        }
        return "idle";
    }

    const std::string& player() const { return m_player; }
    int refused() const { return m_refused; }

private:
    // Notes the two times WatchMatch measures from. A running search is sent again at once after a
    // reconnect, as Tick holds back its repeats while the link is down; it keeps its id, so the
    // matchmaker can see it as a repeat.
    void OnConnection(bool up) {
        const auto now = WallClock::now();
        m_connected = up;
        if (up) {
            m_everConnected = true;
            m_upSince = now;
            m_engine.log().Write("online: connected");
            if (m_state == State::Searching)
                SendSearch(now);
        } else {
            m_downSince = now;
            m_engine.log().Write("online: connection lost; reconnecting");
        }
    }

    // Compares what the game shows with the state and moves one step. Without a snapshot provider
    // the default snapshot says "not searching", so no search ever starts.
    void Tick() {
        const auto now = WallClock::now();
        const VersusSnapshot snapshot = m_snapshot ? m_snapshot() : VersusSnapshot{};
        switch (m_state) {
        case State::Idle:
            if (snapshot.searching && m_everConnected)
                StartSearch(snapshot, now);
            break;
        case State::Searching:
            if (!snapshot.searching)
                CancelSearch(); // the panel went, or the computer took the match
            else if (m_connected && MsSince(m_searchSent, now) >= m_options.searchRepeatMs)
                SendSearch(now); // a matchmaker may have gone down with it
            break;
        case State::Matched:
            WatchMatch(now);
            break;
        }
    }

    // Fixes the id, stage and profile for the whole search; the repeats send this same m_search.
    // The count is raised before use, so a count of 1000 gives the first search id 1001.
    void StartSearch(const VersusSnapshot& snapshot, WallClock::time_point now) {
        m_search.searchId = ++m_searchCount;
        m_search.stage = snapshot.stage;
        m_search.profile = snapshot.profile;
        m_state = State::Searching;
        m_engine.log().Write("online: searching in stage " + std::to_string(snapshot.stage));
        SendSearch(now);
    }

    void SendSearch(WallClock::time_point now) {
        m_searchSent = now;
        m_link->Publish(online::SearchSubject(m_player), online::FormatSearch(m_search));
    }

    // The id tells the matchmaker which search is meant. A pairing already on its way then finds
    // the state Idle, and OnMatchmaker answers that opponent with an exit.
    void CancelSearch() {
        m_link->Publish(online::CancelSubject(m_player), std::to_string(m_search.searchId));
        m_state = State::Idle;
        m_engine.log().Write("online: search cancelled");
    }

    // Ends the match on our side and tells both the opponent and the matchmaker, without a
    // callback to the game.
    void LeaveMatch() {
        SendPeer(online::PeerKind::Exit);
        // The matchmaker forgets the pairing, so a repeat of the old search is not answered with it.
        m_link->Publish(online::CancelSubject(m_player), std::to_string(m_search.searchId));
        m_state = State::Idle;
    }

    void WatchMatch(WallClock::time_point now) {
        // While our own link is down the opponent's beats cannot arrive, so its silence proves
        // nothing; only the length of our outage counts here.
        if (!m_connected) {
            if (MsSince(m_downSince, now) >= m_options.connectionLostMs)
                OpponentGone("our connection stayed down");
            return;
        }
        if (MsSince(m_beatSent, now) >= m_options.beatMs) {
            m_beatSent = now;
            SendPeer(online::PeerKind::Beat);
        }
        // The later of the last word heard and a shifted reconnect time. With the defaults the
        // shift is 1500 - 700 = 800: reconnected at 10000 and last heard at 9000, it gives 10800,
        // so the opponent is given up at 11500, 1500 ms after the reconnect. Measured from 9000
        // alone, the 700 ms would already have run out at the reconnect.
        const auto heardOrBack =
            std::max(m_lastHeard, m_upSince + std::chrono::milliseconds(m_options.reconnectGraceMs -
                                                                        m_options.opponentSilentMs));
        if (MsSince(heardOrBack, now) >= m_options.opponentSilentMs)
            OpponentGone("no heartbeat");
    }

    // LeaveMatch comes first, so the state is Idle when the game hears of it, and an exit message
    // it sends in reply is ignored.
    void OpponentGone(const char* why) {
        m_engine.log().Write(std::string("online: the opponent has left (") + why + ")");
        LeaveMatch();
        RunHostCallback(m_engine, kBridge, "NativeOppExit", "");
    }

    // Filters a message before it may touch the game: the subject must name us as the receiver,
    // and the sender must be the matchmaker or the current opponent. The sender is read from the
    // subject, not from the data.
    void OnInbox(const std::string& subject, const std::string& data) {
        std::string from;
        std::string to;
        if (!online::ParsePeerSubject(subject, from, to) || to != m_player)
            return Refuse(subject, "subject");
        // Handled ahead of the match check, because a pairing arrives while the state is still
        // Searching.
        if (from == online::kMatchmakerName)
            return OnMatchmaker(data);
        // Beats still under way when a match ends land here too, so a few refusals after a match
        // are normal.
        if (m_state != State::Matched || from != m_opponent)
            return Refuse(subject, "not the opponent");
        // The match id keeps out late messages of an earlier match against the same opponent.
        const auto message = online::ParsePeer(data);
        if (!message || message->matchId != m_matchId)
            return Refuse(subject, "malformed or another match");
        const auto now = WallClock::now();
        // Set before the goal check, so a goal refused for its pace still counts as a sign of
        // life.
        m_lastHeard = now;
        switch (message->kind) {
        case online::PeerKind::Beat:
            break;
        case online::PeerKind::Goal:
            if (!TakeGoalToken(now))
                return Refuse(subject, "goals too fast");
            // Counts accepted goals only; zero tells TakeGoalToken that the bucket has yet to be
            // filled.
            ++m_goalsHeard;
            RunCallbackOnType(kOpponentScore, "NativeAddScore", std::to_string(message->points));
            break;
        case online::PeerKind::Retry:
            RunHostCallback(m_engine, kBridge, "RecvMultiRematch", "");
            break;
        case online::PeerKind::Exit:
            // The opponent ended it, so no exit is sent back.
            m_state = State::Idle;
            m_engine.log().Write("online: the opponent has left the match");
            RunHostCallback(m_engine, kBridge, "NativeOppExit", "");
            break;
        }
    }

    // A token bucket: goalBurst goals at once, refilled by one every minGoalGapMs.
    bool TakeGoalToken(WallClock::time_point now) {
        // With the defaults the bucket holds 7, and 250 ms bring back one token. After seven goals
        // at once it is empty; a goal 125 ms later finds 0.5 and is refused, and one 125 ms after
        // that finds 1.0 and passes. The max calls keep a zero option from blocking every goal or
        // dividing by zero.
        const double burst = static_cast<double>(std::max(1, m_options.goalBurst));
        if (m_goalsHeard == 0)
            m_goalTokens = burst;
        else
            m_goalTokens = std::min(burst, m_goalTokens + static_cast<double>(MsSince(m_lastGoal, now)) /
                                                              std::max(1, m_options.minGoalGapMs));
        // Moved on for a refused goal as well, since the time up to now is already in m_goalTokens
        // and would otherwise be counted twice.
        m_lastGoal = now;
        if (m_goalTokens < 1.0)
            return false;
        m_goalTokens -= 1.0;
        return true;
    }

    void OnMatchmaker(const std::string& data) {
        if (auto left = online::ParseLeft(data)) {
            // A notice about another match is dropped quietly and not counted as refused.
            if (m_state == State::Matched && *left == m_matchId) {
                m_state = State::Idle;
                m_engine.log().Write("online: the opponent cancelled");
                RunHostCallback(m_engine, kBridge, "NativeOppExit", "");
            }
            return;
        }
        const auto matched = online::ParseMatched(data);
        if (!matched)
            return Refuse("matchmaker", "malformed");
        // A pairing for a search we no longer run, such as 1001 while 1002 is running. The other
        // player is told at once, with that pairing's own match id, since its side would refuse an
        // exit carrying a different one.
        if (m_state != State::Searching || matched->searchId != m_search.searchId) {
            if (!(m_state == State::Matched && matched->matchId == m_matchId)) // a repeat of our pairing
                m_link->Publish(online::PeerSubject(m_player, matched->opponent),
                                online::FormatPeer({matched->matchId, online::PeerKind::Exit, 0}));
            return;
        }
        // The state, match id and opponent are in place before the callbacks run, so a message the
        // game sends in answer to one of them goes to the right player.
        m_state = State::Matched;
        m_matchId = matched->matchId;
        m_opponent = matched->opponent;
        // Starts the match's clocks afresh: a full goal bucket at the first goal, the whole
        // silence limit for the opponent's first word, and a beat of ours due at the next tick.
        m_goalsHeard = 0;
        m_lastHeard = WallClock::now();
        m_beatSent = {};
        const online::Profile& p = matched->profile;
        m_engine.log().Write("online: matched with " + m_opponent + " in " + m_matchId);
        RunHostCallback(m_engine, kBridge, "NativeOppUpgrade",
                        std::to_string(p.ballUp) + "|" + std::to_string(p.rimUp) + "|" +
                            std::to_string(p.bonusUp) + "|" + std::to_string(p.winRate));
        RunHostCallback(m_engine, kBridge, "OppName", p.name);
        // The first field is "0" for the side the matchmaker marked as first and "1" for the
        // other.
        RunHostCallback(m_engine, kBridge, "OppNation",
                        std::string(matched->first ? "0" : "1") + "|" + p.nation);
        RunHostCallback(m_engine, kBridge, "NativeMultiMsg", "502|" + m_opponent);
    }

    // Uses the stored match id and opponent, so it makes sense only once a pairing has set them.
    // Points stay 0 except for a goal.
    void SendPeer(online::PeerKind kind, int points = 0) {
        m_link->Publish(online::PeerSubject(m_player, m_opponent),
                        online::FormatPeer({m_matchId, kind, points}));
    }

    void RunCallbackOnType(const char* type, const char* method, const std::string& text) {
        std::string why;
        if (!m_engine.operations().CallOnType(m_engine, type, method, text, &why))
            m_engine.log().Write(std::string("host callback not delivered: ") + type + "." + method + " (" +
                                 why + ")");
    }

    // Logs refusals 1 to 20 and then those whose number divides by 1000. Oversized messages raise
    // the same count in Start without a log line.
    void Refuse(const std::string& where, const char* why) {
        ++m_refused;
        if (m_refused <= 20 || m_refused % 1000 == 0) // a flood must not flood the log as well
            m_engine.log().Write("online: refused a message on " + where + " (" + why + "), " +
                                 std::to_string(m_refused) + " so far");
    }

    Engine& m_engine;
    NatsHostOptions m_options;
    VersusSnapshotProvider m_snapshot;
    std::string m_player;
    // Null before Start has connected and again after Stop.
    std::unique_ptr<NatsLink> m_link;

    State m_state = State::Idle;
    bool m_connected = false;
    bool m_everConnected = false;
    WallClock::time_point m_upSince{};
    WallClock::time_point m_downSince{};
    uint64_t m_searchCount = 0;
    // Kept after the pairing, because LeaveMatch needs its id to make the matchmaker forget it.
    online::Search m_search;
    WallClock::time_point m_searchSent{};
    std::string m_matchId;
    std::string m_opponent;
    WallClock::time_point m_lastHeard{};
    WallClock::time_point m_beatSent{};
    WallClock::time_point m_lastGoal{};
    double m_goalTokens = 0.0; // goals the opponent may still score at once
    int m_goalsHeard = 0;
    int m_refused = 0;

    // Must be joined before the Core goes: destroying a joinable std::thread ends the program.
    std::thread m_ticker;
    std::mutex m_tickMutex;
    std::condition_variable m_tickWake;
    // Guarded by m_tickMutex, whereas the flag below is atomic because the game thread clears it
    // without that lock.
    bool m_stopping = false;
    std::atomic<bool> m_tickPending{false}; // one tick in the mailbox at a time
};

// m_desktop is declared before m_core and so is built first; options.desktop is read before
// options is moved away.
NatsHost::NatsHost(Engine& engine, NatsHostOptions options, VersusSnapshotProvider snapshot)
    : m_desktop(std::make_shared<DesktopHost>(engine, options.desktop)),
      m_core(std::make_shared<Core>(engine, std::move(options), std::move(snapshot))) {}

NatsHost::~NatsHost() {
    m_core->Stop();
}

bool NatsHost::Start(std::string& error) {
    return m_core->Start(error);
}

void NatsHost::CallActivity(const std::string& method, const std::string& text) {
    // The desktop host sees the message even when the online part acts on it as well.
    m_desktop->CallActivity(method, text);
    if (method == host_method::kGetCSMessage)
        m_core->OnGameMessage(text);
}

std::string NatsHost::CallApp(const std::string& method) {
    return m_desktop->CallApp(method);
}

void NatsHost::CallAppWithText(const std::string& method, const std::string& text) {
    m_desktop->CallAppWithText(method, text);
}

const std::string& NatsHost::PlayerName() const {
    return m_core->player();
}
std::string NatsHost::StateName() const {
    return m_core->StateName();
}
int NatsHost::RefusedMessages() const {
    return m_core->refused();
}

std::shared_ptr<NatsHost> InstallNatsHost(Engine& engine, NatsHostOptions options,
                                          VersusSnapshotProvider snapshot, std::string& error) {
    auto host = std::make_shared<NatsHost>(engine, std::move(options), std::move(snapshot));
    // On failure the engine keeps the host it had, and dropping the new one runs Stop.
    if (!host->Start(error))
        return nullptr;
    InstallHost(engine, std::make_shared<RecordingHost>(host));
    return host;
}

} // namespace dk

#endif // DUNKAVOR_HAS_NATS
