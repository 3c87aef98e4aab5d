/*
 * Builds the settings of a NATS server and its users in memory, renders them as text and writes
 * them to disk. MakeServerConfig fills in names and fresh passwords; the caller then sets the
 * port, folders, TLS or cluster fields before WriteServerFiles turns the result into files. The
 * same ServerUser values feed both the server's user list and the credentials files, so the two
 * agree only when they come from one ServerConfig: a second MakeServerConfig call gives new
 * passwords.
 */
#include "app/matchmaker/ServerConfig.h"

#include "platform/host/OnlineProtocol.h"

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace matchmaker {

namespace {
std::string NewPassword() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string password;
    // Each digit carries 4 random bits, so 32 of them make 128. Hex digits also need no escaping
    // in the quoted configuration or the credentials lines.
    for (int i = 0; i < 32; ++i)
        password += "0123456789abcdef"[nibble(entropy)];
    return password;
}

// Adds the quotes and escapes nothing, so the text must hold no quote or backslash of its own.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Close runs even after a failed write, so the descriptor is released, and its own result
    // counts because some file systems report a write error only there.
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok)
        error = "cannot write " + path;
    return ok;
}
} // namespace

ServerConfig MakeServerConfig(int count, const std::string& prefix) {
    ServerConfig config;
    config.matchmaker = {dk::online::kMatchmakerName, NewPassword()};
    // Numbers start at 1: a count of 3 gives p1, p2 and p3, and a count of 0 leaves the list
    // empty.
    for (int i = 1; i <= count; ++i)
        config.players.push_back({prefix + std::to_string(i), NewPassword()});
    return config;
}

std::string ServerConfigText(const ServerConfig& config) {
    std::ostringstream out;
    out << "server_name: " << Quoted(config.serverName) << "\n"
        << "listen: " << Quoted(config.host + ":" + std::to_string(config.port)) << "\n"
        << "max_payload: " << config.maxPayload << "\n"
        << "jetstream {\n  store_dir: " << Quoted(config.storeDir)
        << "\n  max_memory_store: 64MB\n  max_file_store: 64MB\n}\n";
    if (!config.tlsCert.empty())
        out << "tls {\n  cert_file: " << Quoted(config.tlsCert) << "\n  key_file: " << Quoted(config.tlsKey)
            << "\n}\n";
    out << "authorization {\n  users = [\n"
        << "    {user: " << Quoted(config.matchmaker.name)
        << ", password: " << Quoted(config.matchmaker.password) << "}\n";
    for (const ServerUser& player : config.players) {
        const std::string& p = player.name;
        // The name becomes one token of each subject, so it must hold no dot, space or wildcard.
        // The "*" stands for exactly one token.
        out << "    {user: " << Quoted(p) << ", password: " << Quoted(player.password)
            << ", permissions: {publish: {allow: [" << Quoted(dk::online::SearchSubject(p)) << ", "
            << Quoted(dk::online::CancelSubject(p)) << ", " << Quoted(dk::online::PeerSubject(p, "*"))
            << "]}, subscribe: {allow: [" << Quoted(dk::online::InboxWildcard(p)) << "]}}}\n";
    }
    out << "  ]\n}\n";
    if (config.clusterPort > 0) {
        out << "cluster {\n  name: \"dunkavor\"\n  listen: "
            << Quoted(config.host + ":" + std::to_string(config.clusterPort)) << "\n  routes: [\n";
        for (const int route : config.routePorts)
            out << "    " << Quoted("nats-route://" + config.host + ":" + std::to_string(route)) << "\n";
        out << "  ]\n}\n";
    }
    return out.str();
}

std::string CredentialsText(const ServerUser& user) {
    return "user=" + user.name + "\npassword=" + user.password + "\n";
}

bool WriteServerFiles(const ServerConfig& config, const std::string& folder, std::string& error) {
    std::error_code ec;
    // The error code is not looked at here: without the folder, the first WriteFile fails and
    // reports the path.
    std::filesystem::create_directories(folder, ec);
    if (!WriteFile(folder + "/nats.conf", ServerConfigText(config), error) ||
        !WriteFile(folder + "/" + config.matchmaker.name + ".creds", CredentialsText(config.matchmaker),
                   error))
        return false;
    for (const ServerUser& player : config.players)
        if (!WriteFile(folder + "/" + player.name + ".creds", CredentialsText(player), error))
            return false;
    return true;
}

} // namespace matchmaker
