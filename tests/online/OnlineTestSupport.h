#pragma once

#include "SimulatedPlayer.h"
#include "app/matchmaker/ServerConfig.h"

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dk {
class Engine;
class NatsHost;
} // namespace dk

namespace online_test {

// A port on 127.0.0.1 that nothing listened on a moment ago.
int FreePort();
std::string ReadWholeFile(const std::string& path);

// A child process with its standard output and error in one file; killed when it goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputPath,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal);
    // Waits for the exit up to `ms`; its status, or -1 on a time-out.
    int Wait(int ms);
    std::string Output() const { return ReadWholeFile(m_outputPath); }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    std::string m_outputPath;
};

// nats-server with a generated configuration (users and permissions) in its own folder.
class NatsServer {
public:
    NatsServer(const std::string& folder, matchmaker::ServerConfig config);
    bool Ready() const { return m_ready; }
    std::string Url() const;
    void Kill();
    const matchmaker::ServerConfig& config() const { return m_config; }
    std::string Log() const { return m_process ? m_process->Output() : ""; }

private:
    matchmaker::ServerConfig m_config;
    std::unique_ptr<ChildProcess> m_process;
    bool m_ready = false;
};

// A scratch folder with a server (or a cluster), its users' credentials files and matchmakers.
class OnlineWorld {
public:
    // `players` users p1..pN; `nodes` 1 for one server, 3 for a cluster on 127.0.0.1.
    explicit OnlineWorld(int players, int nodes = 1);
    ~OnlineWorld();

    bool Ready() const;
    const std::string& folder() const { return m_folder; }
    // "nats://127.0.0.1:P1,nats://127.0.0.1:P2 ..." in node order.
    std::string Urls() const;
    std::vector<std::string> UrlList() const;
    NatsServer& node(int i) { return *m_nodes[static_cast<size_t>(i)]; }
    std::string CredsFile(int player) const; // 1-based
    dk::NatsEndpoint Endpoint(int player) const;
    const matchmaker::ServerConfig& config() const { return m_config; }

    // Starts a matchmaker on the nodes' addresses and waits until it serves; its index, or -1.
    int StartMatchmaker(int replicas = 1);
    ChildProcess& matchmaker(int i) { return *m_matchmakers[static_cast<size_t>(i)]; }

    // A headless dunkavor playing `runs` versus matches of stage 1 as player `player`.
    std::unique_ptr<ChildProcess> StartGame(int player, int runs, uint32_t seed, float pace,
                                            const std::string& name);

private:
    std::string m_folder;
    matchmaker::ServerConfig m_config;
    std::vector<std::unique_ptr<NatsServer>> m_nodes;
    std::vector<std::unique_ptr<ChildProcess>> m_matchmakers;
};

// One "key=value key=value" line of the autoplay's output per match.
using MatchLine = std::map<std::string, std::string>;
std::vector<MatchLine> MatchLines(const std::string& output);

} // namespace online_test

#include "app/autoplay/BotSession.h"

#include <functional>

class hDataManager;

namespace online_test {

// A whole game in this process with the NATS host and the versus bot, its frames paced to
// `pace` times real time: a test reads its state and host directly.
class InProcessGame {
public:
    InProcessGame(const OnlineWorld& world, int player, uint32_t seed, float pace, const std::string& name);
    ~InProcessGame();

    bool Ready() const { return m_host != nullptr; }
    // Frames until `done` holds or `wallSeconds` have passed; whether it came.
    bool FramesUntil(const std::function<bool()>& done, double wallSeconds);
    dk::Engine& engine() { return m_session->engine(); }
    hDataManager& data();
    dk::NatsHost& host() { return *m_host; }
    autoplay::VersusBot& bot() { return m_session->bot(); }
    // Game seconds (unscaled) since the engine started.
    double GameSeconds();
    bool Shown(const char* name);

private:
    std::unique_ptr<dk::Engine> m_engine;
    std::shared_ptr<dk::NatsHost> m_host;
    std::unique_ptr<autoplay::VersusSession> m_session;
};

} // namespace online_test
