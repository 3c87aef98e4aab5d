// Many players at once, a matchmaker killed, a cluster node killed: pairing and matches hold.

#include "OnlineTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/host/NatsHost.h"
#include "state/hDataManager.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

namespace online_test {
namespace {

using Clock = std::chrono::steady_clock;

TEST(OnlineLoad, TwoHundredPlayersOverSixStagesPairWhileOneOfTwoMatchmakersIsKilled) {
    constexpr int kPlayers = 200;
    OnlineWorld world(kPlayers);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    ASSERT_GE(world.StartMatchmaker(), 0);
    std::vector<std::unique_ptr<SimulatedPlayer>> players;
    std::map<int, int> perStage;
    for (int i = 1; i <= kPlayers; ++i) {
        const int stage = (i - 1) % 6 + 1;
        players.push_back(
            std::make_unique<SimulatedPlayer>(world.Endpoint(i), stage, "P" + std::to_string(i)));
        std::string error;
        ASSERT_TRUE(players.back()->Connect(error)) << error;
        ++perStage[stage];
    }
    for (int i = 0; i < kPlayers; ++i) {
        players[static_cast<size_t>(i)]->Search();
        if (i == kPlayers / 2)
            world.matchmaker(0).Signal(SIGKILL); // halfway: its unanswered searches come again to the other
    }
    // Like the host, every player repeats its search until it is paired.
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    auto unpaired = [&] {
        std::map<int, int> left;
        for (const auto& p : players)
            left[p->stage()] += p->Match() ? 0 : 1;
        for (const auto& [stage, count] : left)
            if (count > perStage[stage] % 2)
                return true;
        return false;
    };
    while (unpaired() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (const auto& p : players)
            if (!p->Match())
                p->Search(true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // any late second pairing arrives

    std::map<std::string, SimulatedPlayer*> byName;
    for (const auto& p : players)
        byName[p->player()] = p.get();
    std::map<int, int> waitingLeft;
    for (const auto& p : players) {
        SCOPED_TRACE(p->player());
        EXPECT_EQ(p->OtherPairings(), 0) << "paired twice";
        const auto match = p->Match();
        if (!match) {
            ++waitingLeft[p->stage()];
            continue;
        }
        ASSERT_NE(match->opponent, p->player()) << "paired with itself";
        ASSERT_EQ(byName.count(match->opponent), 1u);
        const SimulatedPlayer* other = byName[match->opponent];
        EXPECT_EQ(other->stage(), p->stage());
        const auto theirs = other->Match();
        ASSERT_TRUE(theirs.has_value());
        EXPECT_EQ(theirs->opponent, p->player());
        EXPECT_EQ(theirs->matchId, match->matchId);
        EXPECT_NE(theirs->first, match->first); // one waited, one came
    }
    for (const auto& [stage, count] : perStage)
        EXPECT_EQ(waitingLeft[stage], count % 2) << "stage " << stage;
}

TEST(OnlineCluster, AMatchGoesOnWhenItsNodeOfAThreeNodeClusterIsKilled) {
    OnlineWorld world(2, 3);
    ASSERT_TRUE(world.Ready());
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the routes form and JetStream elects its leader
    ASSERT_GE(world.StartMatchmaker(3), 0);
    constexpr float kPace = 2.0f;
    auto alice = world.StartGame(1, 1, 51, kPace, "alice");
    InProcessGame bob(world, 2, 52, kPace, "bob");
    ASSERT_TRUE(bob.Ready());
    bob.bot().SetMatchesWanted(1);
    // Both games prefer the first node, so the match runs through it.
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.bot().InSteadyPlay(bob.engine()); }, 60.0))
        << alice->Output();
    ASSERT_FALSE(bob.data().bIsAI);
    world.node(0).Kill();
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.engine().log().Contains("online: connection lost"); }, 2.0));
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.bot().MatchesFinished() == 1; }, 45.0 / kPace + 15.0));
    EXPECT_FALSE(bob.engine().log().Contains("the opponent has left (no heartbeat)"));
    const auto reports = bob.bot().TakeMatchReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].remote);
    ASSERT_EQ(alice->Wait(20000), 0) << alice->Output();
    const auto lines = MatchLines(alice->Output());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("opponent"), "remote");
    // The relay is at most once: a goal on its way through the node at the moment it dies is lost, so
    // the two sides may differ by that one goal (2 or 3 points); everything after the reconnect agrees.
    EXPECT_LE(std::abs(std::stoi(lines[0].at("score")) - reports[0].oppScore), 3);
    EXPECT_LE(std::abs(std::stoi(lines[0].at("opp_score")) - reports[0].score), 3);
    EXPECT_GT(reports[0].score + reports[0].oppScore, 0) << "goals were relayed";
}

} // namespace
} // namespace online_test
