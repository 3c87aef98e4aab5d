// What a player's own user may do on the server, what the host lets through to the game, and TLS.

#include "OnlineTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/host/NatsHost.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace online_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kPace = 2.0f;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Alice runs as a process of her own and bob inside the test, so that bob's refusal counter and
// log can be read directly. The rogue is a third user with valid credentials who never searches.
TEST(OnlineSecurity, ARogueClientIsRefusedOrIgnoredAndTheHonestMatchFinishes) {
    OnlineWorld world(3);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    auto alice = world.StartGame(1, 1, 61, kPace, "alice");
    InProcessGame bob(world, 2, 62, kPace, "bob");
    ASSERT_TRUE(bob.Ready());
    bob.bot().SetMatchesWanted(1);
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.bot().InSteadyPlay(bob.engine()); }, 60.0))
        << alice->Output();

    SimulatedPlayer rogue(world.Endpoint(3), 1, "rogue");
    std::string error;
    ASSERT_TRUE(rogue.Connect(error)) << error;
    // Reading another match, or everything: the server refuses the subscriptions.
    rogue.SubscribeRaw("dk.p.*.p2");
    rogue.SubscribeRaw("dk.p.p1.*");
    rogue.SubscribeRaw(">");
    // Speaking as the opponent or as the matchmaker, touching the bucket: refused by the server.
    rogue.PublishRaw("dk.p.p1.p2", "m1-1|goal|3");
    rogue.PublishRaw("dk.p.mm.p2", "left|m1-1");
    rogue.PublishRaw("dk.mm.cancel.p1", "1");
    rogue.PublishRaw("$KV.dunkavor_waiting.stage.1", "");
    rogue.PublishRaw("$JS.API.STREAM.DELETE.KV_dunkavor_waiting", "");
    // Its own subject reaches the game's host, which is not its opponent: flooded and malformed
    // messages are dropped there.
    const int before = bob.host().RefusedMessages();
    for (int i = 0; i < 2000; ++i)
        rogue.PublishRaw("dk.p.p3.p2", "m1-1|goal|3");
    // Six strings, which together with the oversized one below make the 7 in the refusal count.
    for (const char* bad : {"", "|", "|||||||", "x|goal|9", "\xff\xfe\xfd", "m1-1|retry|retry"})
        rogue.PublishRaw("dk.p.p3.p2", bad);
    rogue.PublishRaw("dk.p.p3.p2", std::string(3000, 'g')); // under the server's limit, over ours
    // Pushes the queued messages out before anything is checked; the second of frames after it,
    // with a condition that never holds, gives bob's host time to handle them.
    ASSERT_TRUE(rogue.link()->Flush(2000));
    bob.FramesUntil([] { return false; }, 1.0);
    // The rogue's inbox and its raw subscriptions raise the same counter, so a single delivery on
    // either would show here.
    EXPECT_EQ(rogue.Received(), 0) << "the rogue read someone else's messages";
    // The server's refusals arrive later than the publish call returns, so they are looked for in
    // LastError() and not in the results of PublishRaw above.
    EXPECT_NE(rogue.LastError(), "") << "the server reported no violation";
    // 2000 well-formed goals from the wrong sender, 6 malformed strings and 1 oversized message. A
    // lower bound leaves room for other refusals in the same time.
    EXPECT_GE(bob.host().RefusedMessages() - before, 2000 + 7);
    EXPECT_FALSE(rogue.PublishRaw("dk.p.p3.p2", std::string(100000, 'x')))
        << "over the server's payload limit";

    // The pace shortens the 45 seconds of play to 22.5, and 15 more are slack: 37.5 seconds in
    // all.
    ASSERT_TRUE(bob.FramesUntil([&] { return bob.bot().MatchesFinished() == 1; }, 45.0 / kPace + 15.0));
    const auto reports = bob.bot().TakeMatchReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].remote);
    ASSERT_EQ(alice->Wait(20000), 0) << alice->Output();
    const auto lines = MatchLines(alice->Output());
    ASSERT_EQ(lines.size(), 1u);
    // Each side's own score must be the other's opponent score. A forged goal accepted by bob
    // would raise his oppScore alone and break the match between the two.
    EXPECT_EQ(std::stoi(lines[0].at("score")), reports[0].oppScore);
    EXPECT_EQ(std::stoi(lines[0].at("opp_score")), reports[0].score);
}

