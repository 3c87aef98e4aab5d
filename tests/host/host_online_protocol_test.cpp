// The texts of online versus: what the host and the matchmaker accept from the network.

#include "platform/host/NatsLink.h"
#include "platform/host/OnlineProtocol.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace online = dk::online;

// Each row goes through ParsePeer. Where a message comes back, it is written out again by
// FormatPeer and must equal the input byte for byte, so one message has one spelling.
TEST(OnlineProtocol, PeerMessagesAreAcceptedOnlyInTheirOwnShape) {
    struct Case {
        const char* text;
        bool accepted;
        online::PeerKind kind;
        int points;
    };
    // Goal points pass for 2 and 3 and fail for 4 and -3. "03" has the value 3 but would format
    // back as "3", so it is refused. The kinds without points read as 0 and take no extra field:
    // "m1-2|retry|1" fails. The match id may be neither empty nor hold a space.
    const Case cases[] = {
        {"m1-2|goal|2", true, online::PeerKind::Goal, 2},
        {"m1-2|goal|3", true, online::PeerKind::Goal, 3},
        {"m1-2|goal|4", false, {}, 0},
        {"m1-2|goal|-3", false, {}, 0},
        {"m1-2|goal|03", false, {}, 0},
        {"m1-2|goal", false, {}, 0},
        {"m1-2|beat", true, online::PeerKind::Beat, 0},
        {"m1-2|exit", true, online::PeerKind::Exit, 0},
        {"m1-2|retry", true, online::PeerKind::Retry, 0},
        {"m1-2|retry|1", false, {}, 0},
        {"|goal|3", false, {}, 0},
        {"m 1|goal|3", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto message = online::ParsePeer(c.text);
        // ASSERT ends the test on a mismatch; a refused text has no message to look into, which is
        // why the checks below sit behind the if.
        ASSERT_EQ(message.has_value(), c.accepted);
        if (message) {
            EXPECT_EQ(message->kind, c.kind);
            EXPECT_EQ(message->points, c.points);
            EXPECT_EQ(online::FormatPeer(*message), c.text);
        }
    }
    // The goal text is nine bytes, so with the padding the whole is nine bytes over
    // kMaxMessageBytes, whatever value that constant has.
    EXPECT_FALSE(online::ParsePeer("m1|goal|3" + std::string(online::kMaxMessageBytes, ' ')));
}

TEST(OnlineProtocol, NamesAndCountriesAreCleanedAndCut) {
    const std::string han = "\xed\x95\x9c"; // one Hangul syllable, three bytes
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += han;
    // Cleaning drops bars, control characters and broken UTF-8, then cuts to seven characters.
    // Eight Hangul syllables are 24 bytes and must come out as 21, not cut inside a syllable. A
    // name with nothing left becomes "Player".
    const std::pair<std::string, std::string> names[] = {
        {"alice", "alice"},
        {"Wonderful Player", "Wonderf"},
        {"a|b|c", "abc"},
        {"tab\there", "tabhere"},
        {eight, eight.substr(0, 7 * han.size())}, // seven characters, not seven bytes
        {"\xff\xfe"
         "bad\xc3",
         "bad"},
        {"", "Player"},
        {"|||", "Player"},
    };
    for (const auto& [raw, clean] : names)
        EXPECT_EQ(online::CleanName(raw), clean) << raw;
    EXPECT_EQ(online::CleanNation("KR"), "kr");
    // Dots, slash, bar and digit are dropped and the letter stays; with no input at all the
    // country is "none".
    EXPECT_EQ(online::CleanNation("../x|1"), "x");
    EXPECT_EQ(online::CleanNation(""), "none");
}

TEST(OnlineProtocol, SearchesAndPairingsRoundTripAndRefuseWhatIsOutOfRange) {
    online::Search search{17, 3, {"bob", "kr", 1, 2, 5, 40}};
    const auto read = online::ParseSearch(online::FormatSearch(search));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->searchId, 17u);
    EXPECT_EQ(read->stage, 3);
    EXPECT_EQ(read->profile.bonusUp, 5);
    // Each text breaks one rule: stage 7 or 0, a profile number past its limit (4, 6 and 101), an
    // id that is no number, a missing field, and a name whose bars add fields.
    for (const char* bad :
         {"17|7|bob|kr|0|0|0|0", "17|0|bob|kr|0|0|0|0", "17|1|bob|kr|4|0|0|0", "17|1|bob|kr|0|0|6|0",
          "17|1|bob|kr|0|0|0|101", "x|1|bob|kr|0|0|0|0", "17|1|bob|kr|0|0|0", "17|1|b|o|b|kr|0|0|0|0"})
        EXPECT_FALSE(online::ParseSearch(bad)) << bad;

    online::Matched matched{17, "mab-1", true, "p2", {"alice", "jp", 0, 0, 0, 100}};
    const auto back = online::ParseMatched(online::FormatMatched(matched));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->opponent, "p2");
    EXPECT_TRUE(back->first);
    EXPECT_FALSE(online::ParseMatched("matched|17|mab-1|1|mm|alice|jp|0|0|0|0"))
        << "the matchmaker is no opponent";
    // The flag for who goes first was written from a bool, so 2 is no valid value for it.
    EXPECT_FALSE(online::ParseMatched("matched|17|mab-1|2|p2|alice|jp|0|0|0|0"));
}

