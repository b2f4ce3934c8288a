#pragma once
// The native headless client: joins a server's quick match over WebSocket and plays its fraction with
// the match's simple player, in lockstep with the server, then compares its end state with the
// server's. Returns the process's exit code (0 when both ended in the same state).

#include <filesystem>
#include <optional>
#include <string>

namespace fb {

// address: "host:port" on this machine's loopback; record, when given, is where the match's replay goes.
// room: empty for the quick match, "new:N" to open a room for N players (its code is printed), or a
// room's code to join it.
int RunHeadlessClient(const std::string& address, const std::optional<std::filesystem::path>& record = {},
                      const std::string& room = {});

} // namespace fb
