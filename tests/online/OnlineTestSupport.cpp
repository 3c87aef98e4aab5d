/*
 * Runs real nats-server, matchmaker and game processes in a scratch folder, and can also run one
 * game inside the test process. OnlineWorld picks the ports, writes each node's configuration and
 * starts the nodes, then passes their addresses and credentials files to the matchmakers and
 * games. Children write their output to files in that folder, and readiness is found by polling a
 * port or a log. A test should check Ready after building a world, before it starts anything on
 * it. An InProcessGame connects to the same nodes and is paced against the real clock.
 */
#include "OnlineTestSupport.h"

#include "app/core/GameSetup.h"
#include "app/core/OnlineSetup.h"
#include "platform/engine/Engine.h"
#include "platform/host/NatsHost.h"
#include "state/hDataManager.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace online_test {

namespace {
using Clock = std::chrono::steady_clock;

// A completed connect shows only that something listens on the port; nothing is sent or read.
bool PortAnswers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Checks every 20 ms and once more after the time is up, so a condition that came true during the
// last sleep still counts, and `ms` of 0 still gives one check.
bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// mkdtemp writes the final name over the X's in place, hence the mutable string. A failure gives
// an empty string, which OnlineWorld::Ready reports as not ready.
std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunkavor-online-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}
} // namespace

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port is left at zero, which makes bind pick a free one; getsockname then tells which.
    // Closing the socket releases it for the server that is to use it.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A file that does not exist yet reads as empty, so a log can be polled before its process has
// created it.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputPath,
                           const std::vector<std::string>& environment)
    : m_outputPath(outputPath) {
    // The child sends both outputs to one file and replaces itself with the program, which is
    // looked up on PATH. If that fails it exits with 127, which Wait reports as the raw status
    // 32512 (127 * 256).
    m_pid = ::fork();
    if (m_pid == 0) {
        const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // putenv keeps the pointer instead of copying the text. The strings stay valid in the
        // child until exec takes over.
        for (const std::string& variable : environment)
            ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // A process already reaped is left alone, since its number may by now belong to another one.
    // The waitpid after the kill keeps a zombie from staying behind.
    if (m_pid > 0 && !m_exited) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

void ChildProcess::Signal(int signal) {
    if (m_pid > 0 && !m_exited)
        ::kill(m_pid, signal);
}

// Returns the status as waitpid gives it, not the exit code: exit code 1 reads as 256, and death
// by SIGKILL as 9.
int ChildProcess::Wait(int ms) {
    int status = -1;
    const bool exited = WaitFor(
        [&] {
            if (m_exited)
                return true;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            // waitpid gives 0 while the child still runs, so only its own number means that it has
            // ended and been reaped.
            m_exited = done == m_pid;
            return m_exited;
        },
        ms);
    return exited ? status : -1;
}

NatsServer::NatsServer(const std::string& folder, matchmaker::ServerConfig config)
    : m_config(std::move(config)) {
    std::filesystem::create_directories(folder);
    m_config.storeDir = folder + "/js";
    std::string error;
    // On a failed write no process is started and Ready stays false.
    if (!matchmaker::WriteServerFiles(m_config, folder, error))
        return;
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"nats-server", "-c", folder + "/nats.conf"}, folder + "/server.log");
    m_ready = WaitFor([this] { return PortAnswers(m_config.port); }, 10000);
}

std::string NatsServer::Url() const {
    return "nats://127.0.0.1:" + std::to_string(m_config.port);
}

// SIGKILL leaves the server no chance to shut down in order. Waiting for the exit means its port
// is normally closed by the time this returns.
void NatsServer::Kill() {
    if (m_process) {
        m_process->Signal(SIGKILL);
        m_process->Wait(5000);
    }
}

