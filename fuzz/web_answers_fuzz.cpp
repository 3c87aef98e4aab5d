// The handlers of web answers on arbitrary bodies, served for real by a web server on 127.0.0.1: the
// consent region's IP check, the reward-code answer and the picture download. The first byte picks the
// handler and the answer's status, the rest is the body. Never a crash, and the rules that hold for any
// body: only a successful answer beginning with "Y" puts the player in the region; a failed reward-code
// answer changes nothing and no answer touches the diamonds; a download writes exactly the body of a
// successful, non-empty answer and otherwise leaves the older file as it was.

#include "fuzz/FuzzSupport.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/kit/DesktopKit.h"
#include "platform/kit/ServiceKit.h"
#include "services/GdprManager.h"
#include "services/ImageLoader.h"
#include "state/DurableFile.h"
#include "versus/hNetworkMessage.h"

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kIpCheckPath = "/GdprServer/euip.aspx";
constexpr const char* kRewardPath = "/reward";
constexpr const char* kPicturePath = "/pictures/opponent.png";
constexpr std::array<int, 4> kStatuses = {200, 200, 404, 500};
constexpr double kAnswerSeconds = 10.0; // far above a loopback answer: longer means the handler hangs

// Answers every GET and POST with the answer of the moment; it keeps nothing of what it was asked.
class AnsweringServer {
public:
    AnsweringServer() {
        auto serve = [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            response.status = m_status;
            response.set_content(m_body, "application/octet-stream"); // a type it does not compress
        };
        m_server.set_tcp_nodelay(true); // the body goes out at once, not after the headers' ACK
        m_server.Get(".*", serve);
        m_server.Post(".*", serve);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            fuzzsupport::Fail("the answering server cannot listen on 127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    void Answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    int m_port = 0;
    std::thread m_thread;
};

struct World {
    dk::Engine* engine;
    AnsweringServer* server;
    ImageLoader* loader;
};

World& TheWorld() {
    static World world = [] {
        // Never destroyed: the engine must outlive its thread-local state, the server its threads.
        dk::Engine* engine = fuzzsupport::MakeEngine().release();
        auto* server = new AnsweringServer();
        dk::InstallHost(*engine, std::make_shared<dk::RecordingHost>());
        dk::DesktopKitSettings kit;
        kit.rewardCodeUrl = server->Url(kRewardPath);
        dk::InstallServiceKit(*engine, std::make_shared<dk::DesktopKit>(*engine, kit));
        hDataManager::getInstance();
        hNetworkMessage::getInstance();
        GdprManager::Instance();
        ImageLoader* loader = engine->CreateObject("Loader")->AddComponent<ImageLoader>();
        engine->Frame(0.0f);
        return World{engine, server, loader};
    }();
    return world;
}

// Frames without game time (so that no time-out fires) until done holds; a handler that never
// finishes is a finding.
void FramesUntil(dk::Engine& engine, const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kAnswerSeconds))
            fuzzsupport::Fail("a web answer was never handled");
        engine.Frame(0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void IpCheck(World& world, bool succeeded, const std::string& body) {
    GdprManager& manager = *GdprManager::Instance();
    manager.isGdprPopOn = manager.isGDPROptionBtnOn = false;
    manager.checkIp(world.server->Url(kIpCheckPath));
    FramesUntil(*world.engine, [&] { return !manager.IsSequenceRunning("GetGdpr"); });
    if (manager.isGdprIpChecking || manager.isGdprIpCheckTimerEnd)
        fuzzsupport::Fail("the IP check did not end with its answer");
    const bool inRegion = succeeded && !body.empty() && body[0] == 'Y';
    if (manager.isGdprPopOn != inRegion || manager.isGDPROptionBtnOn != inRegion)
        fuzzsupport::Fail("the IP check's answer was misread");
}

void RewardCode(World& world, bool succeeded, const std::string& body) {
    hDataManager& state = *hDataManager::getInstance();
    state.iDiamond = 1000;
    state.iUUIDRewardDiaNum = 0;
    bool answered = false;
    dk::RewardCodeManager::Instance().ShowRewardCode(nullptr, "1", "code", [&](const std::string& result) {
        answered = true;
        hNetworkMessage::getInstance()->NativeRewardResult(result);
    });
    FramesUntil(*world.engine, [&] { return answered; });
    // Whatever is granted is credited at once and shown as waiting; nothing else changes the balance.
    const int64_t credited = static_cast<int64_t>(state.iDiamond) - 1000;
    if (credited < 0 || credited != state.iUUIDRewardDiaNum)
        fuzzsupport::Fail("a reward-code answer changed the diamonds by another amount than it granted");
    if (!succeeded && credited != 0)
        fuzzsupport::Fail("a failed reward-code answer granted diamonds");
    const bool plainNumber =
        !body.empty() && body.size() <= 9 && body.find_first_not_of("0123456789") == std::string::npos;
    if (succeeded && plainNumber && credited != std::stoi(body))
        fuzzsupport::Fail("a reward-code number was not taken as sent");
}

void PictureDownload(World& world, bool succeeded, const std::string& body) {
    const std::string path = world.engine->paths().persistentDataPath + "/opponent.png";
    const std::string older = "the older picture";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
    world.loader->Start_ImageLoad(world.server->Url(kPicturePath));
    FramesUntil(*world.engine, [&] { return !world.loader->IsSequenceRunning("LoadImage"); });
    std::string now;
    if (ReadWholeFile(path, now) != FileReadResult::Ok)
        fuzzsupport::Fail("the picture file is gone");
    const std::string& expected = succeeded && !body.empty() ? body : older;
    if (now != expected)
        fuzzsupport::Fail("the picture file does not hold what it must");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    world.engine->MakeCurrent();
    const fuzzsupport::ForgetLogAtEnd forget(*world.engine);
    if (size == 0)
        return 0;
    const int status = kStatuses[(data[0] >> 4) % kStatuses.size()];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    world.server->Answer(status, body);
    const bool succeeded = status >= 200 && status < 300;
    switch (data[0] % 3) {
    case 0:
        IpCheck(world, succeeded, body);
        break;
    case 1:
        RewardCode(world, succeeded, body);
        break;
    default:
        PictureDownload(world, succeeded, body);
        break;
    }
    return 0;
}
