#include "engine/storage/OutputFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/RotatingFile.hpp"
#include "engine/storage/DataDir.hpp"

namespace fb {

namespace {

int g_failedOutputs = 0;

bool Fail(std::string* error, const std::string& what, int err) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(err);
    }
    return false;
}

bool Refuse(std::string* error, const std::string& what) {
    if (error != nullptr) {
        *error = what;
    }
    return false;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Empty when an output may replace what is at file; otherwise why not. Links are not followed: a link
// planted at the name would otherwise send the bytes wherever it points, or be swapped for a file.
std::string RefusedTarget(const std::filesystem::path& file) {
    struct stat seen {};
    if (::lstat(file.c_str(), &seen) != 0 || S_ISREG(seen.st_mode)) {
        return {};
    }
    return file.string() + (S_ISLNK(seen.st_mode) ? " is a link" : " is not a regular file") +
           "; nothing was written";
}

} // namespace

OutputFile::~OutputFile() {
    if (_fd >= 0) {
        ::close(_fd);
        ::unlink(_temp.c_str());
    }
}

int OutputFile::FailedOutputs() {
    return g_failedOutputs;
}

bool OutputFile::Abandon(std::string* error, const std::string& what, int err) {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
        ::unlink(_temp.c_str());
    }
    if (_kind == Kind::Output) {
        ++g_failedOutputs;
    }
    return err != 0 ? Fail(error, what, err) : Refuse(error, what);
}

bool OutputFile::Open(const std::filesystem::path& file, Kind kind, std::string* error) {
    if (_fd >= 0) {
        Abandon(nullptr, "", 0);
    }
    _file = file;
    _kind = kind;
    _temp = file;
    _temp += ".tmp";
    const std::filesystem::path folder = FolderOf(file);
    std::error_code ec;
    if (kind == Kind::DataFile) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return Abandon(error, "create " + folder.string() + ": " + ec.message(), 0);
        }
    } else {
        // A mistyped folder is a mistake to report, not a tree to make.
        if (!std::filesystem::is_directory(folder, ec)) {
            return Abandon(error, "the folder " + folder.string() + " does not exist", 0);
        }
        if (std::string why = RefusedTarget(file); !why.empty()) {
            return Abandon(error, why, 0);
        }
    }
    // A temp left by a killed run is removed first (if it is a link, the link goes, not what it names).
    // The new one must then be a fresh file of our own: a link or a file planted in between fails the
    // open instead of redirecting the write.
    if (::unlink(_temp.c_str()) != 0 && errno != ENOENT) {
        return Abandon(error, "remove the stale " + _temp.string(), errno);
    }
    _fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (_fd < 0) {
        return Abandon(error, "open " + _temp.string(), errno);
    }
    return true;
}

bool OutputFile::Append(std::string_view bytes, std::string* error) {
    if (_fd < 0) {
        return Refuse(error, "no file is open");
    }
    if (!WriteAll(_fd, bytes)) {
        return Abandon(error, "write " + _temp.string(), errno);
    }
    return true;
}

bool OutputFile::Commit(std::string* error) {
    if (_fd < 0) {
        return Refuse(error, "no file is open");
    }
    // Without this the rename can reach the disk before the data, and a power cut leaves an empty file.
    if (::fsync(_fd) != 0) {
        return Abandon(error, "fsync " + _temp.string(), errno);
    }
    const int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(_temp.c_str());
        return Abandon(error, "close " + _temp.string(), err);
    }
    // Checked again: something may have taken the name while the output was being written.
    if (_kind == Kind::Output) {
        if (std::string why = RefusedTarget(_file); !why.empty()) {
            ::unlink(_temp.c_str());
            return Abandon(error, why, 0);
        }
    }
    if (::rename(_temp.c_str(), _file.c_str()) != 0) {
        const int err = errno;
        ::unlink(_temp.c_str());
        return Abandon(error, "rename " + _temp.string() + " to " + _file.string(), err);
    }
    if (!SyncFolder(FolderOf(_file), error)) {
        if (_kind == Kind::Output) {
            ++g_failedOutputs;
        }
        return false;
    }
    return true;
}

bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    OutputFile out;
    return out.Open(file, OutputFile::Kind::Output, error) && out.Append(bytes, error) && out.Commit(error);
}

} // namespace fb
