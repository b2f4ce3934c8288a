#include "engine/storage/KeyValueStore.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/storage/DataDir.hpp"

namespace fb {

using Json = nlohmann::json;
using Kind = KeyValueStore::Kind;

// The variant's alternatives are in the order of Kind, so index() is the kind.
using Value = std::variant<int, bool, float, std::string, DateTime, std::vector<int>>;

using Values = std::map<std::string, Value, std::less<>>;

struct KeyValueStore::Data {
    Values values;
};

namespace {

constexpr const char* TypeNames[] = {"int", "bool", "float", "string", "datetime", "int_list"};
static_assert(std::size(TypeNames) == std::variant_size_v<Value>);

const char* TypeName(Kind kind) {
    return TypeNames[static_cast<int>(kind)];
}

Kind KindOfValue(const Value& value) {
    return static_cast<Kind>(value.index());
}

// Keys can be anything a caller passed; keep log lines and reasons readable.
std::string Shown(std::string_view key) {
    constexpr std::size_t limit = 64;
    return key.size() <= limit ? std::string(key) : std::string(key.substr(0, limit)) + "...";
}

std::string Quote(std::string_view text) {
    // Invalid UTF-8 cannot be written as JSON; it is replaced rather than failing the whole flush.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) {
        return "\"NaN\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    // The shortest text that reads back as this float, as long as reading it as a double and narrowing
    // gives the same bits; the double's own shortest text is exact and is the fallback.
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double parsed = 0;
    std::from_chars(buffer, end, parsed);
    if (!SameBits(static_cast<float>(parsed), value)) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    }
    std::string text(buffer, end);
    // "-0" or "3" would read back as an integer and lose the sign of zero.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string EncodeValue(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, float>) {
                return FormatFloat(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return Quote(v);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                return Quote(v.ToIso());
            } else {
                std::string out = "[";
                for (std::size_t i = 0; i < v.size(); ++i) {
                    out += (i == 0 ? "" : ", ") + std::to_string(v[i]);
                }
                return out + "]";
            }
        },
        value);
}

// One key per line keeps the file readable and a diff of two saves meaningful.
std::string Encode(const Values& values) {
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "    " : ",\n    ";
        first = false;
        out += Quote(key) + ": {\"type\": \"" + TypeName(KindOfValue(value)) +
               "\", \"value\": " + EncodeValue(value) + "}";
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

// The parser itself does not limit depth; a file of a million '[' must be refused before it is read.
bool NestingWithin(std::string_view bytes, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::optional<int> ReadInt(const Json& json) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        return v <= std::uint64_t(std::numeric_limits<int>::max()) ? std::optional<int>(int(v))
                                                                   : std::nullopt;
    }
    if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return int(v);
        }
    }
    return std::nullopt;
}

std::optional<float> ReadFloat(const Json& json) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
    if (!json.is_number()) {
        return std::nullopt;
    }
    const double v = json.get<double>();
    // The shortest text of the largest float reads as a double slightly above it, yet still rounds to
    // it; only values from halfway to the next power of two on are out of range. Those are refused
    // rather than narrowed, which would not be defined.
    constexpr double maxFloat = std::numeric_limits<float>::max();
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!std::isfinite(v) || std::fabs(v) >= limit) {
        return std::nullopt;
    }
    if (std::fabs(v) > maxFloat) {
        return static_cast<float>(std::copysign(maxFloat, v));
    }
    return static_cast<float>(v);
}

std::optional<Value> ReadValue(std::string_view type, const Json& json) {
    if (type == "int") {
        if (auto v = ReadInt(json)) {
            return Value(std::in_place_index<0>, *v);
        }
    } else if (type == "bool") {
        if (json.is_boolean()) {
            return Value(std::in_place_index<1>, json.get<bool>());
        }
    } else if (type == "float") {
        if (auto v = ReadFloat(json)) {
            return Value(std::in_place_index<2>, *v);
        }
    } else if (type == "string") {
        if (json.is_string()) {
            return Value(std::in_place_index<3>, json.get<std::string>());
        }
    } else if (type == "datetime") {
        if (json.is_string()) {
            if (auto v = DateTime::Parse(json.get_ref<const std::string&>())) {
                return Value(std::in_place_index<4>, *v);
            }
        }
    } else if (type == "int_list") {
        if (json.is_array()) {
            std::vector<int> list;
            list.reserve(json.size());
            for (const Json& item : json) {
                auto v = ReadInt(item);
                if (!v) {
                    return std::nullopt;
                }
                list.push_back(*v);
            }
            return Value(std::in_place_index<5>, std::move(list));
        }
    }
    return std::nullopt;
}

