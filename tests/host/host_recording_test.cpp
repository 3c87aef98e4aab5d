// The recording host: what tests and the console read of the calls, and a host side played by a test.

#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

// Two recording hosts are stacked: the outer one records a call, tells onCall and passes it to the
// inner one, whose answer comes back to the caller.
TEST(HostRecording, PassesCallsOnAndPlaysTheHostSideInOnCall) {
    auto inner = std::make_shared<dk::RecordingHost>();
    // Only the inner host gets this answer, so reading it through the outer one proves that the
    // call was passed on.
    inner->answers["getDeviceUuid"] = "inner-answer";
    dk::RecordingHost host(inner);
    std::vector<std::string> seen;
    host.onCall = [&](const dk::HostCall& call) { seen.push_back(call.method + ":" + call.text); };

    host.CallActivity("GetCSMessage", "109|0|0");
    EXPECT_EQ(host.CallApp("getDeviceUuid"), "inner-answer") << "the wrapped host answers";
    host.CallAppWithText("getMyIconSavePath", "/data");

    // A call made without text is recorded with an empty one, hence "getDeviceUuid:" with nothing
    // after the colon.
    EXPECT_EQ(seen, (std::vector<std::string>{"GetCSMessage:109|0|0",
                                              "getDeviceUuid:", "getMyIconSavePath:/data"}));
    EXPECT_EQ(inner->Calls(), host.Calls());
    EXPECT_EQ(dk::RecordingHost().CallApp("unknown"), "");
}

TEST(HostRecording, ALongRunKeepsTheRecentCalls) {
    dk::RecordingHost host;
    // Twice the limit plus seven forces old calls out, even if the host lets the list grow for a
    // while before it trims.
    const size_t total = dk::RecordingHost::kMaxKept * 2 + 7;
    for (size_t i = 0; i < total; ++i)
        host.CallActivity("GetCSMessage", "505|" + std::to_string(i) + "|0");
    // The size is checked as an upper bound, since trimming may leave fewer than kMaxKept; the
    // newest call must survive it.
    EXPECT_LE(host.Calls().size(), dk::RecordingHost::kMaxKept);
    EXPECT_EQ(host.Calls().back().text, "505|" + std::to_string(total - 1) + "|0");
    const std::vector<std::string> unread = host.TakeNewMessages();
    ASSERT_FALSE(unread.empty());
    EXPECT_LE(unread.size(), dk::RecordingHost::kMaxKept);
    EXPECT_EQ(unread.back(), "505|" + std::to_string(total - 1) + "|0");
    // Taking the messages marks them as read, so a second take with no call between finds none.
    EXPECT_TRUE(host.TakeNewMessages().empty());
}

} // namespace

// Takes the start-up report as the game's bridge does.
class BridgeProbe : public dk::Behaviour {
public:
    void NativeNationAndLanguage(const std::string& text) { reports.push_back(text); }
    std::vector<std::string> reports;
};

// The headless host's start-up report: once, after the bridge's data-folder message, with what the
// flags said; told nothing, it reports nothing and answers from its table.
TEST(HostHeadless, ReportsTheGivenLanguageAndCountryOnceAfterTheDataFolder) {
    const struct {
        int language;
        const char* country;
        const char* report; // "" none
        const char* countryAnswer;
    } cases[] = {
        {1, "kr", "kr|1", "kr"},
        {3, "", "none|3", ""},
        {-1, "de", "de|0", "de"},
        {-1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + "|" + std::to_string(c.language));
        dk::Engine engine;
        // The method is registered under its name so that a message sent by name can reach the
        // probe.
        engine.operations().Add<BridgeProbe>("BridgeProbe", "NativeNationAndLanguage",
                                             &BridgeProbe::NativeNationAndLanguage);
        // The reference points into the component, which the engine owns, so it shows reports that
        // arrive later.
        const std::vector<std::string>& reports =
            engine.CreateObject("hNetworkMessage")->AddComponent<BridgeProbe>()->reports;
        std::shared_ptr<dk::RecordingHost> host = dk::InstallHeadlessHost(engine, {c.language, c.country});
        host->CallActivity(dk::host_method::kGetCSMessage, "109|0|0");
        engine.Frame(1.0f / 60);
        EXPECT_TRUE(reports.empty()) << "nothing before the data folder is known";
        // The data-folder message is sent twice on purpose: the report must still come once.
        host->CallActivity(dk::host_method::kGetCSMessage, "118|/data|99");
        host->CallActivity(dk::host_method::kGetCSMessage, "118|/data|99");
        engine.Frame(1.0f / 60);
        EXPECT_EQ(reports, *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
        EXPECT_EQ(host->CallApp(dk::host_method::kGetNetworkCountryIso), c.countryAnswer);
        EXPECT_EQ(dk::RecordingHostOf(engine), host.get());
    }
}