TEST(OnlineSecurity, TheOpponentsMessagesAreCheckedBeforeTheyReachTheGame) {
    OnlineWorld world(2);
    ASSERT_TRUE(world.Ready());
    ASSERT_GE(world.StartMatchmaker(), 0);
    SimulatedPlayer opponent(world.Endpoint(1), 1, "Wonderful Player");
    std::string error;
    ASSERT_TRUE(opponent.Connect(error)) << error;
    opponent.Search();
    // Started before bob exists: the beats begin to flow at the pairing and keep the opponent
    // present for the host while the test sends nothing else.
    opponent.StartBeating(150);
    // Lets the search reach the matchmaker first, so that this player is already waiting when bob
    // searches.
    Pause(200);
    InProcessGame bob(world, 2, 71, kPace, "bob");
    ASSERT_TRUE(bob.FramesUntil(
        [&] { return bob.engine().ActiveScene() == Scene_Multi && bob.data().bTimeCountStart; }, 40.0));
    EXPECT_EQ(bob.data().sOppName, "Wonderf") << "cut to the scoreboard's seven characters";
    ASSERT_FALSE(bob.data().bIsAI);
    const int32_t start = bob.data().iEnemyScore;
    // Taken before the first goal is sent, so the measured time covers the whole flood and the
    // limit computed from it is not too tight.
    const auto flood = Clock::now();
    for (int i = 0; i < 200; ++i)
        opponent.SendPeer(dk::online::PeerKind::Goal, 3);
    for (const char* bad : {"goal|3", "m|goal|3", "|goal|", "goal"}) // no match id, another match, no points
        opponent.PublishRaw(dk::online::PeerSubject("p1", "p2"), bad);
    // These two carry the right match id and sender, so the number of points is all that can get
    // them refused.
    opponent.PublishRaw(dk::online::PeerSubject("p1", "p2"), opponent.Match()->matchId + "|goal|5");
    opponent.PublishRaw(dk::online::PeerSubject("p1", "p2"), opponent.Match()->matchId + "|goal|-3");
    bob.FramesUntil([] { return false; }, 1.0);
    const double seconds = std::chrono::duration<double>(Clock::now() - flood).count();
    // The host's gap between goals shrinks with the pace. Supposing a gap of 1000 ms, a burst of 2
    // and 1.2 seconds measured, gapMs is 500 and most is 3 * (2 + 2) = 12 points.
    const int gapMs = dk::NatsHostOptions{}.minGoalGapMs / static_cast<int>(kPace);
    const int most = 3 * (dk::NatsHostOptions{}.goalBurst + static_cast<int>(seconds * 1000 / gapMs));
    EXPECT_GT(bob.data().iEnemyScore, start);
    EXPECT_LE(bob.data().iEnemyScore - start, most) << "a flood of goals is not a score";
    // No more than most / 3 goals can have counted, so the rest of the 200 were refused, along
    // with the four malformed messages and the two with wrong points. With most at 12 that is at
    // least 200 - 4 + 6 = 202.
    EXPECT_GE(bob.host().RefusedMessages(), 200 - most / 3 + 6);
}

// A CA and a server certificate for "localhost", made with the openssl tool.
bool MakeCertificates(const std::string& folder) {
    // Three steps: a self-signed CA, a server key with its request, and the request signed by that
    // CA. The subjectAltName is what a client compares with the host name, and -nodes leaves the
    // keys without a passphrase, so the server can load them unattended. The folder stands in
    // single quotes and must not contain one itself.
    const std::string command =
        "cd '" + folder +
        "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=dunkavor-test-ca "
        "-keyout ca.key -out ca.pem >/dev/null 2>&1 && "
        "openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout server.key -out server.csr "
        ">/dev/null 2>&1 && "
        "printf 'subjectAltName=DNS:localhost' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext "
        "-out server.pem >/dev/null 2>&1";
    // The steps are joined by &&, so zero means that each of them succeeded; their output is
    // discarded.
    return std::system(command.c_str()) == 0;
}

TEST(OnlineSecurity, AServerOffTheLoopbackAddressIsReachedOnlyOverVerifiedTls) {
    // The port number in the name keeps runs at the same time out of each other's folders.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("dunkavor-tls-" + std::to_string(FreePort()))).string();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(MakeCertificates(folder));
    matchmaker::ServerConfig tls = matchmaker::MakeServerConfig(1);
    tls.port = FreePort();
    tls.tlsCert = folder + "/server.pem";
    tls.tlsKey = folder + "/server.key";
    NatsServer secure(folder + "/secure", tls);
    matchmaker::ServerConfig plain = matchmaker::MakeServerConfig(1);
    plain.port = FreePort();
    NatsServer open(folder + "/plain", plain);
    ASSERT_TRUE(secure.Ready() && open.Ready());

    struct Case {
        const char* what;
        const NatsServer* server;
        const char* host;
        bool withCa;
        bool connects;
    };
    // The first two cases differ in the CA alone. The last two reach the same plain server: by
    // name the connection must fail, by the loopback address it must succeed without TLS.
    const Case cases[] = {
        {"TLS, the server's CA given", &secure, "localhost", true, true},
        {"TLS, a CA the client does not trust", &secure, "localhost", false, false},
        {"a server without TLS by name", &open, "localhost", true, false},
        {"a server without TLS on 127.0.0.1", &open, "127.0.0.1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dk::NatsEndpoint endpoint;
        endpoint.servers = {"nats://" + std::string(c.host) + ":" + std::to_string(c.server->config().port)};
        endpoint.user = c.server->config().players[0].name;
        endpoint.password = c.server->config().players[0].password;
        if (c.withCa)
            endpoint.caFile = folder + "/ca.pem";
        std::string error;
        const auto link = dk::NatsLink::Connect(endpoint, nullptr, false, error);
        EXPECT_EQ(link != nullptr, c.connects) << error;
    }
    // Both servers keep their files under this folder, so they are stopped before it is removed.
    // With the error code, a failed removal does not throw and the test result stands.
    secure.Kill();
    open.Kill();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
} // namespace online_test
