#pragma once

#include "app/autoplay/Bot.h"
#include "app/autoplay/ChallengeBot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dk {
class Engine;
}

namespace autoplay {

enum class MatchResult { Win, Lose, Draw };

// What one versus match came to: the result panel's scores and payout, and the coins after it.
struct MatchReport {
    int match = 0; // 1-based
    int score = 0; // the player's
    int oppScore = 0;
    MatchResult result = MatchResult::Draw;
    int goals = 0;             // the player's goals in this match
    long long stake = 0;       // taken when the match started
    long long coins = 0;       // paid by the result panel: its coins and its bonus
    long long coinBalance = 0; // after the payout, back in the menu
    bool remote = false;       // the opponent was a remote player when the match began
    bool rematch = false;      // began as a rematch of the match before, without a search
    std::string oppName;
};

// A challenge run the bot played to earn the coins of a stake it could not pay.
struct EarningReport {
    int run = 0; // 1-based, over the whole session
    int goals = 0;
    long long coins = 0; // credited when the run ended
    long long coinBalance = 0;
};

// Plays whole versus matches of one stage against the computer, the way a player does: in the main
// menu it opens the versus tab and enters the stage; the waiting room finds no remote opponent on
// this host, so after eight seconds the computer takes the match; on the court it throws (see
// Shooter); on the result panel it reads the outcome and searches a new opponent, or leaves for the
// menu when the coins cannot pay the next stake. Against a remote opponent who is still there it
// asks for a rematch (but not after its last match, which it leaves). When the coins cannot pay,
// it plays challenge runs of stage 1 until they can, as long as the shortfall is one a few runs can
// earn.
class VersusBot : public Bot {
public:
    // The largest shortfall the bot earns in challenge runs before a match; a larger one stops it.
    static constexpr long long kMostCoinsToEarn = 1000;
    static constexpr int kMostEarningRuns = 40; // in a row, for one shortfall

    VersusBot(int stage, uint32_t seed, AimError error = {});

    void BeforeFrame(dk::Engine& engine) override;
    // The match clock runs, the player's rim has begun to move and the computer has scored.
    bool InSteadyPlay(dk::Engine& engine) const override;

    int MatchesFinished() const { return m_matchesFinished; }
    // The matches the session plays: after the last one the bot leaves instead of asking a rematch.
    void SetMatchesWanted(int matches) { m_matchesWanted = matches; }
    int EarningRuns() const { return m_earningRuns; }
    // Reports since the last call.
    std::vector<MatchReport> TakeMatchReports();
    std::vector<EarningReport> TakeEarningReports();

protected:
    void Act(dk::Engine& engine) override;
    void SceneLoaded(dk::Engine& engine) override;

private:
    void InMenu(dk::Engine& engine);
    void InMatch(dk::Engine& engine);
    void ReadResult(dk::Engine& engine);
    void FinishMatch();
    void StartEarning();
    void WhileEarning(dk::Engine& engine);
    long long Stake() const;

    int m_stage;
    ChallengeBot m_earner;
    std::vector<MatchReport> m_matchReports;
    std::vector<EarningReport> m_earningReports;
    MatchReport m_current;
    bool m_resultRead = false; // m_current holds a finished match not reported yet
    int m_goalsAtStart = 0;    // the game's goal count when the versus court came up
    int m_matchesFinished = 0;
    bool m_earning = false;
    int m_earningRuns = 0;
    int m_earningRunsInARow = 0;
    int m_earnerRunsSeen = 0;
    EarningReport m_earnerRun;
    bool m_opponentRemote = false; // of the match on the court
    bool m_rematch = false;
    std::string m_oppName;
    int m_matchesWanted = 0;       // 0: no end (the bot asks for every rematch it can)
    int m_rematchFrames = 0;       // frames since the bot asked for a rematch
    long long m_waitingFrames = 0; // frames the waiting panel has been up
    int m_resultFrames = 0;        // frames on the result panel without a button to tap
};

} // namespace autoplay
