#pragma once
// A durable key-value file: human-readable JSON, written atomically, with a last good copy beside it.
//
// File layout: one JSON object, keys sorted, one key per line, each value tagged with its kind:
//     {
//         "INSTALL_DATE": {"type": "datetime", "value": "2024-03-01T09:30:00"},
//         "RANDOM_SEED": {"type": "int", "value": 412},
//         "UnlockedPacks": {"type": "int_list", "value": [0, 2]}
//     }
// Type tags: "int", "bool", "float", "string", "datetime", "int_list". A float is the shortest decimal
// that reads back to the same bits ("NaN", "Infinity", "-Infinity" as strings); a date is ISO text.
//
// Write path (Flush): the content last loaded or written (known good) goes to "<name>.bak", then the
// new content to <name>, each through WriteFileAtomic (temp in the same folder, fsync, rename, fsync
// of the folder). A crash at any moment leaves <name> with the whole old or the whole new content,
// never a mix or an empty file; the .bak covers a <name> damaged some other way (disk, hand edit).
// Load path: size (MaxFileBytes) and bracket depth (MaxNesting) are checked before parsing, then the
// root, every type tag and every value shape. A file that fails as a whole is moved aside as
// "<name>.damaged-<n>" (never deleted; n is the first number not taken), a warning names the file and
// the reason, and the .bak is used when sound (and written back at the next Flush); otherwise the store
// starts empty. A missing <name> beside a sound .bak is recovered from the .bak the same way. A key whose
// type tag is unknown or whose value does not read is dropped alone, with a warning naming it: the other
// keys are kept, and the file's bytes are moved aside as above.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"

namespace fb {

class KeyValueStore {
public:
    // Every stored value has one of these kinds; reading with another kind gives the default.
    enum class Kind { Int, Bool, Float, String, DateTime, IntList };

    // Loads the file (see above); a missing file is an empty store.
    explicit KeyValueStore(std::filesystem::path file);
    // Does not flush; the owner decides when to write.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::filesystem::path& File() const { return _file; }

    bool Has(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    void Erase(std::string_view key);
    void Clear();
    // Empties the store and forgets its last good copy: the next Flush writes the empty content (or what
    // was set since) over both the file and the copy. Nothing is removed first, so a disk that cannot take
    // the new content keeps the old file whole, like every other failed write.
    void DeleteFile();

    void SetInt(std::string_view key, int value);
    void SetBool(std::string_view key, bool value);
    void SetFloat(std::string_view key, float value);
    // Text that is not valid UTF-8 is written with replacement characters.
    void SetString(std::string_view key, std::string_view value);
    // An invalid date is refused with an error, so the file never fails its own checks.
    void SetDateTime(std::string_view key, const DateTime& value);
    void SetIntList(std::string_view key, const std::vector<int>& value);

    // Missing key: the default, silently. Present with another kind: the default and a warning.
    int GetInt(std::string_view key, int def) const;
    bool GetBool(std::string_view key, bool def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;
    DateTime GetDateTime(std::string_view key, const DateTime& def) const;
    std::vector<int> GetIntList(std::string_view key, const std::vector<int>& def) const;

    bool Dirty() const { return _dirty; }
    // Writes the content when it changed since the last write. Returns false on an I/O error or when the
    // content is larger than a load accepts (MaxFileBytes), keeping the changes in memory and the last
    // file on disk. The first failure of a stretch is logged; the success that ends it logs the count.
    bool Flush();
    // Attempts that failed since the last successful write.
    int FailedWrites() const { return _failedWrites; }

    // Every key, sorted.
    std::vector<std::string> Keys() const;

    // Checks bytes as the store's file content; false (with a reason, if asked) when damaged. The loader
    // runs the same checks.
    static bool Validate(std::string_view bytes, std::string* reason);

    static constexpr std::size_t MaxFileBytes = 8 * 1024 * 1024;
    static constexpr int MaxNesting = 8;

private:
    struct Data;
    void Load();
    template <typename T> T Get(std::string_view key, Kind kind, T def) const;
    template <typename T> void Set(std::string_view key, T value);
    bool WriteFailed(LogLevel level, const std::string& reason);

    std::filesystem::path _file;
    std::unique_ptr<Data> _data;
    // The bytes last read or written that passed validation: what Flush keeps as the .bak.
    std::string _lastGood;
    bool _dirty = false;
    // Set by DeleteFile until a Flush lands: the copy gets the new content instead of the old.
    bool _replaceCopy = false;
    int _failedWrites = 0;
};

} // namespace fb
