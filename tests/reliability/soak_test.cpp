// The autoplay bots play challenge runs and versus matches with the save file rewritten throughout;
// at the end a reload of the folder gives exactly the lasting state the game saved last.
// DUNKAVOR_SOAK_RUNS and DUNKAVOR_SOAK_MATCHES set the number of runs and matches (2 each by default;
// the long soak is 200 of each, see docs/RELIABILITY.md).

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "services/SCENENUM.h"
#include "tests/reliability/SavedState.h"
#include "versus/MultiStake.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr int kSaveEveryFrames = 97; // an extra save now and then, between the game's own
constexpr long long kFramesPerRoundLimit = 60LL * 60 * 30; // half an hour of game time per run or match

int CountFrom(const char* variable) {
    const char* text = std::getenv(variable);
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 2;
}

app::GameOptions OptionsIn(const autoplay::ScratchFolder& folder) {
    app::GameOptions game;
    game.dataDir = folder.Path() + "/data";
    game.cacheDir = folder.Path() + "/cache";
    return game;
}

// Plays until `finished` says `rounds` are done, calling `look` after every frame and saving every
// few frames besides the game's own saves; then saves once more. The lasting state of that last save.
template <class BotType>
std::string PlayWithSaves(autoplay::BotSession<BotType>& session, int rounds,
                          const std::function<int()>& finished, const std::function<void()>& look) {
    EXPECT_TRUE(session.HasMainMenu());
    long long frame = 0;
    const bool done = session.FramesUntil(
        [&] {
            if (++frame % kSaveEveryFrames == 0)
                hDataManager::getInstance()->SaveData();
            look();
            return finished() >= rounds || !session.bot().Stuck().empty();
        },
        kFramesPerRoundLimit * rounds);
    EXPECT_TRUE(done) << "the bot did not finish in time";
    EXPECT_EQ(session.bot().Stuck(), "");
    hDataManager::getInstance()->SaveData();
    return SaveFile::Compose("", *hDataManager::getInstance());
}

// The save file holds exactly the last saved state, and the game started afresh on the folder holds
// it too; only its save generation has moved on to the next one.
void ExpectReloadEquals(const autoplay::ScratchFolder& folder, const std::string& lastSaved) {
    const reliability::SavedState saved = reliability::ReadSaved(folder.Path() + "/data");
    ASSERT_TRUE(saved.report.Complete()) << saved.report.Describe();
    EXPECT_EQ(saved.Canonical(), lastSaved);

    auto engine = app::CreateGameEngine(OptionsIn(folder));
    engine->MakeCurrent();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(reliability::WithoutGeneration(SaveFile::Compose("", *hDataManager::getInstance())),
              reliability::WithoutGeneration(lastSaved));
}

TEST(Soak, ChallengeRunsEndWithTheLastSaveReloadingExactly) {
    autoplay::ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const int runs = CountFrom("DUNKAVOR_SOAK_RUNS");
    int levels = 0;
    int passed = 0;
    std::string lastSaved;
    {
        autoplay::ChallengeSession session(OptionsIn(folder), 1, 2024);
        autoplay::ChallengeBot& bot = session.bot();
        lastSaved = PlayWithSaves(
            session, runs, [&] { return bot.RunsFinished(); },
            [&] {
                for (const autoplay::LevelReport& report : bot.TakeReports()) {
                    ++levels;
                    passed += report.passed ? 1 : 0;
                    EXPECT_GE(report.score, 2 * report.goals) << "a goal is worth 2 or 3";
                    EXPECT_LE(report.score, 3 * report.goals) << "a goal is worth 2 or 3";
                }
            });
    }
    EXPECT_GE(levels, runs) << "every run ends in a level result";
    EXPECT_GE(passed, runs) << "the bot passes level 1 of stage 1 in most runs";
    ExpectReloadEquals(folder, lastSaved);
}

// Follows the coins through the versus matches: the stake taken when a match starts, the result
// panel's payout when it ends, and the coins of the challenge runs that earned a stake. From the first
// match on, every coin balance the bot reports must be the one this ledger expects.
class CoinLedger {
public:
    void MatchStarted(int64_t coins, int64_t stake) {
        if (m_expected) {
            EXPECT_EQ(coins, *m_expected - stake) << "the stake, taken once at the start";
        }
        m_expected = coins;
    }
    void Paid(int64_t coins, int64_t balance, const std::string& what) {
        ASSERT_TRUE(m_expected.has_value()) << what << " before the first match";
        *m_expected += coins;
        EXPECT_EQ(balance, *m_expected) << what;
    }

private:
    std::optional<int64_t> m_expected;
};

TEST(Soak, VersusMatchesEndWithTheLastSaveReloadingExactly) {
    autoplay::ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const int matches = CountFrom("DUNKAVOR_SOAK_MATCHES");
    int wins = 0;
    int finished = 0;
    std::string lastSaved;
    {
        autoplay::VersusSession session(OptionsIn(folder), 1, 2024);
        autoplay::VersusBot& bot = session.bot();
        CoinLedger ledger;
        long long scenesSeen = 0;
        lastSaved = PlayWithSaves(
            session, matches, [&] { return bot.MatchesFinished(); },
            [&] {
                dk::Engine& engine = session.engine();
                const hDataManager& data = *hDataManager::getInstance();
                if (engine.SceneLoadCount() != scenesSeen) {
                    scenesSeen = engine.SceneLoadCount();
                    if (engine.ActiveScene() == Scene_Multi)
                        ledger.MatchStarted(data.iCoin, MultiStakeOf(data.iStageKind));
                }
                for (const autoplay::EarningReport& run : bot.TakeEarningReports())
                    ledger.Paid(run.coins, run.coinBalance, "challenge run " + std::to_string(run.run));
                for (const autoplay::MatchReport& match : bot.TakeMatchReports()) {
                    ++finished;
                    wins += match.result == autoplay::MatchResult::Win ? 1 : 0;
                    EXPECT_GE(match.score, 2 * match.goals) << "a goal is worth 2 or 3";
                    EXPECT_LE(match.score, 3 * match.goals) << "a goal is worth 2 or 3";
                    ledger.Paid(match.coins, match.coinBalance, "match " + std::to_string(match.match));
                    EXPECT_EQ(data.iMultiTotalCount, match.match) << "every match counted once";
                }
            });
    }
    EXPECT_EQ(finished, matches);
    EXPECT_GE(2 * wins, matches) << "the bot beats the computer of stage 1 in most matches";
    ExpectReloadEquals(folder, lastSaved);
}

} // namespace
