#pragma once
// A file written whole or not at all. The bytes go to "<file>.tmp" beside the target (rename is only
// atomic within one file system), created anew: a stale temp is removed first (a link there goes, not
// what it names), and a link or file appearing there in between fails the open instead of redirecting
// the write. Commit syncs the temp, renames it over the target and syncs the folder; a temp never
// committed is removed, leaving the target as it was.
//
// The data directory's own files (WriteFileAtomic) may create their folder. A file a player or a tool
// named (a recording, a chart, frame statistics) is an output: its folder must exist, and only a regular
// file or nothing is replaced, so a link, a device or a folder at the name is refused, never written
// through or swapped for a file.

#include <filesystem>
#include <string>
#include <string_view>

namespace fb {

class OutputFile {
public:
    // DataFile: one of the data directory's own files; its folder is created when missing. Output: a file
    // named by a player or a tool; see above.
    enum class Kind { DataFile, Output };

    OutputFile() = default;
    // Removes the temp of a file never committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and creates the temp. False (with why) when it cannot be written.
    bool Open(const std::filesystem::path& file, Kind kind, std::string* error);
    // Adds bytes to the temp. False (with why) on a write error; the file is then abandoned.
    bool Append(std::string_view bytes, std::string* error);
    // Moves the temp over the target. False (with why) when it cannot, leaving the target untouched.
    bool Commit(std::string* error);
    bool IsOpen() const { return _fd >= 0; }
    const std::filesystem::path& File() const { return _file; }

    // Outputs (not data files) whose writing failed in this process: the exit code reports them.
    static int FailedOutputs();

private:
    bool Abandon(std::string* error, const std::string& what, int err);

    std::filesystem::path _file;
    std::filesystem::path _temp;
    Kind _kind = Kind::Output;
    int _fd = -1;
};

// Writes bytes to a file a player or a tool named, by the output rules above. Returns false (with why,
// error may be null) when nothing was written.
bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

} // namespace fb
