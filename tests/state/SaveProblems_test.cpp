// A save file that cannot be read is never written over, a save that fails is told, two writers
// never leave an empty save, and a data folder belongs to one game at a time.

#include "state/DataFolderLock.h"
#include "tests/state/StateTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using statetest::AppRun;

// File calls that fail the way a broken disk does, for the one file named `target`.
struct FailingDisk {
    static inline std::string target;
    static inline int targetFd = -1;
    static inline int openErrno = 0;  // open of the target for reading fails with this
    static inline int readErrno = 0;  // reads of the target fail with this
    static inline int writeErrno = 0; // every write fails with this

    static int Open(const char* path, int flags, mode_t mode) {
        if (openErrno && path == target && (flags & O_ACCMODE) == O_RDONLY) {
            errno = openErrno;
            return -1;
        }
        const int fd = SystemFileCalls().open(path, flags, mode);
        if (path == target)
            targetFd = fd;
        return fd;
    }
    static ssize_t Read(int fd, void* data, size_t size) {
        if (readErrno && fd == targetFd) {
            errno = readErrno;
            return -1;
        }
        return SystemFileCalls().read(fd, data, size);
    }
    static ssize_t Write(int fd, const void* data, size_t size) {
        if (writeErrno) {
            errno = writeErrno;
            return -1;
        }
        return SystemFileCalls().write(fd, data, size);
    }
};

// Puts the failing calls in place for the life of the object.
class FaultyDisk {
public:
    FaultyDisk(const std::string& target, int openErrno, int readErrno, int writeErrno) {
        FailingDisk::target = target;
        FailingDisk::targetFd = -1;
        FailingDisk::openErrno = openErrno;
        FailingDisk::readErrno = readErrno;
        FailingDisk::writeErrno = writeErrno;
        m_calls = SystemFileCalls();
        m_calls.open = FailingDisk::Open;
        m_calls.read = FailingDisk::Read;
        m_calls.write = FailingDisk::Write;
        m_before = SetDurableFileCalls(&m_calls);
    }
    ~FaultyDisk() { SetDurableFileCalls(m_before); }

private:
    DurableFileCalls m_calls{};
    const DurableFileCalls* m_before = nullptr;
};

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct UnreadableCase {
    const char* name;
    bool folderInPlace; // a folder where the save file should be
    int openErrno;
    int readErrno;
};

TEST(UnreadableSave, IsKeptWhileTheGameGoesOnAndEverySaveIsRefusedAndTold) {
    const UnreadableCase cases[] = {
        {"a folder in its place", true, 0, 0},
        {"no permission", false, EACCES, 0},
        {"an I/O error", false, 0, EIO},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        const std::string path = folder.File("BasketBallDataSave.xml");
        const std::string original = statetest::SaveFileText();
        if (c.folderInPlace)
            std::filesystem::create_directory(path);
        else
            ASSERT_TRUE(WriteFileAtomically(path, original));
        {
            FaultyDisk disk(path, c.openErrno, c.readErrno, 0);
            AppRun run(folder.Path(), statetest::kNoon);
            hDataManager& r = run.Record();
            const SaveHealth& health = r.saveHealth();
            EXPECT_TRUE(health.unreadable);
            EXPECT_EQ(health.path, path);
            EXPECT_TRUE(
                run.engine->log().Contains("error: save: the save file could not be read (" + path + "): "));
            EXPECT_FALSE(r.isFirstUse) << "an unreadable save is not a first use";
            EXPECT_EQ(r.iCoin, 1000) << "the run goes on with new-game values";

            // The player earns and the game saves: nothing reaches the disk, and each refusal is told.
            r.iCoin = 1636;
            r.SaveData();
            r.SaveData();
            EXPECT_EQ(health.failedSaves, 2);
            EXPECT_TRUE(
                run.engine->log().Contains("error: save: not saved: the save file could not be read"));
            EXPECT_EQ(run.engine->log().ErrorCount(), 3);
            EXPECT_EQ(health.NoticeText(),
                      "Your progress could not be read; it is kept, nothing will be saved "
                      "until this is fixed\n" +
                          path);
            r.bIsGoogleSign = true;
            r.SaveData();
            EXPECT_TRUE(run.host->CloudSaves().empty()) << "nor is the cloud copy overwritten";
        }
        if (c.folderInPlace) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
            EXPECT_EQ(FolderEntries(path), std::vector<std::string>{});
        } else {
            EXPECT_EQ(statetest::ReadText(path), original);
            AppRun mended(folder.Path(), statetest::kNoon);
            EXPECT_EQ(mended.Record().iCoin, 5000000000) << "once readable again, the progress is all there";
            EXPECT_EQ(mended.Record().iDiamond, 777);
            EXPECT_FALSE(mended.Record().saveHealth().NeedsNotice());
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    }
}

// The copy of a damaged save cannot be written (a folder holds its name): the damaged file is then
// the only record of what could not be read, so it is not written over either.
TEST(UnreadableSave, ADamagedSaveThatCannotBeKeptAsideIsNotWrittenOver) {
    enginetest::TempFolder folder;
    const std::string path = folder.File("BasketBallDataSave.xml");
    const std::string damaged = statetest::SaveFileText({{"Coin", "12x"}});
    ASSERT_TRUE(WriteFileAtomically(path, damaged));
    std::filesystem::create_directories(path + ".bad/inside");
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    EXPECT_EQ(r.iDiamond, 777) << "what reads is still read";
    EXPECT_TRUE(r.saveHealth().unreadable);
    EXPECT_TRUE(run.engine->log().Contains("error: save: the damaged save file could not be kept aside (" +
                                           path + "): write " + path + ".bad: "));
    r.SaveData();
    EXPECT_EQ(statetest::ReadText(path), damaged);
    EXPECT_EQ(r.saveHealth().failedSaves, 1);
}

