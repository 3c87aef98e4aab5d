// Leaving, cancelling and the computer fallback of online versus: a real game in this process with
// the NATS host, against a game process, a simulated player or nobody.

#include "OnlineTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/host/NatsHost.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"
#include "versus/MultiManager.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace online_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kPace = 2.0f;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool InPlay(InProcessGame& game) {
    return game.bot().InSteadyPlay(game.engine());
}

TEST(OnlineLeave, AGameKilledMidMatchLeavesWithinASecondAndTheComputerPlaysOn) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    auto alice = world.StartGame(1, 1, 21, kPace, "alice");
    InProcessGame bob(world, 2, 22, kPace, "bob");
    ASSERT_TRUE(bob.Ready());
    ASSERT_TRUE(bob.FramesUntil([&] { return InPlay(bob); }, 60.0)) << alice->Output();
    ASSERT_FALSE(bob.data().bIsAI) << "the match is against the remote player";
    ASSERT_EQ(bob.data().sOppName, "Alice"); // the login name, capitalised by the name field

    alice->Signal(SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.data().bIsAI; }, 3.0));
    EXPECT_LT(SecondsSince(killed), 1.0);
    RecordProperty("left_after_ms", static_cast<int>(SecondsSince(killed) * 1000));

    // The leaving flow: the controller knows, the computer scores on, no rematch is offered.
    const MultiManager* controller = bob.engine().FindObjectOfType<MultiManager>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->_isOppExit);
    const int32_t scoreAtExit = bob.data().iEnemyScore;
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.Shown("ResultPanel_m"); }, 45.0 / kPace + 10.0));
    EXPECT_GT(bob.data().iEnemyScore, scoreAtExit);
    EXPECT_TRUE(bob.Shown("FindBt"));
    EXPECT_FALSE(bob.Shown("RetryBt"));
}

// A simulated player waiting in stage 1, so that the game's search is paired at once.
struct WaitingOpponent {
    explicit WaitingOpponent(OnlineWorld& world) : player(world.Endpoint(1), 1, "Sim") {
        std::string error;
        connected = player.Connect(error);
        player.Search();
    }
    SimulatedPlayer player;
    bool connected = false;
};

TEST(OnlineLeave, AnOpponentWhoCancelsAfterThePairingIsLeftByTheGame) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    WaitingOpponent sim(world);
    ASSERT_TRUE(sim.connected);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // it waits before the game searches
    InProcessGame bob(world, 2, 31, kPace, "bob");
    ASSERT_TRUE(bob.FramesUntil([&] { return sim.player.Match().has_value(); }, 20.0));
    sim.player.Cancel();
    const auto cancelled = Clock::now();
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.data().bIsAI; }, 3.0));
    EXPECT_LT(SecondsSince(cancelled), 1.0);
    EXPECT_EQ(bob.data().sOppName, "Sim");
    // The match goes on against the computer, which scores for the opponent.
    ASSERT_TRUE(bob.FramesUntil(
        [&] { return bob.engine().ActiveScene() == Scene_Multi && bob.data().iEnemyScore > 0; }, 40.0));
    EXPECT_EQ(bob.host().StateName(), "idle");
}

TEST(OnlineLeave, ACancelOfTheGameAfterThePairingTellsTheOpponent) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    WaitingOpponent sim(world);
    ASSERT_TRUE(sim.connected);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    InProcessGame bob(world, 2, 32, kPace, "bob");
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.host().StateName() == "matched"; }, 20.0));
    // The player's cancel, sent just before the pairing reached the waiting panel.
    bob.host().CallActivity("GetCSMessage", "503|0|0");
    EXPECT_EQ(bob.host().StateName(), "idle");
    ASSERT_TRUE(bob.FramesUntil([&] { return sim.player.LeftReceived(); }, 2.0));
    EXPECT_TRUE(bob.data().bIsAI) << "the game's own side falls back to the computer";
}

TEST(OnlineLeave, AMatchLostToOurOwnDroppedConnectionCountsAsTheOpponentLeaving) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    WaitingOpponent sim(world);
    ASSERT_TRUE(sim.connected);
    sim.player.StartBeating(150);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    InProcessGame bob(world, 2, 33, kPace, "bob");
    ASSERT_TRUE(bob.FramesUntil(
        [&] { return bob.engine().ActiveScene() == Scene_Multi && bob.data().bTimeCountStart; }, 40.0));
    ASSERT_FALSE(bob.data().bIsAI);
    world.node(0).Kill(); // the only server: no node to reconnect to
    const auto dropped = Clock::now();
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.data().bIsAI; }, 6.0));
    const double seconds = SecondsSince(dropped);
    EXPECT_GE(seconds, dk::NatsHostOptions{}.connectionLostMs / 1000.0 - 0.1);
    EXPECT_LT(seconds, dk::NatsHostOptions{}.connectionLostMs / 1000.0 + 1.0);
    const MultiManager* controller = bob.engine().FindObjectOfType<MultiManager>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->_isOppExit);
}

TEST(OnlineLeave, ASearchWithNobodyElseFallsBackToTheComputerAfterEightSeconds) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    InProcessGame bob(world, 2, 41, kPace, "bob");
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.Shown("MultiWaitingPanel"); }, 20.0));
    const double opened = bob.GameSeconds();
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.host().StateName() == "searching"; }, 2.0));
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.data().bIsAI; }, 8.0 / kPace + 3.0));
    EXPECT_NEAR(bob.GameSeconds() - opened, 8.0, 0.2);
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.host().StateName() == "idle"; }, 1.0));
    // The search was withdrawn: a player searching now waits instead of being paired with it.
    SimulatedPlayer late(world.Endpoint(1), 1, "Late");
    std::string error;
    ASSERT_TRUE(late.Connect(error)) << error;
    late.Search();
    bob.FramesUntil([] { return false; }, 1.5);
    EXPECT_FALSE(late.Match().has_value());
}

} // namespace
} // namespace online_test
