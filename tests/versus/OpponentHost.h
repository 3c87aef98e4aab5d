#pragma once

// A test host that plays a remote opponent's side of a versus match, on top of the headless engine's
// recording host. When the game starts a search (MSG_MULTIGAME) it writes the opponent's picture file
// and, on its schedule, reports the opponent (OppName, OppNation, NativeOppUpgrade) and confirms the
// match (NativeMultiMsg 502). During the match it scores for the opponent (NativeAddScore), can leave
// (NativeOppExit) and asks for or answers a rematch (RecvMultiRematch). Everything it sends goes
// through the engine's mailbox, as a platform side's callbacks do.

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "versus/MSG_KIND.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace versustest {

struct OpponentProfile {
    std::string name = "Kazuhiro";
    std::string nation = "jp";
    std::string upgrades = "2|3|4|57"; // ball, rim, bonus, win rate
    bool picture = true;               // writes "/oppIcon.png" before reporting the opponent
};

class OpponentHost {
public:
    explicit OpponentHost(dk::Engine& engine) : m_engine(engine) {
        dk::RecordingHostOf(engine)->onCall = [this](const dk::HostCall& call) {
            if (call.method == dk::host_method::kGetCSMessage)
                OnMessage(call.text);
        };
    }

    // The matchmaking: when the game starts a search, a remote opponent is found after revealAfter
    // seconds and the match confirmed confirmAfter seconds after the search began; with answersSearch
    // false the host stays silent and the computer fallback takes over.
    bool answersSearch = false;
    float revealAfter = 2.0f;
    float confirmAfter = 3.0f;
    OpponentProfile profile;
    // The opponent agrees to a rematch the player asks for, after this many seconds.
    bool agreesToRematch = true;
    float rematchAnswerAfter = 0.5f;

    // What the game told the host, by kind.
    int searches = 0, cancels = 0, exits = 0, retries = 0, goals = 0;

    // Delivers the actions that are due; called before every frame.
    void Tick() {
        const double now = m_engine.time().unscaledTime;
        std::vector<Action> due;
        for (auto it = m_schedule.begin(); it != m_schedule.end();) {
            if (it->at <= now) {
                due.push_back(*it);
                it = m_schedule.erase(it);
            } else {
                ++it;
            }
        }
        for (const Action& action : due)
            action.run();
    }

    // The opponent's side, at once.
    void Scores(int points) { ToScoreDisplay("NativeAddScore", std::to_string(points)); }
    void Leaves() { ToBridge("NativeOppExit", ""); }
    void AsksRematch() { ToBridge("RecvMultiRematch", ""); }
    bool Pending() const { return !m_schedule.empty(); }

private:
    struct Action {
        double at;
        std::function<void()> run;
    };

    void After(float seconds, std::function<void()> run) {
        m_schedule.push_back({m_engine.time().unscaledTime + seconds, std::move(run)});
    }
    void ToBridge(const std::string& method, const std::string& text) {
        dk::DeliverHostCallback(m_engine, "hNetworkMessage", method, text);
    }
    // The host addresses the opponent's score display by its object's name.
    void ToScoreDisplay(const std::string& method, const std::string& text) {
        dk::DeliverHostCallback(m_engine, "EnemyScoreView_m", method, text);
    }

    void OnMessage(const std::string& text) {
        const std::string kind = text.substr(0, text.find('|'));
        if (kind == std::to_string(MSG_MULTIGAME)) {
            ++searches;
            if (answersSearch)
                FindOpponent();
        } else if (kind == std::to_string(MSG_MULTICANCEL)) {
            ++cancels;
            m_schedule.clear();
        } else if (kind == std::to_string(MSG_EXIT)) {
            ++exits;
        } else if (kind == std::to_string(MSG_RETRY)) {
            ++retries;
            if (agreesToRematch && !m_askedRematch)
                After(rematchAnswerAfter, [this] { AsksRematch(); });
            m_askedRematch = false;
        } else if (kind == std::to_string(MSG_GOALIN)) {
            ++goals;
        }
    }

    void FindOpponent() {
        After(revealAfter, [this] {
            if (profile.picture)
                WritePicture();
            ToBridge("OppName", profile.name);
            ToBridge("OppNation", "1|" + profile.nation);
            ToBridge("NativeOppUpgrade", profile.upgrades);
        });
        After(confirmAfter, [this] { ToBridge("NativeMultiMsg", std::to_string(MSG_MULTISTART) + "|yes"); });
    }

    // A real picture file where the host writes the opponent's picture.
    void WritePicture() {
        std::error_code error;
        std::filesystem::copy_file(m_engine.paths().assetsPath +
                                       "/UI/etc/GoogleIcon/multi_matching_profile3.png",
                                   m_engine.paths().persistentDataPath + "/oppIcon.png",
                                   std::filesystem::copy_options::overwrite_existing, error);
    }

public:
    // The opponent asks first: its own request is out, so the player's MSG_RETRY needs no answer.
    void AsksRematchFirst() {
        m_askedRematch = true;
        AsksRematch();
    }

private:
    dk::Engine& m_engine;
    std::vector<Action> m_schedule;
    bool m_askedRematch = false;
};

} // namespace versustest
