#pragma once
// The native headless client: joins a server's quick match over WebSocket and plays its fraction with
// the match's simple player, in lockstep with the server, then compares its end state with the
// server's. Returns the process's exit code (0 when both ended in the same state).

#include <filesystem>
#include <optional>
#include <string>

namespace fb {

// address: "host:port" on this machine's loopback; record, when given, is where the match's replay goes.
int RunHeadlessClient(const std::string& address, const std::optional<std::filesystem::path>& record = {});

} // namespace fb
