/*
 * Routes the static settings and save calls to the two key-value files of the Stores bound on the
 * calling thread. Every facade call looks the binding up anew, so the same call reaches another
 * data directory after a rebind. Setters change a store in memory, and the bytes reach the disk
 * through FlushAll, which both the per-frame FlushDue and the destructor use. Live Stores form a
 * chain through _previous, which the constructor extends and the destructor mends.
 */
#include "engine/storage/Stores.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace fb {

namespace {

// Bound per thread, like the running engine.
thread_local Stores* g_bound = nullptr;
// Reset at every bind, so each stretch without stores reports itself once instead of every frame.
thread_local bool g_reportedUnbound = false;

Stores* Bound() {
    if (g_bound == nullptr && !g_reportedUnbound) {
        g_reportedUnbound = true;
        Log::Error("No stores are open; settings and save calls are ignored until there are");
    }
    return g_bound;
}

KeyValueStore* SettingsStore() {
    Stores* stores = Bound();
    return stores != nullptr ? &stores->SettingsStore() : nullptr;
}

KeyValueStore* SaveFile() {
    Stores* stores = Bound();
    return stores != nullptr ? &stores->Save() : nullptr;
}

} // namespace

Stores* Stores::Current() {
    return g_bound;
}

Stores* Stores::Bind(Stores* stores) {
    Stores* previous = g_bound;
    // Binding what is already bound changes nothing, so repeated Bind(nullptr) calls do not rearm
    // the error report. The _previous links stay as they are here.
    if (stores != previous) {
        g_bound = stores;
        g_reportedUnbound = false;
    }
    return previous;
}

Stores::Stores(const std::filesystem::path& dataDir)
    : _settings(dataDir / SettingsFileName), _save(dataDir / SaveFileName), _previous(g_bound) {
    // The initializer list has already saved the old binding in _previous; assigned any earlier,
    // the link would point at this object itself.
    g_bound = this;
    g_reportedUnbound = false;
}

Stores::~Stores() {
    // Goes past the wait in FlushDue, so the last changes get an attempt even shortly after a
    // failure.
    FlushAll();
    // Usually the innermost one goes first; otherwise unlink this one from the middle of the chain.
    if (g_bound == this) {
        g_bound = _previous;
        return;
    }
    // With A, B and C opened in that order, destroying B links C to A, so C later hands the
    // binding to A and not to a dead B.
    for (Stores* s = g_bound; s != nullptr; s = s->_previous) {
        if (s->_previous == this) {
            s->_previous = _previous;
            return;
        }
    }
}

bool Stores::FlushAll() {
    if (!_save.Flush()) {
        return false;
    }
    // Reached only when the save has landed or had nothing to write, so false from here means that
    // only the settings are still pending.
    return _settings.Flush();
}

bool Stores::FlushDue(double now) {
    // Waiting frames return false without an attempt and without raising the count, so they do not
    // lengthen the delay.
    if (_failedFlushes > 0 && now < _retryAt) {
        return false;
    }
    if (FlushAll()) {
        _failedFlushes = 0;
        return true;
    }
    ++_failedFlushes;
    // The first failure waits 0.25 s, the second 0.5 s, the seventh 16 s; the eighth would give 32
    // s and is cut to 30. Capping the exponent at 7 keeps the shift in range however many failures
    // follow.
    _retryAt = now + std::min(30.0, 0.25 * double(1 << std::min(_failedFlushes - 1, 7)));
    return false;
}

int Settings::GetInt(std::string_view key, int def) {
    KeyValueStore* store = SettingsStore();
    return store != nullptr ? store->GetInt(key, def) : def;
}

void Settings::SetInt(std::string_view key, int value) {
    if (KeyValueStore* store = SettingsStore()) {
        store->SetInt(key, value);
    }
}

std::string Settings::GetString(std::string_view key, std::string_view def) {
    KeyValueStore* store = SettingsStore();
    // The explicit copy is needed because a string_view does not turn into a std::string by
    // itself.
    return store != nullptr ? store->GetString(key, def) : std::string(def);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* store = SettingsStore()) {
        store->SetString(key, value);
    }
}

bool Settings::HasKey(std::string_view key) {
    KeyValueStore* store = SettingsStore();
    return store != nullptr && store->Has(key);
}

void Settings::DeleteKey(std::string_view key) {
    if (KeyValueStore* store = SettingsStore()) {
        store->Erase(key);
    }
}

void Settings::DeleteAll() {
    if (KeyValueStore* store = SettingsStore()) {
        // Unlike SaveStore::DeleteFile, this keeps the last good copy, so the next flush still
        // leaves the old settings in the .bak.
        store->Clear();
    }
}

void SaveStore::SaveInt(std::string_view key, int value) {
    if (KeyValueStore* store = SaveFile()) {
        store->SetInt(key, value);
    }
}

void SaveStore::SaveBool(std::string_view key, bool value) {
    if (KeyValueStore* store = SaveFile()) {
        store->SetBool(key, value);
    }
}

void SaveStore::SaveFloat(std::string_view key, float value) {
    if (KeyValueStore* store = SaveFile()) {
        store->SetFloat(key, value);
    }
}

void SaveStore::SaveDateTime(std::string_view key, const DateTime& value) {
    if (KeyValueStore* store = SaveFile()) {
        store->SetDateTime(key, value);
    }
}

void SaveStore::SaveIntList(std::string_view key, const std::vector<int>& value) {
    if (KeyValueStore* store = SaveFile()) {
        store->SetIntList(key, value);
    }
}

int SaveStore::LoadInt(std::string_view key, int def) {
    KeyValueStore* store = SaveFile();
    return store != nullptr ? store->GetInt(key, def) : def;
}

bool SaveStore::LoadBool(std::string_view key, bool def) {
    KeyValueStore* store = SaveFile();
    return store != nullptr ? store->GetBool(key, def) : def;
}

float SaveStore::LoadFloat(std::string_view key, float def) {
    KeyValueStore* store = SaveFile();
    return store != nullptr ? store->GetFloat(key, def) : def;
}

DateTime SaveStore::LoadDateTime(std::string_view key, const DateTime& def) {
    KeyValueStore* store = SaveFile();
    return store != nullptr ? store->GetDateTime(key, def) : def;
}

std::vector<int> SaveStore::LoadIntList(std::string_view key, const std::vector<int>& def) {
    KeyValueStore* store = SaveFile();
    return store != nullptr ? store->GetIntList(key, def) : def;
}

bool SaveStore::KeyExists(std::string_view key) {
    KeyValueStore* store = SaveFile();
    return store != nullptr && store->Has(key);
}

void SaveStore::DeleteFile() {
    if (KeyValueStore* store = SaveFile()) {
        store->DeleteFile();
    }
}

} // namespace fb