OnlineWorld::OnlineWorld(int players, int nodes) : m_folder(MakeFolder()) {
    // Made once and copied for each node, so all nodes know the same users, and Endpoint can read
    // their passwords from this copy.
    m_config = matchmaker::MakeServerConfig(players);
    std::vector<int> clientPorts;
    std::vector<int> clusterPorts;
    // All ports are chosen before the first node is written, because each node's routes name the
    // cluster ports of the others. With three nodes, n1 gets the ports of n2 and n3; a single node
    // gets cluster port 0 and no routes.
    for (int i = 0; i < nodes; ++i) {
        clientPorts.push_back(FreePort());
        clusterPorts.push_back(nodes > 1 ? FreePort() : 0);
    }
    for (int i = 0; i < nodes; ++i) {
        matchmaker::ServerConfig node = m_config;
        node.serverName = "n" + std::to_string(i + 1);
        node.port = clientPorts[static_cast<size_t>(i)];
        node.clusterPort = clusterPorts[static_cast<size_t>(i)];
        for (int k = 0; k < nodes; ++k)
            if (k != i)
                node.routePorts.push_back(clusterPorts[static_cast<size_t>(k)]);
        m_nodes.push_back(std::make_unique<NatsServer>(m_folder + "/" + node.serverName, node));
    }
    // The credentials files of the whole world, beside the nodes' folders.
    std::string error;
    matchmaker::WriteServerFiles(m_config, m_folder, error);
}

OnlineWorld::~OnlineWorld() {
    // Clients are killed before the servers, and the folder goes last, when no child writes to it
    // any more. Setting DUNKAVOR_KEEP_ONLINE to any value keeps the folder and its logs.
    m_matchmakers.clear();
    m_nodes.clear();
    std::error_code ec;
    if (!m_folder.empty() && std::getenv("DUNKAVOR_KEEP_ONLINE") == nullptr)
        std::filesystem::remove_all(m_folder, ec);
}

bool OnlineWorld::Ready() const {
    for (const auto& node : m_nodes)
        if (!node->Ready())
            return false;
    return !m_folder.empty() && !m_nodes.empty();
}

std::vector<std::string> OnlineWorld::UrlList() const {
    std::vector<std::string> urls;
    for (const auto& node : m_nodes)
        urls.push_back(node->Url());
    return urls;
}

std::string OnlineWorld::Urls() const {
    std::string urls;
    for (const std::string& url : UrlList())
        urls += (urls.empty() ? "" : ",") + url;
    return urls;
}

std::string OnlineWorld::CredsFile(int player) const {
    return m_folder + "/p" + std::to_string(player) + ".creds";
}

dk::NatsEndpoint OnlineWorld::Endpoint(int player) const {
    dk::NatsEndpoint endpoint;
    endpoint.servers = UrlList();
    // Players count from 1 and the list from 0: player 1 is players[0].
    const matchmaker::ServerUser& user = m_config.players[static_cast<size_t>(player - 1)];
    endpoint.user = user.name;
    endpoint.password = user.password;
    return endpoint;
}

int OnlineWorld::StartMatchmaker(int replicas) {
    const int index = static_cast<int>(m_matchmakers.size());
    std::vector<std::string> argv = {DUNKAVOR_MATCHMAKER, "--creds", m_folder + "/mm.creds", "--replicas",
                                     std::to_string(replicas)};
    // The matchmakers prefer the last node: a test that kills the first keeps them.
    const std::vector<std::string> urls = UrlList();
    for (auto url = urls.rbegin(); url != urls.rend(); ++url) {
        argv.push_back("--server");
        argv.push_back(*url);
    }
    const std::string log = m_folder + "/matchmaker" + std::to_string(index) + ".log";
    m_matchmakers.push_back(std::make_unique<ChildProcess>(argv, log));
    // The log line is the sign that it serves. On a time-out the result is -1, but the process
    // keeps its place in the list, so the next matchmaker still gets the next index.
    const bool ready =
        WaitFor([&] { return ReadWholeFile(log).find("matchmaker ready") != std::string::npos; }, 10000);
    return ready ? index : -1;
}