TEST(OnlineProtocol, SubjectsNameTheirSenderAndReceiver) {
    std::string from;
    std::string to;
    EXPECT_TRUE(online::ParsePeerSubject("dk.p.p1.p2", from, to));
    EXPECT_EQ(from, "p1");
    EXPECT_EQ(to, "p2");
    EXPECT_TRUE(online::ParsePeerSubject(online::FromMatchmakerSubject("p2"), from, to));
    EXPECT_EQ(from, "mm");
    // "mm" stands for the matchmaker: it may send to a player, as above, but is refused as the
    // receiver of a peer subject.
    EXPECT_FALSE(online::ParsePeerSubject("dk.p.p1.mm", from, to));
    EXPECT_FALSE(online::ParsePeerSubject("dk.p.p1.p2.p3", from, to));
    EXPECT_FALSE(online::ParsePeerSubject("dk.x.p1.p2", from, to));
    std::string kind;
    std::string player;
    EXPECT_TRUE(online::ParseMatchmakerSubject("dk.mm.cancel.p7", kind, player));
    EXPECT_EQ(kind, "cancel");
    EXPECT_FALSE(online::ParseMatchmakerSubject("dk.mm.search.mm", kind, player));
    EXPECT_FALSE(online::ParseMatchmakerSubject("dk.mm.search.a.b", kind, player));
}

TEST(OnlineProtocol, OnlyServersOnTheLoopbackAddressGoWithoutTls) {
    EXPECT_FALSE(dk::NeedsTls({"nats://127.0.0.1:4222"}));
    EXPECT_FALSE(dk::NeedsTls({"nats://[::1]:4222", "nats://u:p@127.0.0.1:5"}));
    EXPECT_TRUE(dk::NeedsTls({"nats://localhost:4222"}));
    EXPECT_TRUE(dk::NeedsTls({"nats://127.0.0.1:4222", "nats://10.0.0.2:4222"}));
    EXPECT_TRUE(dk::NeedsTls({"nats://127.0.0.1.example.com:4222"}));
}

TEST(OnlineProtocol, ACredentialsFileNamesItsUserOrIsRefusedWithItsLine) {
    const auto folder = std::filesystem::temp_directory_path() / "dunkavor-creds-test";
    std::filesystem::create_directories(folder);
    // The file is overwritten on every call. The temporary stream is closed at the end of its
    // statement, so the text is on disk before the path is returned.
    const auto write = [&](const char* text) {
        std::ofstream(folder / "p.creds") << text;
        return (folder / "p.creds").string();
    };
    dk::NatsEndpoint endpoint;
    std::string error;
    EXPECT_TRUE(dk::ReadCredentials(write("# mine\nuser=p1\npassword=s3\nca=ca.pem\n"), endpoint, error))
        << error;
    EXPECT_EQ(endpoint.user, "p1");
    EXPECT_EQ(endpoint.password, "s3");
    // A relative ca path is resolved against the folder of the credentials file, not the working
    // directory.
    EXPECT_EQ(endpoint.caFile, (folder / "ca.pem").string());
    // The assignment empties the endpoint and passes that same object on, so the user read earlier
    // cannot hide the missing one.
    EXPECT_FALSE(dk::ReadCredentials(write("password=s3\n"), endpoint = {}, error));
    EXPECT_NE(error.find("names no user"), std::string::npos);
    EXPECT_FALSE(dk::ReadCredentials(write("user=p1\ntoken=x\n"), endpoint = {}, error));
    // The unknown key stands on the second line, and the error must carry that number between
    // colons.
    EXPECT_NE(error.find(":2:"), std::string::npos);
    EXPECT_FALSE(dk::ReadCredentials((folder / "missing").string(), endpoint = {}, error));
    std::filesystem::remove_all(folder);
}

} // namespace
