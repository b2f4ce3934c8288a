#pragma once
// The two persistent stores of the game, as static facades over stores owned by the running engine.
//  - Settings: the stored-settings store (int and string values), file "settings.json".
//  - SaveStore: the typed save store over one file, "SaveFile.es3".
// Both live in the data directory. A value set is on disk by the end of the frame in which it was set
// (the engine flushes dirty stores after every frame and at quit). With no Stores alive, the facades
// log one error and do nothing; reads give the default.
//
// Data before marks: a value in one store that records that data was written to the other (the skin
// conversion's "CONVERT_SKIN" in the settings for the owned lists in the save) must never reach the disk
// before that data. Such marks live in the settings, and every flush writes the save first and leaves
// the settings unwritten while the save cannot be written. A kill between the two writes then leaves
// the data without its mark, and the work that sets the mark must be safe to run again.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/storage/KeyValueStore.hpp"

namespace fb {

class Settings {
public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

class SaveStore {
public:
    static void SaveInt(std::string_view key, int value);
    static void SaveBool(std::string_view key, bool value);
    static void SaveFloat(std::string_view key, float value);
    static void SaveDateTime(std::string_view key, const DateTime& value);
    static void SaveIntList(std::string_view key, const std::vector<int>& value);
    static int LoadInt(std::string_view key, int def);
    static bool LoadBool(std::string_view key, bool def);
    static float LoadFloat(std::string_view key, float def);
    static DateTime LoadDateTime(std::string_view key, const DateTime& def);
    static std::vector<int> LoadIntList(std::string_view key, const std::vector<int>& def);
    static bool KeyExists(std::string_view key);
    static void DeleteFile();
};

// Owns the two store files of one data directory and binds the facades to them while it exists.
// The engine holds one; a test makes its own over a temporary folder.
class Stores {
public:
    // Loads both files and binds the facades to them, remembering the stores bound before.
    explicit Stores(const std::filesystem::path& dataDir);
    // Flushes both stores and gives the facades back to the stores bound before.
    ~Stores();
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    KeyValueStore& SettingsStore() { return _settings; }
    KeyValueStore& Save() { return _save; }
    // Writes every store that changed, the save before the settings (see above). True when everything
    // set so far is on disk.
    bool FlushAll();
    // The flush after every frame: FlushAll, except that after a failed attempt the next one waits, from
    // a quarter of a second doubling up to 30 s (now is in seconds of real time), so a full or read-only
    // disk is not hammered every frame.
    bool FlushDue(double now);

    // The stores the facades are bound to on this thread (the running engine's), or null.
    static Stores* Current();
    // Binds the facades on this thread to these stores (or none); returns the ones bound before.
    // EngineScope does this as it makes an engine current.
    static Stores* Bind(Stores* stores);

    static constexpr const char* SettingsFileName = "settings.json";
    static constexpr const char* SaveFileName = "SaveFile.es3";

private:
    KeyValueStore _settings;
    KeyValueStore _save;
    Stores* _previous = nullptr;
    int _failedFlushes = 0;
    double _retryAt = 0;
};

} // namespace fb
