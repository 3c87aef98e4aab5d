// dunkavor-matchmaker: pairs the versus searches of dunkavor players on a NATS server. Run one or
// several (they share the searches as a queue group and their state in a JetStream bucket).

#include "app/matchmaker/Matchmaker.h"
#include "app/matchmaker/ServerConfig.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {
// A signal handler may portably write only a few kinds of object, and this type is one of them;
// volatile makes the waiting loop read it afresh each time.
volatile std::sig_atomic_t g_stop = 0;

void Usage() {
    std::cout
        << "usage: dunkavor-matchmaker [--server nats://HOST:PORT]... [--creds FILE] [--replicas N]\n"
           "       dunkavor-matchmaker --write-config DIR [--port P] [--players N]\n"
           "  --write-config  write a nats-server configuration (nats.conf, JetStream in DIR/js) with the\n"
           "                  matchmaker's user and N players (default 8, named p1..pN), and each\n"
           "                  user's credentials file (DIR/mm.creds, DIR/p1.creds ...), then stop\n"
           "  --server    a server of the cluster (default nats://127.0.0.1:4222); repeat for more\n"
           "  --creds     user=, password= and ca= lines: the matchmaker's own user\n"
           "  --replicas  copies of the waiting bucket in a cluster (default 1)\n";
}
// The return value is the process's exit status. The folder goes into the JetStream path as it was
// given, so a relative one stays relative in nats.conf.
int WriteConfig(const std::string& folder, int port, int players) {
    matchmaker::ServerConfig config = matchmaker::MakeServerConfig(players);
    config.port = port;
    config.storeDir = folder + "/js";
    std::string error;
    if (!matchmaker::WriteServerFiles(config, folder, error)) {
        std::cerr << "error: " << error << '\n';
        return 1;
    }
    std::cout << "wrote " << folder << "/nats.conf for port " << port << " with " << players << " players\n";
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    matchmaker::MatchmakerOptions options;
    std::string configFolder;
    int configPort = 4222;
    int configPlayers = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // A flag that needs a value but comes last matches no branch with hasValue and ends in the
        // final else, which is why that message says "incomplete".
        const bool hasValue = i + 1 < argc;
        if (flag == "--server" && hasValue) {
            options.endpoint.servers.push_back(argv[++i]);
        } else if (flag == "--creds" && hasValue) {
            std::string error;
            if (!dk::ReadCredentials(argv[++i], options.endpoint, error)) {
                std::cerr << "error: " << error << '\n';
                return 2;
            }
        } else if (flag == "--replicas" && hasValue) {
            options.replicas = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so this range test turns away "abc" as
            // well as 0 and 6.
            if (options.replicas < 1 || options.replicas > 5) {
                std::cerr << "error: --replicas wants 1 to 5\n";
                return 2;
            }
        } else if (flag == "--write-config" && hasValue) {
            configFolder = argv[++i];
        } else if (flag == "--port" && hasValue) {
            configPort = std::atoi(argv[++i]);
        } else if (flag == "--players" && hasValue) {
            configPlayers = std::atoi(argv[++i]);
            // As with --replicas, text without a number becomes 0 and is refused here.
            if (configPlayers < 1 || configPlayers > 10000) {
                std::cerr << "error: --players wants 1 to 10000\n";
                return 2;
            }
        } else if (flag == "--help" || flag == "-h") {
            Usage();
            return 0;
        } else {
            // Status 2 means a bad command line or credentials file; status 1 means that writing
            // the configuration or starting the service failed.
            std::cerr << "error: unknown or incomplete option " << flag << "\n";
            Usage();
            return 2;
        }
    }
    // Checked after the whole command line is read, so --port and --players work before or after
    // --write-config. This mode returns without connecting to a server.
    if (!configFolder.empty())
        return WriteConfig(configFolder, configPort, configPlayers);
    // The default is added only after parsing, so a --server given by the user replaces it instead
    // of joining it in the list.
    if (options.endpoint.servers.empty())
        options.endpoint.servers.push_back("nats://127.0.0.1:4222");
    // Installed before Start, so a signal that arrives while connecting sets the flag instead of
    // killing the process, and the loop below then ends at once.
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });

    // The constructor takes its options by value, so this local copy can still be read for the
    // ready line.
    matchmaker::Matchmaker service(options);
    std::string error;
    if (!service.Start(error)) {
        std::cerr << "error: " << error << '\n';
        return 1;
    }
    // endl flushes, so a script reading the output through a pipe sees the line as soon as the
    // service is up.
    std::cout << "matchmaker ready on " << options.endpoint.servers.front() << std::endl;
    // The main thread only waits here and does no pairing. It looks at the flag every 100 ms, so a
    // stop is noticed within about that time.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The totals are read while the service still exists; its destructor runs when main returns.
    std::cout << "matchmaker stopped: searches=" << service.Searches() << " pairs=" << service.Pairs()
              << std::endl;
    return 0;
}
