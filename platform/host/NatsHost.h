#pragma once

#include "platform/host/DesktopHost.h"
#include "platform/host/NatsLink.h"
#include "platform/host/OnlineProtocol.h"

#include <functional>
#include <memory>
#include <string>

namespace dk {

// What the game state says about the player's versus search, read on the game thread. The game
// never tells the host its stage or upgrade levels, so the app layer supplies this.
struct VersusSnapshot {
    bool searching = false; // the waiting panel is up, no opponent is shown and no computer was chosen
    int stage = 0;          // 1..6
    online::Profile profile;
};
using VersusSnapshotProvider = std::function<VersusSnapshot()>;

struct NatsHostOptions {
    DesktopHostOptions desktop;
    NatsEndpoint endpoint;       // its user is the player's name on the server; empty: one made up per run
    int tickMs = 50;             // how often the host looks at the game and the clock
    int beatMs = 150;            // a heartbeat to the opponent while matched
    int opponentSilentMs = 700;  // no word from the opponent this long: it has left
    int reconnectGraceMs = 1500; // after our own reconnect, the opponent gets this long to come back
    int connectionLostMs = 3000; // our own connection down this long during a match: the match is lost
    int searchRepeatMs = 1000;   // a search is sent again this often until it is answered
    int minGoalGapMs = 250;      // the opponent's goals may come one per this on average ...
    int goalBurst = 7;           // ... and this many at once (a rack's balls landing together, or goals
                                 // that a stalled frame or link delivers together); more are a flood
};

// The desktop host with online versus: everything DesktopHost does, and versus searches that go to
// the matchmakers on a NATS server instead of falling back to the computer. It gives the game the
// callbacks a phone's host gives:
// - a search starts when the waiting panel comes up (the snapshot says so) and is cancelled by
//   message 503, or when the panel goes or the computer takes over;
// - a pairing becomes "NativeOppUpgrade", "OppName", "OppNation" and "NativeMultiMsg" 502;
// - message 505 is relayed to the opponent, whose goals arrive as "NativeAddScore" (2 or 3 points,
//   from the paired opponent and this match only);
// - message 506 tells the opponent we left, 508 asks for a rematch ("RecvMultiRematch" on the other side);
// - the opponent's exit, its silence (no heartbeat for opponentSilentMs) or our own connection down
//   for connectionLostMs during a match give "NativeOppExit".
// All of it runs on the game thread: the client library's threads only post to the mailbox.
class NatsHost : public Host {
public:
    NatsHost(Engine& engine, NatsHostOptions options, VersusSnapshotProvider snapshot);
    ~NatsHost() override;
    // Connects (a server that is not up yet is retried in the background); false with the reason
    // when the endpoint is refused outright.
    bool Start(std::string& error);

    void CallActivity(const std::string& method, const std::string& text) override;
    std::string CallApp(const std::string& method) override;
    void CallAppWithText(const std::string& method, const std::string& text) override;

    DesktopHost& desktop() { return *m_desktop; }
    // The player's user name on the server.
    const std::string& PlayerName() const;
    // "connecting", "idle", "searching" or "matched" (tests and the log).
    std::string StateName() const;
    // Messages of the opponent (or anyone else) that were refused: wrong sender, match, shape or pace.
    int RefusedMessages() const;

    class Core;

private:
    std::shared_ptr<DesktopHost> m_desktop;
    std::shared_ptr<Core> m_core;
};

// Installs a NATS host as the engine's host, wrapped in a RecordingHost as the desktop host is.
// Null with the reason when the endpoint is refused outright (a server that is down is retried).
std::shared_ptr<NatsHost> InstallNatsHost(Engine& engine, NatsHostOptions options,
                                          VersusSnapshotProvider snapshot, std::string& error);

} // namespace dk
