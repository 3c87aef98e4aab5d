// The recording host: what tests and the console read of the calls, and a host side played by a test.

#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

TEST(HostRecording, PassesCallsOnAndPlaysTheHostSideInOnCall) {
    auto inner = std::make_shared<dk::RecordingHost>();
    inner->answers["getDeviceUuid"] = "inner-answer";
    dk::RecordingHost host(inner);
    std::vector<std::string> seen;
    host.onCall = [&](const dk::HostCall& call) { seen.push_back(call.method + ":" + call.text); };

    host.CallActivity("GetCSMessage", "109|0|0");
    EXPECT_EQ(host.CallApp("getDeviceUuid"), "inner-answer") << "the wrapped host answers";
    host.CallAppWithText("getMyIconSavePath", "/data");

    EXPECT_EQ(seen, (std::vector<std::string>{"GetCSMessage:109|0|0",
                                              "getDeviceUuid:", "getMyIconSavePath:/data"}));
    EXPECT_EQ(inner->Calls(), host.Calls());
    EXPECT_EQ(dk::RecordingHost().CallApp("unknown"), "");
}

TEST(HostRecording, ALongRunKeepsTheRecentCalls) {
    dk::RecordingHost host;
    const size_t total = dk::RecordingHost::kMaxKept * 2 + 7;
    for (size_t i = 0; i < total; ++i)
        host.CallActivity("GetCSMessage", "505|" + std::to_string(i) + "|0");
    EXPECT_LE(host.Calls().size(), dk::RecordingHost::kMaxKept);
    EXPECT_EQ(host.Calls().back().text, "505|" + std::to_string(total - 1) + "|0");
    const std::vector<std::string> unread = host.TakeNewMessages();
    ASSERT_FALSE(unread.empty());
    EXPECT_LE(unread.size(), dk::RecordingHost::kMaxKept);
    EXPECT_EQ(unread.back(), "505|" + std::to_string(total - 1) + "|0");
    EXPECT_TRUE(host.TakeNewMessages().empty());
}

} // namespace