std::unique_ptr<ChildProcess> OnlineWorld::StartGame(int player, int runs, uint32_t seed, float pace,
                                                     const std::string& name) {
    // Named by player alone, so a second game of the same player reuses the data folder and
    // overwrites the output file.
    const std::string data = m_folder + "/game" + std::to_string(player);
    std::vector<std::string> argv = {
        DUNKAVOR_BINARY,  "--headless",         "--autoplay",      "versus",
        "--runs",         std::to_string(runs), "--seed",          std::to_string(seed),
        "--pace",         std::to_string(pace), "--data-dir",      data,
        "--cache-dir",    data + "-cache",      "--versus-server", Urls(),
        "--versus-creds", CredsFile(player)};
    return std::make_unique<ChildProcess>(argv, data + ".out", std::vector<std::string>{"USER=" + name});
}

std::vector<MatchLine> MatchLines(const std::string& output) {
    std::vector<MatchLine> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("match=", 0) != 0)
            continue;
        MatchLine fields;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // Splits at the first "=", so a value may contain more of them but no spaces. "match=1
            // goals=3" gives two fields; a word without "=" is skipped, and a repeated key keeps
            // its last value.
            const size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        lines.push_back(fields);
    }
    return lines;
}

InProcessGame::InProcessGame(const OnlineWorld& world, int player, uint32_t seed, float pace,
                             const std::string& name) {
    app::GameOptions game;
    game.dataDir = world.folder() + "/inproc" + std::to_string(player);
    game.cacheDir = game.dataDir + "-cache";
    game.seed = seed;
    m_engine = app::CreateGameEngine(game);
    dk::NatsHostOptions options;
    options.desktop.playerName = name;
    options.endpoint = world.Endpoint(player);
    // The gap is in real milliseconds, so it shrinks as the game runs faster: 1000 at pace 2
    // becomes 500.
    options.minGoalGapMs = static_cast<int>(options.minGoalGapMs / pace);
    dk::Engine* engine = m_engine.get();
    std::string error;
    m_host = dk::InstallNatsHost(
        *m_engine, options, [engine] { return app::ReadVersusSnapshot(*engine); }, error);
    const auto wallPerFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0 / pace));
    // Shared, so that copies of the lambda below all move the same deadline.
    auto next = std::make_shared<Clock::time_point>(Clock::now());
    // Each frame's deadline is one step after the last, but at most four steps behind the clock.
    // After a 200 ms stall at pace 1 the game hurries through about 67 ms and lets the rest go.
    // Pace changes only this waiting; the session is given the same 1/60 second step.
    auto frame = [engine, next, wallPerFrame](float seconds) {
        engine->Frame(seconds);
        *next = std::max(*next + wallPerFrame, Clock::now() - 4 * wallPerFrame);
        std::this_thread::sleep_until(*next);
        return true;
    };
    m_session = std::make_unique<autoplay::VersusSession>(*m_engine, frame, 1, seed, 1.0f / 60.0f);
}

InProcessGame::~InProcessGame() {
    // The session and the host's snapshot callback both use the engine, so the engine goes last.
    m_session.reset();
    m_host.reset();
    m_engine.reset();
}

// The limit is in real seconds: at pace 2, ten of them cover up to about twenty game seconds. If
// `done` already holds, no frame is run.
bool InProcessGame::FramesUntil(const std::function<bool()>& done, double wallSeconds) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(wallSeconds));
    while (Clock::now() < until) {
        if (done())
            return true;
        m_session->Frame();
    }
    return done();
}

hDataManager& InProcessGame::data() {
    return *m_engine->RegisteredSingleton<hDataManager>();
}

double InProcessGame::GameSeconds() {
    return m_engine->time().unscaledTime;
}

// False both when the object does not exist and when it or a parent is switched off.
bool InProcessGame::Shown(const char* name) {
    const dk::GameObject* object = m_engine->Find(name);
    return object && object->ActiveInHierarchy();
}

} // namespace online_test
