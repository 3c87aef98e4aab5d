// The game killed at random moments while the autoplay bot plays, with the save file rewritten every
// few frames so that many kills land inside a save: every next start finds a complete save file, and
// coins and diamonds never fall below what the previous start found (the bot only earns).

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "tests/reliability/SavedState.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kKills = 8;
constexpr int kSaveEveryFrames = 3;

app::GameOptions OptionsIn(const std::string& folder) {
    app::GameOptions game;
    game.dataDir = folder + "/data";
    game.cacheDir = folder + "/cache";
    return game;
}

// The child: the game on the folder, the bot playing and an extra save every few frames, until killed.
[[noreturn]] void PlayUntilKilled(const std::string& folder, uint32_t seed) {
    autoplay::ChallengeSession session(OptionsIn(folder), 1, seed);
    for (long long frame = 1;; ++frame) {
        session.Frame();
        if (frame % kSaveEveryFrames == 0)
            hDataManager::getInstance()->SaveData();
    }
}

TEST(Kill, EveryStartFindsACompleteSaveThatNeverLosesCoinsOrDiamonds) {
    autoplay::ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::mt19937 random(13);
    std::uniform_int_distribution<int> delayMs(100, 600);
    int64_t coins = 0;
    int32_t diamonds = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            PlayUntilKilled(folder.Path(), static_cast<uint32_t>(round + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own";

        const reliability::SavedState saved = reliability::ReadSaved(folder.Path() + "/data");
        if (!saved.present && round == 0)
            continue; // killed before the first save
        ASSERT_TRUE(saved.present) << "kill " << round;
        ASSERT_TRUE(saved.report.Complete()) << "kill " << round << ": " << saved.report.Describe();
        EXPECT_GE(saved.record->iCoin, coins) << "kill " << round;
        EXPECT_GE(saved.record->iDiamond, diamonds) << "kill " << round;
        coins = saved.record->iCoin;
        diamonds = saved.record->iDiamond;
    }

    // The next start loads what the file holds.
    auto engine = app::CreateGameEngine(OptionsIn(folder.Path()));
    engine->MakeCurrent();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(hDataManager::getInstance()->iCoin, coins);
    EXPECT_EQ(hDataManager::getInstance()->iDiamond, diamonds);
}

} // namespace