TEST(FailedSave, KeepsTheOldFileLeavesNoTemporaryAndIsCountedAndTold) {
    enginetest::TempFolder folder;
    const std::string path = folder.File("BasketBallDataSave.xml");
    AppRun run(folder.Path(), statetest::kNoon);
    hDataManager& r = run.Record();
    const std::string before = statetest::ReadText(path);
    const std::vector<std::string> entries = FolderEntries(folder.Path());
    {
        FaultyDisk full(path, 0, 0, ENOSPC);
        r.iCoin = 99;
        r.SaveData();
    }
    EXPECT_EQ(statetest::ReadText(path), before);
    EXPECT_EQ(FolderEntries(folder.Path()), entries) << "the temporary file is gone";
    EXPECT_EQ(r.saveHealth().failedSaves, 1);
    EXPECT_FALSE(r.saveHealth().unreadable);
    EXPECT_TRUE(run.engine->log().Contains("error: save: could not write the save file (" + path +
                                           "): write " + path + ".tmp-"));
    EXPECT_TRUE(run.engine->log().Contains(": No space left on device"));
    EXPECT_NE(r.saveHealth().NoticeText().find("could not be saved"), std::string::npos);

    r.SaveData(); // the disk has room again: the next save goes through
    EXPECT_EQ(statetest::SavedValues(path).at("Coin"), "99");
    EXPECT_EQ(r.saveHealth().failedSaves, 1);
}

TEST(FailedSave, ProblemsReachTheFrontEndsStreamOneLineEach) {
    enginetest::TempFolder folder;
    std::filesystem::create_directory(folder.File("BasketBallDataSave.xml"));
    std::ostringstream problems;
    AppRun run(folder.Path(), statetest::kNoon);
    run.engine->log().problems = &problems;
    run.Record().SaveData();
    std::istringstream lines(problems.str());
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    ASSERT_EQ(got.size(), 2u) << problems.str();
    EXPECT_EQ(got[0].rfind("error: save: the save file could not be read (" +
                               folder.File("BasketBallDataSave.xml") + "): read ",
                           0),
              0u);
    EXPECT_EQ(got[1].rfind("error: save: not saved: ", 0), 0u);
}

// Two processes saving the same file at once: every read in between finds one of the two complete
// texts (with one fixed temporary name they truncated each other's temporary and renamed it half
// written or empty).
TEST(Temporaries, TwoWritersAtOnceNeverLeaveAnEmptyOrMixedFile) {
    enginetest::TempFolder folder;
    const std::string path = folder.File("shared.xml");
    const std::string a(20000, 'a'), b(30000, 'b');
    ASSERT_TRUE(WriteFileAtomically(path, a));
    std::vector<pid_t> writers;
    for (const std::string* text : {&a, &b}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < 300; ++i)
                WriteFileAtomically(path, *text);
            _exit(0);
        }
        writers.push_back(child);
    }
    int reads = 0, bad = 0;
    for (bool running = true; running;) {
        std::string bytes;
        if (ReadWholeFile(path, bytes) == FileReadResult::Ok) {
            ++reads;
            bad += bytes != a && bytes != b;
        }
        running = false;
        for (pid_t child : writers)
            running |= waitpid(child, nullptr, WNOHANG) == 0;
    }
    EXPECT_GT(reads, 10);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"shared.xml"});
}

// A left-over temporary that is a symbolic link out of the data folder is removed at the start, and
// no save ever writes through it.
TEST(Temporaries, ALeftOverSymbolicLinkIsNeverFollowed) {
    enginetest::TempFolder folder, outside;
    const std::string path = folder.File("BasketBallDataSave.xml");
    const std::string victim = outside.File("victim.txt");
    std::ofstream(victim) << "not the game's";
    std::filesystem::create_symlink(victim, path + ".tmp-AbC123");
    std::ofstream(path + ".tmp-zzzzzz") << "half a save";
    AppRun run(folder.Path(), statetest::kNoon);
    run.Record().SaveData();
    EXPECT_EQ(statetest::ReadText(victim), "not the game's");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"BasketBallDataSave.xml", "cache"}));
    EXPECT_EQ(statetest::SavedElements(path).size(), 37u);
}

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainWhenItEnds) {
    enginetest::TempFolder folder;
    std::string error;
    {
        DataFolderLock first;
        ASSERT_EQ(first.Take(folder.Path() + "/data", error), DataFolderLock::Result::Taken) << error;
        DataFolderLock second;
        EXPECT_EQ(second.Take(folder.Path() + "/data", error), DataFolderLock::Result::HeldByOther);
        EXPECT_EQ(error, "another game is running on the data folder " + folder.Path() + "/data");
    }
    DataFolderLock again;
    EXPECT_EQ(again.Take(folder.Path() + "/data", error), DataFolderLock::Result::Taken) << error;

    std::ofstream(folder.File("plain")) << "a file";
    DataFolderLock onAFile;
    EXPECT_EQ(onAFile.Take(folder.File("plain"), error), DataFolderLock::Result::Failed);
    EXPECT_EQ(error, "the data folder " + folder.File("plain") + " is not a folder");
}

} // namespace