bool IsKnownType(std::string_view type) {
    return std::find(std::begin(TypeNames), std::end(TypeNames), type) != std::end(TypeNames);
}

bool Refuse(std::string* reason, std::string text) {
    if (reason != nullptr) {
        *reason = std::move(text);
    }
    return false;
}

// A key the loader could not read, and why.
struct Dropped {
    std::string key;
    std::string reason;
};

// Every check the loader makes, in order from the cheapest. The file as a whole (size, depth, JSON, an
// object at the top) either passes or fails; past that, each key stands alone: one that is not a
// {"type", "value"} pair, names an unknown type or holds a value of the wrong shape goes to dropped,
// and the others are kept.
bool Decode(std::string_view bytes, Values* values, std::vector<Dropped>* dropped, std::string* reason) {
    if (bytes.size() > KeyValueStore::MaxFileBytes) {
        return Refuse(reason, "larger than " + std::to_string(KeyValueStore::MaxFileBytes) + " bytes");
    }
    if (!NestingWithin(bytes, KeyValueStore::MaxNesting)) {
        return Refuse(reason, "nested deeper than " + std::to_string(KeyValueStore::MaxNesting) + " levels");
    }
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        return Refuse(reason, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) {
        return Refuse(reason, "the top level is not an object");
    }
    Values decoded;
    std::vector<Dropped> bad;
    for (const auto& [key, entry] : root.items()) {
        if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value")) {
            bad.push_back({key, "not a {\"type\", \"value\"} pair"});
            continue;
        }
        const Json& type = entry["type"];
        if (!type.is_string() || !IsKnownType(type.get_ref<const std::string&>())) {
            bad.push_back({key, "unknown type " + type.dump(-1, ' ', false, Json::error_handler_t::replace)});
            continue;
        }
        const auto& typeName = type.get_ref<const std::string&>();
        auto value = ReadValue(typeName, entry["value"]);
        if (!value) {
            bad.push_back({key, "the value is not a valid " + typeName});
            continue;
        }
        decoded.emplace(key, std::move(*value));
    }
    if (!bad.empty()) {
        Refuse(reason, "key \"" + Shown(bad.front().key) + "\": " + bad.front().reason);
    }
    if (values != nullptr) {
        *values = std::move(decoded);
    }
    if (dropped != nullptr) {
        *dropped = std::move(bad);
    }
    return true;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

struct Candidate {
    // Partial: the file reads, but some keys in it do not (listed in dropped).
    enum class State { Missing, Sound, Partial, Damaged };
    State state = State::Missing;
    std::string bytes;
    std::string reason;
    Values values;
    std::vector<Dropped> dropped;
};

Candidate ReadCandidate(const std::filesystem::path& file) {
    Candidate c;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        return c;
    }
    c.state = Candidate::State::Damaged;
    if (!std::filesystem::is_regular_file(status)) {
        c.reason = "not a regular file";
        return c;
    }
    // Checked before reading: an oversized file is never pulled into memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > KeyValueStore::MaxFileBytes) {
        c.reason = ec ? "size unknown: " + ec.message()
                      : "larger than " + std::to_string(KeyValueStore::MaxFileBytes) + " bytes";
        return c;
    }
    std::ifstream in(file, std::ios::binary);
    // One byte more than measured, to notice a file that grew since; the cap is then checked again.
    c.bytes.resize(static_cast<std::size_t>(size) + 1);
    in.read(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    if (in.bad() || !in.is_open()) {
        c.reason = "could not be read";
        return c;
    }
    c.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (Decode(c.bytes, &c.values, &c.dropped, &c.reason)) {
        c.state = c.dropped.empty() ? Candidate::State::Sound : Candidate::State::Partial;
    }
    return c;
}

// Returns where the file went, or an empty path when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        const auto aside = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            return {};
        }
        return aside;
    }
    return {};
}

