#pragma once

#include <string>
#include <vector>

namespace matchmaker {

// A user of the versus server with its password.
struct ServerUser {
    std::string name;
    std::string password;
};

// What a generated nats-server configuration says: where it listens, its JetStream folder, its
// users (the matchmaker's and one per player) and, for a cluster, its routes. Players may publish
// only their own searches, cancels and messages (dk.mm.search.P, dk.mm.cancel.P, dk.p.P.*) and
// subscribe only to what is addressed to them (dk.p.*.P); they cannot reach JetStream or the
// bucket, read another match or speak as another player. The matchmaker's user may do everything.
struct ServerConfig {
    std::string serverName = "dunkavor";
    std::string host = "127.0.0.1";
    int port = 4222;
    std::string storeDir;  // JetStream's folder
    int maxPayload = 4096; // bytes; a larger message is refused by the server
    ServerUser matchmaker;
    std::vector<ServerUser> players;
    int clusterPort = 0;         // 0: a single server
    std::vector<int> routePorts; // the other nodes' cluster ports on the same host
    std::string tlsCert;         // PEM files: TLS for clients when set
    std::string tlsKey;
};

// `count` players named "<prefix>1", "<prefix>2" ... and the matchmaker ("mm"), each with a fresh
// random password.
ServerConfig MakeServerConfig(int count, const std::string& prefix = "p");
// The configuration in nats-server's own syntax.
std::string ServerConfigText(const ServerConfig& config);
// The credentials file of one user ("user=", "password=" lines), as ReadCredentials reads it.
std::string CredentialsText(const ServerUser& user);
// Writes "nats.conf" and one "<user>.creds" per user (mode 0600) into `folder`; false with the reason.
bool WriteServerFiles(const ServerConfig& config, const std::string& folder, std::string& error);

} // namespace matchmaker
