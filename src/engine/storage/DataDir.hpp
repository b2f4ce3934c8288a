#pragma once
// Where the game keeps everything it writes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace fb {

class DataDir {
public:
    // The user's per-application data folder: $XDG_DATA_HOME/flagball, or ~/.local/share/flagball when
    // XDG_DATA_HOME is unset or empty (an empty value would otherwise put the folder at the root).
    static std::filesystem::path Default();
    // The folder in use (set at start-up from --data-dir or Default()); created on Set.
    static const std::filesystem::path& Get();
    static void Set(const std::filesystem::path& dir);
};

// An advisory lock on a data directory ("flagball.lock" in it), held while the object lives: two games on
// one directory would overwrite each other's stores. The kernel drops it when the process ends, however
// it ends, so a killed game never leaves the directory locked.
class DataDirLock {
public:
    enum class Result { Locked, InUse, Refused, Unavailable };
    // Locked: this process holds the lock now. InUse: another process holds it. Refused: something that
    // is not a regular file (a folder, a link, a pipe) sits at the lock's name, so no lock can be trusted
    // there. Unavailable: no lock file could be made (a read-only folder, say). Why goes to error.
    Result Acquire(const std::filesystem::path& dir, std::string* error);
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    static constexpr const char* FileName = "flagball.lock";

private:
    int _fd = -1;
};

// Writes one of the data directory's files atomically and durably (OutputFile, as a data file: the folder
// is created when missing). Returns false (leaving the old file untouched) on failure.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same, telling why it failed (error may be null).
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);
// Called with the file after every successful WriteFileAtomic, once the file is in place (the browser
// build copies the data folder to the browser's storage from here). An empty function removes it.
void SetFileWrittenListener(std::function<void(const std::filesystem::path&)> listener);
// Makes a rename or removal inside the folder durable. Returns false (with a reason) on failure.
bool SyncFolder(const std::filesystem::path& folder, std::string* error);

} // namespace fb
