#pragma once
// What every store fuzz input goes through, shared by the fuzz targets and the regression replay test.
// Any broken promise prints what broke and aborts, so the fuzzer keeps the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"

namespace fb::fuzz {

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "store fuzzing: %s\n", what);
        std::abort();
    }
}

// Each key with its kind and its value as text; two stores with equal snapshots hold the same data.
inline std::vector<std::string> Snapshot(const KeyValueStore& store) {
    std::vector<std::string> out;
    for (const std::string& key : store.Keys()) {
        using Kind = KeyValueStore::Kind;
        std::string value;
        switch (*store.KindOf(key)) {
        case Kind::Int:
            value = "i" + std::to_string(store.GetInt(key, 0));
            break;
        case Kind::Bool:
            value = store.GetBool(key, false) ? "true" : "false";
            break;
        case Kind::Float: {
            const float f = store.GetFloat(key, 0);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            value = "f" + std::to_string(bits);
            break;
        }
        case Kind::String:
            value = "s" + store.GetString(key, "");
            break;
        case Kind::DateTime:
            value = "d" + store.GetDateTime(key, {}).ToIso();
            break;
        case Kind::IntList:
            value = "l";
            for (int v : store.GetIntList(key, {})) {
                value += std::to_string(v) + ",";
            }
            break;
        }
        out.push_back(key + '\0' + value);
    }
    return out;
}

// Every getter on every key, with every kind: reading a key as the wrong kind must only warn.
inline void ReadEverything(const KeyValueStore& store) {
    for (const std::string& key : store.Keys()) {
        (void)store.GetInt(key, 0);
        (void)store.GetBool(key, false);
        (void)store.GetFloat(key, 0);
        (void)store.GetString(key, "");
        (void)store.GetDateTime(key, {});
        (void)store.GetIntList(key, {});
    }
}

inline void CopyInto(const KeyValueStore& from, KeyValueStore& to) {
    for (const std::string& key : from.Keys()) {
        using Kind = KeyValueStore::Kind;
        switch (*from.KindOf(key)) {
        case Kind::Int:
            to.SetInt(key, from.GetInt(key, 0));
            break;
        case Kind::Bool:
            to.SetBool(key, from.GetBool(key, false));
            break;
        case Kind::Float:
            to.SetFloat(key, from.GetFloat(key, 0));
            break;
        case Kind::String:
            to.SetString(key, from.GetString(key, ""));
            break;
        case Kind::DateTime:
            to.SetDateTime(key, from.GetDateTime(key, {}));
            break;
        case Kind::IntList:
            to.SetIntList(key, from.GetIntList(key, {}));
            break;
        }
    }
}

// Empties the folder and puts the bytes in it under the name; returns the file.
inline std::filesystem::path PrepareFile(const std::filesystem::path& dir, const std::string& name,
                                         std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Loads bytes as the file `name` in an emptied folder `dir`, then checks the loader's promises: a file
// that validates loads as it is; one that does not is moved aside intact and the store keeps only what
// still reads (nothing when the file fails as a whole);
// whatever loaded writes out and reads back unchanged. Returns the loaded store's snapshot.
inline std::vector<std::string> ExerciseStoreFile(const std::filesystem::path& dir, const std::string& name,
                                                  std::string_view bytes) {
    const auto file = PrepareFile(dir, name, bytes);
    const bool valid = KeyValueStore::Validate(bytes, nullptr);

    KeyValueStore store(file);
    ReadEverything(store);
    auto aside = file;
    aside += ".damaged-1";
    if (valid) {
        Require(!std::filesystem::exists(aside), "a valid file was moved aside");
        Require(!store.Dirty(), "loading a valid file made the store dirty");
    } else {
        // Keys that read on their own survive a damaged neighbour, and go back to disk at the next flush.
        Require(store.Keys().empty() || store.Dirty(),
                "data salvaged from a damaged file is not written back");
        std::ifstream in(aside, std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Require(kept == bytes, "the damaged file was not kept byte for byte");
    }

    const auto snapshot = Snapshot(store);
    {
        KeyValueStore copy(dir / "copy.json");
        CopyInto(store, copy);
        Require(copy.Flush(), "could not write the copy");
    }
    Require(Snapshot(KeyValueStore(dir / "copy.json")) == snapshot,
            "written data did not read back the same");
    return snapshot;
}

// A scratch folder for one fuzz target, memory-backed when possible (every input is written, synced and
// renamed several times), removed when the process exits.
inline const std::filesystem::path& WorkDir(const char* target) {
    static const std::filesystem::path dir = [target] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        return base / (std::string("flagball-fuzz-") + target + "-" + std::to_string(::getpid()));
    }();
    return dir;
}

// Quiet logging and a scratch folder that goes away at exit.
inline void InitTarget(const char* target) {
    Log::SetConsoleEnabled(false);
    // Built before the handler is registered, so the path outlives the handler that removes it.
    WorkDir(target);
    std::atexit([] {
        std::error_code ec;
        // The folder was made above, so the name is not needed again here.
        std::filesystem::remove_all(WorkDir(nullptr), ec);
    });
}

} // namespace fb::fuzz
