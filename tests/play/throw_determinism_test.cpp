// The same scripted throw, played twice from a fresh scene, flies the same path to the last bit.

#include "tests/play/PlayFixture.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    bool operator==(const Pose&) const = default;
};

struct ThrowRun {
    std::vector<Pose> path;
    int score = 0;
    std::vector<std::string> contacts;
};

ThrowRun PlayScriptedThrow() {
    // A throw that meets the back of the ring, so that contacts and the goal are part of the path;
    // the rim moves too (stage 4's diagonals), with a carried score past every threshold.
    playtest::Court court([](hDataManager& data) {
        playtest::LevelOne(data);
        data.iStageKind = 4;
        data.iSaveScore = 30;
    });
    court.Seconds(3.5f);
    BallScript* ball = court.Ball(2);
    auto* log = ball->gameObject().AddComponent<playtest::ContactLog>();
    const glm::vec2 rim = court.ScreenOf(court.Object("Rim")->transform().Position());
    court.Play(playtest::Flick{court.ScreenOfBall(2), {rim.x, 500.0f}, 3});
    ThrowRun run;
    for (int frame = 0; frame < 240; ++frame) {
        court.Frames(1);
        run.path.push_back({ball->transform().Position(), ball->transform().Rotation()});
    }
    run.score = court.Goal()->Score;
    run.contacts = log->tags;
    return run;
}

constexpr uint64_t kRecordedPathHash = 7347827539937329977ull;

TEST(ThrowDeterminism, SameScriptSameTrajectory) {
    const ThrowRun first = PlayScriptedThrow();
    const ThrowRun second = PlayScriptedThrow();
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_EQ(first.contacts, second.contacts);
    EXPECT_EQ(first.score, second.score);
    ASSERT_EQ(first.path.size(), second.path.size());
    for (size_t i = 0; i < first.path.size(); ++i)
        ASSERT_EQ(first.path[i], second.path[i]) << "frame " << i;
}

// The path's bits, as a number: FNV-1a over every position and rotation.
uint64_t PathHash(const ThrowRun& run) {
    uint64_t hash = 1469598103934665603ull;
    for (const Pose& pose : run.path) {
        const float values[7] = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                                 pose.rotation.y, pose.rotation.z, pose.rotation.w};
        const auto* bytes = reinterpret_cast<const unsigned char*>(values);
        for (size_t i = 0; i < sizeof(values); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// At 60 frames per second on a 1280-high screen the throw is the one the game has always made: the
// path to the last bit, as recorded before the throw was made independent of frame rate and size.
TEST(ThrowDeterminism, SixtyFramesOnA1280HighScreenKeepTheRecordedPath) {
    const ThrowRun run = PlayScriptedThrow();
    std::printf("path_hash=%llu score=%d\n", static_cast<unsigned long long>(PathHash(run)), run.score);
    EXPECT_EQ(PathHash(run), kRecordedPathHash);
}

} // namespace
