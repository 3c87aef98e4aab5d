// The autoplay bot plays challenge runs with the save file rewritten throughout; at the end a reload
// of the folder gives exactly the lasting state the game saved last. DUNKAVOR_SOAK_RUNS sets the
// number of runs (default 2 here; the long soak is 200, see docs/RELIABILITY.md).

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "tests/reliability/SavedState.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kSaveEveryFrames = 97;                     // an extra save now and then, between the game's own
constexpr long long kFramesPerRunLimit = 60LL * 60 * 30; // half an hour of game time

int SoakRuns() {
    const char* text = std::getenv("DUNKAVOR_SOAK_RUNS");
    const int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 2;
}

app::GameOptions OptionsIn(const autoplay::ScratchFolder& folder) {
    app::GameOptions game;
    game.dataDir = folder.Path() + "/data";
    game.cacheDir = folder.Path() + "/cache";
    return game;
}

TEST(Soak, ChallengeRunsEndWithTheLastSaveReloadingExactly) {
    autoplay::ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const int runs = SoakRuns();
    std::string lastSaved;
    int levels = 0;
    int passed = 0;
    {
        autoplay::ChallengeSession session(OptionsIn(folder), 1, 2024);
        ASSERT_TRUE(session.HasMainMenu());
        long long frame = 0;
        const bool done = session.FramesUntil(
            [&] {
                if (++frame % kSaveEveryFrames == 0)
                    hDataManager::getInstance()->SaveData();
                for (const autoplay::LevelReport& report : session.bot().TakeReports()) {
                    ++levels;
                    passed += report.passed ? 1 : 0;
                    EXPECT_GE(report.score, 2 * report.goals) << "a goal is worth 2 or 3";
                    EXPECT_LE(report.score, 3 * report.goals) << "a goal is worth 2 or 3";
                }
                return session.bot().RunsFinished() >= runs || !session.bot().Stuck().empty();
            },
            kFramesPerRunLimit * runs);
        ASSERT_TRUE(done) << "the runs did not finish";
        ASSERT_EQ(session.bot().Stuck(), "");
        hDataManager::getInstance()->SaveData();
        lastSaved = SaveFile::Compose("", *hDataManager::getInstance());
    }
    EXPECT_GE(levels, runs) << "every run ends in a level result";
    EXPECT_GE(passed, runs) << "the bot passes level 1 of stage 1 in most runs";

    const reliability::SavedState saved = reliability::ReadSaved(folder.Path() + "/data");
    ASSERT_TRUE(saved.report.Complete()) << saved.report.Describe();
    EXPECT_EQ(saved.Canonical(), lastSaved);

    // And the game itself, started afresh on the folder, holds the same; only its save generation has
    // moved on to the next one.
    auto engine = app::CreateGameEngine(OptionsIn(folder));
    engine->MakeCurrent();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(reliability::WithoutGeneration(SaveFile::Compose("", *hDataManager::getInstance())),
              reliability::WithoutGeneration(lastSaved));
}

} // namespace
