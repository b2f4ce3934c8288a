#pragma once
// The native headless client: joins a server's quick match over WebSocket and plays its fraction with
// the match's simple player, in lockstep with the server, then compares its end state with the
// server's. Returns the process's exit code (0 when both ended in the same state).

#include <string>

namespace fb {

// address: "host:port" on this machine's loopback.
int RunHeadlessClient(const std::string& address);

} // namespace fb
