// A process killed at any moment while it saves leaves a complete save file: the one before the
// interrupted save or the one after it, never a mix or a torn file.

#include "tests/state/StateTestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every saved field of generation g is derived from g, so a file mixing two saves shows.
void StampGeneration(hDataManager& r, int32_t g) {
    r.iDiamond = g;
    r.iCoin = int64_t{g} * 1000000007;
    r.iMaxCoin = int64_t{g} * 3 + 5000000000;
    r.iStageOneMaxScore = g + 1;
    r.iStageSixMaxScore = g + 6;
    r.iReviewCount = g % 40; // below 50: loading never starts an event
    r.iGiftRecv_sec = g % 60;
    r.bIsSound = g % 2 == 0;
    r.uuid = "gen-" + std::to_string(g) + std::string(static_cast<size_t>(g % 300), 'x');
}

// The generation a complete file holds, or -1 when it is torn or mixed.
int32_t GenerationIn(const std::string& bytes) {
    hDataManager r;
    if (!SaveFile::Read(bytes, r).Complete())
        return -1;
    const int32_t g = r.iDiamond;
    hDataManager expected;
    StampGeneration(expected, g);
    const bool same = r.iCoin == expected.iCoin && r.iMaxCoin == expected.iMaxCoin &&
                      r.iStageOneMaxScore == expected.iStageOneMaxScore &&
                      r.iStageSixMaxScore == expected.iStageSixMaxScore &&
                      r.iReviewCount == expected.iReviewCount && r.iGiftRecv_sec == expected.iGiftRecv_sec &&
                      r.bIsSound == expected.bIsSound && r.uuid == expected.uuid;
    return same ? g : -1;
}

// A temporary file of the save is there: the kill landed inside a save.
bool HasTemporary(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("BasketBallDataSave.xml.tmp-", 0) == 0)
            return true;
    return false;
}

TEST(SaveCrash, KilledWhileSavingLeavesTheOldOrTheNewCompleteFile) {
    enginetest::TempFolder folder;
    const std::string path = folder.File("BasketBallDataSave.xml");
    statetest::AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& record = run.Record();
    StampGeneration(record, 1);
    record.SaveData();

    // Kill moments spread over about three saves, however fast this machine's disk flushes.
    const auto timing = std::chrono::steady_clock::now();
    constexpr int kTimedSaves = 10;
    for (int i = 0; i < kTimedSaves; ++i)
        record.SaveData();
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timing)
            .count() /
        kTimedSaves;
    const int longestDelay = static_cast<int>(std::clamp<long long>(saveMicros * 3, 500, 20000));
    std::mt19937 rng(20240515);
    std::uniform_int_distribution<int> delayMicros(0, longestDelay);
    int32_t lastSeen = 1;
    int killsMidSave = 0, progressed = 0;
    constexpr int kKills = 300;
    const auto started = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < kKills; ++attempt) {
        const int32_t from = lastSeen + 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int32_t g = from;; ++g) {
                StampGeneration(record, g);
                record.SaveData();
            }
        }
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (HasTemporary(folder.Path()))
            ++killsMidSave;
        RemoveLeftoverTemporaries(path); // as the next start does
        const int32_t g = GenerationIn(statetest::ReadText(path));
        ASSERT_GE(g, lastSeen) << "attempt " << attempt << ": the file is torn, mixed or older than before";
        if (g > lastSeen)
            ++progressed;
        lastSeen = g;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("kills_mid_save", killsMidSave);
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("save_micros", static_cast<int>(saveMicros));
    // The test means something only if kills landed inside saves and saves got through between them.
    EXPECT_GT(killsMidSave, kKills / 10);
    EXPECT_GT(progressed, kKills / 10);

    // The next run of the app loads the survivor as a whole existing game.
    statetest::AppRun next(folder.Path(), statetest::kNoon);
    EXPECT_EQ(next.Record().iDiamond, lastSeen);
    EXPECT_FALSE(next.Record().isFirstUse);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

} // namespace
