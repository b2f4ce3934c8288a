#include "engine/storage/DataDir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/storage/OutputFile.hpp"

namespace fb {

namespace {

std::filesystem::path& Current() {
    static std::filesystem::path dir;
    return dir;
}

bool Fail(std::string* error, std::string what, int err) {
    if (error != nullptr) {
        *error = std::move(what) + ": " + std::strerror(err);
    }
    return false;
}

std::function<void(const std::filesystem::path&)>& WrittenListener() {
    static std::function<void(const std::filesystem::path&)> listener;
    return listener;
}

} // namespace

std::filesystem::path DataDir::Default() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "flagball";
    }
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty()) {
        // Daemons and some containers run without HOME; the password entry still knows it.
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            homeDir = entry->pw_dir;
        }
    }
    return std::filesystem::path(homeDir) / ".local" / "share" / "flagball";
}

const std::filesystem::path& DataDir::Get() {
    if (Current().empty()) {
        Set(Default());
    }
    return Current();
}

void DataDir::Set(const std::filesystem::path& dir) {
    Current() = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("Could not create the data folder " + dir.string() + ": " + ec.message());
    }
}

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir, std::string* error) {
    if (_fd >= 0) {
        return Result::Locked;
    }
    const auto file = dir / FileName;
    // A folder or a link at the lock's name cannot be opened as the lock file; were that merely
    // "unavailable", every game started on the folder would go on without one and two could share it.
    auto refuse = [&](const std::string& what) {
        if (error != nullptr) {
            *error = file.string() + " " + what + ", not a lock file";
        }
        return Result::Refused;
    };
    struct stat seen {};
    const bool exists = ::lstat(file.c_str(), &seen) == 0;
    if (exists && !S_ISREG(seen.st_mode)) {
        return refuse(S_ISLNK(seen.st_mode) ? "is a link" : "is not a regular file");
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && exists && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A lock file left in a folder that has since become read-only still locks when opened to read.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        const int err = errno;
        // Something appeared at the name after the check above.
        if (err == ELOOP || err == EISDIR || err == ENXIO) {
            return refuse("changed into something else");
        }
        Fail(error, "open " + file.string(), err);
        return Result::Unavailable;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse("is not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(error, "lock " + file.string(), err);
        return err == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    }
    _fd = fd;
    return Result::Locked;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, "open " + folder.string(), errno);
    }
    // Some file systems cannot sync a folder (EINVAL); they order renames themselves.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    return ok ? true : Fail(error, "fsync " + folder.string(), err);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    return WriteFileAtomic(file, bytes, nullptr);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    OutputFile out;
    if (!out.Open(file, OutputFile::Kind::DataFile, error) || !out.Append(bytes, error) ||
        !out.Commit(error)) {
        return false;
    }
    if (WrittenListener()) {
        WrittenListener()(file);
    }
    return true;
}

void SetFileWrittenListener(std::function<void(const std::filesystem::path&)> listener) {
    WrittenListener() = std::move(listener);
}

} // namespace fb
