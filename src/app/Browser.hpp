#pragma once
// What the game needs of the page when it runs in a browser (nothing in the native build): the data
// folder lives in the browser's storage, and every file the game puts in place there is copied to that
// storage (one copy at a time, again when one raced a rename, and when the page is hidden). Files a run
// writes for the player (a replay, frame statistics) are offered as downloads when the run ends, which
// the page's stop button asks for.

#include <filesystem>

namespace fb {

// The data folder the page mounts from the browser's storage.
inline constexpr const char* BrowserDataDir = "/data";
// The log file: outside the data folder, so the log never rides along with the saves.
inline constexpr const char* BrowserLogFile = "/tmp/flagball.log";

// Copies the data folder to the browser's storage after every atomic write.
void ConnectBrowserStorage();
// Copies the data folder to the browser's storage now (after changes made other than by atomic writes).
void SyncBrowserStorage();
// Offers a file the run wrote as a download named after it (when it exists).
void OfferDownload(const std::filesystem::path& file);
// Whether the player pressed the page's stop button since the last ask.
bool BrowserStopAsked();

} // namespace fb