std::string AsideText(const std::filesystem::path& aside) {
    return aside.empty() ? "could not move it aside" : "moved it to " + aside.string();
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file)
    : _file(std::move(file)), _data(std::make_unique<Data>()) {
    Load();
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Load() {
    const auto bakPath = WithSuffix(_file, ".bak");
    Candidate main = ReadCandidate(_file);
    if (main.state == Candidate::State::Sound) {
        _data->values = std::move(main.values);
        _lastGood = std::move(main.bytes);
        return;
    }
    // Takes what a file read with some keys dropped still holds: one unreadable entry costs that entry,
    // not the rest of the file. The file itself is kept aside for whoever investigates, and what was read
    // goes back under the real name at the next flush.
    auto salvage = [this](const std::filesystem::path& path, Candidate& c) {
        const std::string aside = AsideText(MoveAside(path));
        for (const Dropped& d : c.dropped) {
            Log::Warning("Store file " + path.string() + ": dropped key \"" + Shown(d.key) + "\" (" +
                         d.reason + "); " + aside);
        }
        _data->values = std::move(c.values);
        _lastGood = Encode(_data->values);
        _dirty = true;
    };
    if (main.state == Candidate::State::Partial) {
        salvage(_file, main);
        return;
    }
    Candidate bak = ReadCandidate(bakPath);
    if (main.state == Candidate::State::Missing && bak.state == Candidate::State::Missing) {
        return;
    }
    // A vanished main file (deleted by hand, lost by the file system) is treated like a damaged one: its
    // last good copy holds the player's progress and must not be dropped at the next flush.
    std::string head = "Store file " + _file.string();
    if (main.state == Candidate::State::Missing) {
        head += " is missing; ";
    } else {
        // A damaged file is kept for whoever investigates; the game itself only ever reads the copies.
        head += " is damaged (" + main.reason + "); " + AsideText(MoveAside(_file)) + "; ";
    }
    switch (bak.state) {
    case Candidate::State::Sound:
        Log::Warning(head + "using the last good copy " + bakPath.string());
        _data->values = std::move(bak.values);
        _lastGood = std::move(bak.bytes);
        // Put the recovered content back under the real name at the next flush.
        _dirty = true;
        return;
    case Candidate::State::Partial:
        Log::Warning(head + "using what the last good copy " + bakPath.string() + " still holds");
        salvage(bakPath, bak);
        return;
    case Candidate::State::Damaged:
        Log::Warning(head + "its last good copy is damaged too (" + bak.reason + "); " +
                     AsideText(MoveAside(bakPath)) + "; starting empty");
        return;
    case Candidate::State::Missing:
        Log::Warning(head + "no last good copy; starting empty");
        return;
    }
}

bool KeyValueStore::Has(std::string_view key) const {
    return _data->values.find(key) != _data->values.end();
}

std::optional<Kind> KeyValueStore::KindOf(std::string_view key) const {
    const auto it = _data->values.find(key);
    if (it == _data->values.end()) {
        return std::nullopt;
    }
    return KindOfValue(it->second);
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_data->values.size());
    for (const auto& entry : _data->values) {
        keys.push_back(entry.first);
    }
    return keys;
}

void KeyValueStore::Erase(std::string_view key) {
    const auto it = _data->values.find(key);
    if (it != _data->values.end()) {
        _data->values.erase(it);
        _dirty = true;
    }
}

void KeyValueStore::Clear() {
    if (!_data->values.empty()) {
        _data->values.clear();
        _dirty = true;
    }
}

void KeyValueStore::DeleteFile() {
    // Removing the files here would leave nothing on disk while the new content cannot be written (a
    // full disk), and a mark in the other store that stands for data in this one would then point at
    // nothing. The replacement goes through Flush instead, whole or not at all.
    _data->values.clear();
    _lastGood.clear();
    _replaceCopy = true;
    _dirty = true;
}

template <typename T> T KeyValueStore::Get(std::string_view key, Kind kind, T def) const {
    const auto it = _data->values.find(key);
    if (it == _data->values.end()) {
        return def;
    }
    if (KindOfValue(it->second) != kind) {
        Log::Warning("Key \"" + Shown(key) + "\" in " + _file.string() + " holds type " +
                     TypeName(KindOfValue(it->second)) + ", read as " + TypeName(kind) +
                     "; using the default");
        return def;
    }
    return std::get<T>(it->second);
}

