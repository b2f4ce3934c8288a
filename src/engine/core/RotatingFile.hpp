#pragma once
// An append-only text file with a size cap: when a write would take it past the cap, the file becomes
// "<name>.1" (an older "<name>.1" becomes "<name>.2" and so on; the oldest beyond the kept count goes),
// and writing starts again in a fresh file. The log and the analytics journals use it, so neither grows
// without bound nor has to be read back to be written.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fb {

// Writes every byte to an open file, going on after short and interrupted writes. False (errno says
// why) on an error; written, when given, counts what did reach the file.
bool WriteAll(int fd, std::string_view bytes, std::size_t* written = nullptr);

class RotatingFile {
public:
    // keep counts the files kept in all, the one being written included.
    RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep);
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    const std::filesystem::path& File() const { return _file; }
    // Appends whole lines in one write, rotating first when they would not fit. The file is opened on
    // the first append (close-on-exec, so a launched program does not inherit it). False, with a reason
    // when asked, on an I/O error; the next append tries again.
    bool Append(std::string_view bytes, std::string* error = nullptr);

private:
    bool Open(std::string* error);
    void Rotate();
    void Close();

    std::filesystem::path _file;
    std::size_t _maxBytes;
    int _keep;
    int _fd = -1;
    std::size_t _size = 0;
};

} // namespace fb
