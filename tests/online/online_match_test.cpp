// Two headless games play each other through nats-server and the matchmaker.

#include "OnlineTestSupport.h"
#include "platform/host/NatsHost.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace online_test {
namespace {

constexpr float kPace = 3.0f; // both games run at three times real time

// The stage-1 payout of a finished match by its result (no bonus level, no event).
long long Stage1Payout(const std::string& result) {
    return result == "win" ? 1000 : result == "draw" ? 500 : 0;
}

TEST(OnlineMatch, TwoGamesPlayAMatchAndARematchWithMirroredScores) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    auto alice = world.StartGame(1, 2, 11, kPace, "alice");
    auto bob = world.StartGame(2, 2, 12, kPace, "bob");
    ASSERT_EQ(alice->Wait(120000), 0) << alice->Output();
    ASSERT_EQ(bob->Wait(10000), 0) << bob->Output();

    const auto a = MatchLines(alice->Output());
    const auto b = MatchLines(bob->Output());
    ASSERT_EQ(a.size(), 2u) << alice->Output();
    ASSERT_EQ(b.size(), 2u) << bob->Output();
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        EXPECT_EQ(a[i].at("opponent"), "remote");
        EXPECT_EQ(b[i].at("opponent"), "remote");
        EXPECT_EQ(a[i].at("opp_name"), "Bob"); // the name field suggests the login name capitalised
        EXPECT_EQ(b[i].at("opp_name"), "Alice");
        EXPECT_EQ(a[i].at("score"), b[i].at("opp_score"));
        EXPECT_EQ(a[i].at("opp_score"), b[i].at("score"));
        EXPECT_NE(std::atoi(a[i].at("score").c_str()), 0);
        for (const auto* line : {&a[i], &b[i]})
            EXPECT_EQ(std::atoll(line->at("coins").c_str()), Stage1Payout(line->at("result")));
    }
    // The second match is the rematch both asked for: no search in between.
    EXPECT_EQ(a[0].at("start"), "search");
    EXPECT_EQ(a[1].at("start"), "rematch");
    EXPECT_EQ(b[1].at("start"), "rematch");
    // The first balance is read on the rematch's court (its stake taken), the second in the menu
    // after the last payout: they differ by that payout alone.
    for (const auto* lines : {&a, &b})
        EXPECT_EQ(std::atoll((*lines)[1].at("coin_balance").c_str()) -
                      std::atoll((*lines)[0].at("coin_balance").c_str()),
                  Stage1Payout((*lines)[1].at("result")));
}

TEST(OnlineMatch, AGameStartedAgainWithTheSameUserIsPairedAgain) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    {
        InProcessGame first(world, 2, 13, kPace, "bob");
        ASSERT_TRUE(first.FramesUntil([&] { return first.host().StateName() == "searching"; }, 20.0));
    } // closed while searching: the matchmaker keeps its last search as cancelled
    SimulatedPlayer waiting(world.Endpoint(1), 1, "Sim");
    std::string error;
    ASSERT_TRUE(waiting.Connect(error)) << error;
    waiting.Search();
    InProcessGame again(world, 2, 14, kPace, "bob");
    EXPECT_TRUE(again.FramesUntil([&] { return again.host().StateName() == "matched"; }, 20.0));
    EXPECT_TRUE(waiting.Match().has_value());
}

} // namespace
} // namespace online_test