template <typename T> void KeyValueStore::Set(std::string_view key, T value) {
    auto it = _data->values.find(key);
    if (it == _data->values.end()) {
        _data->values.emplace(std::string(key), Value(std::in_place_type<T>, std::move(value)));
        _dirty = true;
        return;
    }
    if (const T* current = std::get_if<T>(&it->second)) {
        // Bits, not ==: -0 must replace 0, and NaN must not dirty the store on every frame.
        if constexpr (std::is_same_v<T, float>) {
            if (SameBits(*current, value)) {
                return;
            }
        } else if (*current == value) {
            return;
        }
    }
    it->second = Value(std::in_place_type<T>, std::move(value));
    _dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set<int>(key, value);
}
void KeyValueStore::SetBool(std::string_view key, bool value) {
    Set<bool>(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set<float>(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set<std::string>(key, std::string(value));
}
void KeyValueStore::SetIntList(std::string_view key, const std::vector<int>& value) {
    Set<std::vector<int>>(key, value);
}

void KeyValueStore::SetDateTime(std::string_view key, const DateTime& value) {
    // An invalid date would make the whole file fail validation at the next start.
    if (!value.IsValid()) {
        Log::Error("Refused to store the invalid date " + value.ToIso() + " under \"" + Shown(key) + "\"");
        return;
    }
    Set<DateTime>(key, value);
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    return Get<int>(key, Kind::Int, def);
}
bool KeyValueStore::GetBool(std::string_view key, bool def) const {
    return Get<bool>(key, Kind::Bool, def);
}
float KeyValueStore::GetFloat(std::string_view key, float def) const {
    return Get<float>(key, Kind::Float, def);
}
std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    return Get<std::string>(key, Kind::String, std::string(def));
}
DateTime KeyValueStore::GetDateTime(std::string_view key, const DateTime& def) const {
    return Get<DateTime>(key, Kind::DateTime, def);
}
std::vector<int> KeyValueStore::GetIntList(std::string_view key, const std::vector<int>& def) const {
    return Get<std::vector<int>>(key, Kind::IntList, def);
}

bool KeyValueStore::Flush() {
    if (!_dirty) {
        return true;
    }
    const std::string bytes = Encode(_data->values);
    // A file the loader would refuse is worse than no write at all: the next start would move it aside
    // and lose every key. The last file written stays on disk instead.
    if (bytes.size() > MaxFileBytes) {
        return WriteFailed(LogLevel::Error, "the content is " + std::to_string(bytes.size()) +
                                                " bytes, more than the " + std::to_string(MaxFileBytes) +
                                                " a load accepts; the last file written stays on disk");
    }
    const auto bakPath = WithSuffix(_file, ".bak");
    std::string error;
    bool ok = true;
    if (_replaceCopy) {
        // After DeleteFile the old content must not come back from the copy should the file go missing;
        // the copy is overwritten with the new content rather than removed, so a failure here or below
        // leaves the old file in place.
        ok = WriteFileAtomic(bakPath, bytes, &error);
    } else if (_lastGood.empty()) {
        // A copy we never loaded is not known to be good; keeping it could resurrect old data later.
        std::error_code ec;
        std::filesystem::remove(bakPath, ec);
    } else if (_lastGood != bytes) {
        ok = WriteFileAtomic(bakPath, _lastGood, &error);
    }
    // The main file is only replaced once its predecessor is safe in the copy.
    ok = ok && WriteFileAtomic(_file, bytes, &error);
    if (!ok) {
        return WriteFailed(LogLevel::Warning, error);
    }
    if (_failedWrites > 0) {
        Log::Info("Wrote " + _file.string() + " again after " + std::to_string(_failedWrites) +
                  " failed attempts");
        _failedWrites = 0;
    }
    _lastGood = bytes;
    _dirty = false;
    _replaceCopy = false;
    return true;
}

bool KeyValueStore::WriteFailed(LogLevel level, const std::string& reason) {
    // A full or read-only disk fails every attempt the same way; one line says so, and the line written
    // when it recovers gives the count.
    if (_failedWrites++ == 0) {
        Log::Write(level, "Could not write " + _file.string() + ": " + reason +
                              "; keeping the changes in memory and trying again later");
    }
    return false;
}

bool KeyValueStore::Validate(std::string_view bytes, std::string* reason) {
    std::vector<Dropped> dropped;
    return Decode(bytes, nullptr, &dropped, reason) && dropped.empty();
}

} // namespace fb
