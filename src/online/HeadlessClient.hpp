#pragma once
// The native headless client: joins a server's quick match or a room over WebSocket and plays its
// fraction with the match's simple player, in lockstep with the server, then compares its end state with
// the server's. A connection lost mid-match is made again (to the next address given, when there are
// several) and the match caught up from the server's input log. Returns the process's exit code (0 when
// both ended in the same state).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fb {

struct ClientOptions {
    // "host:port" on this machine's loopback, "wss://host:port" over TLS ("wss://host/path" behind a
    // reverse proxy); when a connection is lost the next one is tried, in turn.
    std::vector<std::string> Addresses;
    // Over TLS: the certificates trusted (PEM); none: the system's.
    std::optional<std::filesystem::path> TrustedCertificates;
    // Where the match's replay goes.
    std::optional<std::filesystem::path> Record;
    // Empty for the quick match, "new:N" to open a room for N players (its code is printed), or a room's
    // code to join it.
    std::string Room;
    // The data directory: a divergence writes both sides' replays in its folder "divergences".
    std::optional<std::filesystem::path> DataDir;
    // How long the client keeps trying to reach a server again after losing its connection.
    double ReconnectSeconds = 30;

    // For tests. From this frame on the client's own battle gets moves of its fraction that are never
    // sent, so it plays apart from everyone else's, until it has been caught up (0: never).
    std::uint64_t PerturbAt = 0;
    // At this frame the client drops its connection, and comes back after AwaySeconds of real time
    // (a negative time: never; the client then ends with code 0 at once).
    std::uint64_t DropAt = 0;
    double AwaySeconds = 0;
};

int RunHeadlessClient(const ClientOptions& options);

} // namespace fb
