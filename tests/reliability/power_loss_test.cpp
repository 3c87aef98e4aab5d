// Power cuts at random moments of a played run: the game's file calls are recorded while the autoplay
// bot plays and saves, then played back up to a random call as a power cut leaves a disk (what was not
// made durable by an fsync lost, torn or reordered). Every next start must find a complete save: the
// last one whose SaveData had returned, or the one being written at the cut; never a torn, mixed or
// older file, and never a new game once a save had returned.
// DUNKAVOR_POWER_LOSSES sets the number of cuts (50 by default; the long run is 1,000, see
// docs/RELIABILITY.md).

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "tests/reliability/PowerLossDisk.h"
#include "tests/reliability/SavedState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

constexpr long long kFrames = 1800; // 30 s of play
constexpr int kSaveEveryFrames = 6; // besides the game's own saves
constexpr const char* kSaveName = "BasketBallDataSave.xml";

int CutsFrom(const char* variable) {
    const char* text = std::getenv(variable);
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 50;
}

app::GameOptions OptionsIn(const std::string& folder) {
    app::GameOptions game;
    game.dataDir = folder + "/data";
    game.cacheDir = folder + "/cache";
    return game;
}

// The file calls of a played run on a fresh data folder.
struct RecordedRun {
    std::string dataDir;
    std::vector<reliability::DiskOp> ops;
    std::vector<std::pair<size_t, std::string>> saves; // after which op each save was durable, and its bytes
};

RecordedRun Record(const autoplay::ScratchFolder& folder) {
    RecordedRun run;
    run.dataDir = folder.Path() + "/data";
    reliability::DiskRecorder recorder;
    {
        autoplay::ChallengeSession session(OptionsIn(folder.Path()), 1, 7);
        for (long long frame = 1; frame <= kFrames; ++frame) {
            session.Frame();
            if (frame % kSaveEveryFrames == 0) {
                // A lasting value that moves with every extra save, so that no two saves are alike and
                // a lost one shows.
                hDataManager::getInstance()->iToTalCleanShot += 1;
                hDataManager::getInstance()->SaveData();
            }
        }
    }
    run.ops = recorder.Ops();
    run.saves = reliability::PowerLossReplay::DurableVersions(run.ops, run.dataDir + "/" + kSaveName);
    return run;
}

// What a cut after `count` operations must leave: the last durable save, or the one after it.
struct Expected {
    const std::string* last = nullptr; // null: no save had returned (a new game is right)
    const std::string* next = nullptr; // the save being written, if any
};

Expected ExpectedAt(const RecordedRun& run, size_t count) {
    Expected expected;
    for (const auto& [durableAfter, bytes] : run.saves) {
        if (durableAfter <= count) {
            expected.last = &bytes;
        } else {
            expected.next = &bytes;
            break;
        }
    }
    return expected;
}

// Writes the files a cut left into a fresh folder.
void Materialise(const std::map<std::string, std::string>& files, const std::string& from,
                 const std::string& to) {
    std::filesystem::create_directories(to);
    for (const auto& [path, content] : files)
        std::ofstream(to + path.substr(from.size()), std::ios::binary) << content;
}

struct CutOutcome {
    bool sound = false;
    bool landedOnNext = false;
    std::string problem;
};

// One power cut: the disk it leaves, and the next start on it.
CutOutcome CutAndRestart(const RecordedRun& run, size_t count, std::mt19937& random, bool keepFileSyncs) {
    autoplay::ScratchFolder after;
    const std::string dataDir = after.Path() + "/data";
    Materialise(reliability::PowerLossReplay::AfterPowerCut(run.ops, count, random, keepFileSyncs),
                run.dataDir, dataDir);
    const Expected expected = ExpectedAt(run, count);
    std::ifstream in(dataDir + "/" + kSaveName, std::ios::binary);
    const bool present = static_cast<bool>(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CutOutcome outcome;
    if (!present && expected.last) {
        outcome.problem = "no save file, although a save had returned";
        return outcome;
    }
    const bool isLast = present && expected.last && bytes == *expected.last;
    const bool isNext = present && expected.next && bytes == *expected.next;
    if (present && !isLast && !isNext) {
        outcome.problem = "the save file is neither the last returned save nor the one being written (" +
                          std::to_string(bytes.size()) + " bytes)";
        return outcome;
    }

    auto engine = app::CreateGameEngine(OptionsIn(after.Path()));
    engine->MakeCurrent();
    engine->Frame(1.0f / 60.0f);
    const hDataManager& loaded = *hDataManager::getInstance();
    if (loaded.isFirstUse == present) {
        outcome.problem = present ? "a complete save loaded as a new game" : "no save, yet not a new game";
    } else if (engine->log().Contains("damaged")) {
        outcome.problem = "the start found a damaged save";
    } else if (present) {
        reliability::SavedState saved;
        SaveFile::Read(bytes, *saved.record);
        if (reliability::WithoutGeneration(SaveFile::Compose("", loaded)) !=
            reliability::WithoutGeneration(saved.Canonical()))
            outcome.problem = "the start loaded other values than the file holds";
    }
    outcome.sound = outcome.problem.empty();
    outcome.landedOnNext = isNext && !isLast;
    return outcome;
}

class PowerLoss : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new autoplay::ScratchFolder;
        s_run = new RecordedRun(Record(*s_folder));
    }
    static void TearDownTestSuite() {
        delete s_run;
        delete s_folder;
    }
    static inline autoplay::ScratchFolder* s_folder = nullptr;
    static inline RecordedRun* s_run = nullptr;
};

TEST_F(PowerLoss, EveryCutLeavesTheLastReturnedSaveOrTheOneBeingWritten) {
    const RecordedRun& run = *s_run;
    ASSERT_GT(run.saves.size(), 100u) << "the run saves often";
    const int cuts = CutsFrom("DUNKAVOR_POWER_LOSSES");
    std::mt19937 random(2026);
    std::uniform_int_distribution<size_t> moment(0, run.ops.size());
    int onNext = 0, beforeFirstSave = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        const size_t count = moment(random);
        const CutOutcome outcome = CutAndRestart(run, count, random, true);
        ASSERT_TRUE(outcome.sound) << "cut " << cut << " after operation " << count << " of "
                                   << run.ops.size() << ": " << outcome.problem;
        onNext += outcome.landedOnNext;
        beforeFirstSave += ExpectedAt(run, count).last == nullptr;
    }
    RecordProperty("cuts", cuts);
    RecordProperty("operations", static_cast<int>(run.ops.size()));
    RecordProperty("saves", static_cast<int>(run.saves.size()));
    RecordProperty("landed_on_the_save_being_written", onNext);
    std::cout << "power cuts=" << cuts << " operations=" << run.ops.size() << " saves=" << run.saves.size()
              << " landed_on_the_save_being_written=" << onNext
              << " before_the_first_save=" << beforeFirstSave << '\n';
}

// The harness itself: a writer that never syncs its file before the rename is caught at once.
TEST_F(PowerLoss, AWriterThatSkipsTheFileSyncIsCaught) {
    const RecordedRun& run = *s_run;
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> moment(0, run.ops.size());
    int caught = 0;
    for (int cut = 0; cut < 50; ++cut)
        caught += !CutAndRestart(run, moment(random), random, false).sound;
    std::cout << "without file syncs: " << caught << " of 50 cuts left a broken or lost save\n";
    EXPECT_GT(caught, 5);
}

} // namespace
