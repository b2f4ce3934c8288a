/*
 * Appends text to a file and shifts it through numbered names when a write would exceed the cap.
 * Append drives the rest: it opens the file when needed, rotates and reopens when the new bytes do
 * not fit, then writes them and adds to _size. That running count stands in for asking the file
 * system its size on each write.
 */
#include "engine/core/RotatingFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fb {

namespace {

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path out = file;
    out += "." + std::to_string(n);
    return out;
}

bool Fail(std::string* error, const std::string& what, int err) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(err);
    }
    return false;
}

} // namespace

bool WriteAll(int fd, std::string_view bytes, std::size_t* written) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        done += std::size_t(n);
    }
    if (written != nullptr) {
        *written = done;
    }
    return done == bytes.size();
}

// A keep below 1 is raised to 1, which means only the current file exists.
RotatingFile::RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep)
    : _file(std::move(file)), _maxBytes(maxBytes), _keep(keep < 1 ? 1 : keep) {}

RotatingFile::~RotatingFile() {
    Close();
}

void RotatingFile::Close() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

bool RotatingFile::Open(std::string* error) {
    std::error_code ec;
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path(), ec);
    }
    // O_APPEND puts each write at the current end of the file, and O_NOFOLLOW makes the open fail
    // when the last path component is a symbolic link.
    _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) {
        return Fail(error, "open " + _file.string(), errno);
    }
    struct stat st {};
    _size = ::fstat(_fd, &st) == 0 ? std::size_t(st.st_size) : 0;
    // A run killed in the middle of a line left it open; end it so the next line starts on its own.
    if (_size > 0) {
        char last = '\n';
        if (::pread(_fd, &last, 1, off_t(_size - 1)) == 1 && last != '\n' && ::write(_fd, "\n", 1) == 1) {
            ++_size;
        }
    }
    return true;
}

void RotatingFile::Rotate() {
    Close();
    std::error_code ec;
    std::filesystem::remove(Numbered(_file, _keep - 1), ec);
    // Works from the oldest down so that no rename overwrites a file still to be moved. With keep
    // = 3, ".2" is removed, ".1" becomes ".2" and the current file becomes ".1". Errors are
    // ignored, since early on the numbered files do not exist yet.
    for (int n = _keep - 2; n >= 1; --n) {
        std::filesystem::rename(Numbered(_file, n), Numbered(_file, n + 1), ec);
    }
    if (_keep > 1) {
        std::filesystem::rename(_file, Numbered(_file, 1), ec);
    } else {
        std::filesystem::remove(_file, ec);
    }
}

bool RotatingFile::Append(std::string_view bytes, std::string* error) {
    if (_fd < 0 && !Open(error)) {
        return false;
    }
    // With a cap of 100 and 80 bytes in the file, 20 more still fit and 21 rotate. An empty file
    // is never rotated, so a block larger than the cap is written whole into a fresh file.
    if (_size > 0 && _size + bytes.size() > _maxBytes) {
        Rotate();
        if (!Open(error)) {
            return false;
        }
    }
    std::size_t written = 0;
    const bool ok = WriteAll(_fd, bytes, &written);
    _size += written;
    if (!ok) {
        // Saved first because closing the file can overwrite errno.
        const int err = errno;
        // Reopened at the next append: the file may have been removed or its disk remounted.
        Close();
        return Fail(error, "write " + _file.string(), err);
    }
    return true;
}

} // namespace fb
