/*
 * Parses JSON text into one shared Doc and reads it through DataValue, a light cursor made of the
 * Doc, a node pointer and a key path. Lookups return further cursors, and the typed getters return
 * either the converted value or the caller's fallback. Even const methods write to the Doc: wrong
 * values are added to its problem list, and looked-up members are remembered. CheckAllKeysRead
 * compares that memory with the whole tree, so it belongs after the last read.
 */
#include "engine/core/DataFile.hpp"

#include <cmath>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.hpp"

namespace fb {

using nlohmann::json;

// Shared by the DataFile and every DataValue taken from it, so a value stays usable after its
// DataFile is gone. Root must not change once parsed: the cursors and Looked hold addresses inside
// it.
struct DataValue::Doc {
    std::string Name;
    bool Found = false;
    json Root;
    // Tells a failed parse from a file whose whole content is null, since Root is a JSON null in
    // both cases.
    bool Parsed = false;
    std::vector<std::string> Problems;
    // Members that some reader has looked up, for CheckAllKeysRead.
    std::unordered_set<const json*> Looked;
};

namespace {

const json* Node(const void* node) {
    return static_cast<const json*>(node);
}

std::string MemberPath(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string ElementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// min to max floats of a list into out; false (out untouched) when the value is anything else.
bool Numbers(const json* j, std::size_t min, std::size_t max, float* out) {
    // out needs room for max floats.
    if (!j->is_array() || j->size() < min || j->size() > max) {
        return false;
    }
    // Every element is checked before the first is written, which is what keeps out untouched on
    // failure.
    for (const json& e : *j) {
        if (!e.is_number() || std::fabs(e.get<double>()) > std::numeric_limits<float>::max()) {
            return false;
        }
    }
    // Writes only as many floats as the list holds; entries beyond that keep what the caller put
    // there.
    for (std::size_t i = 0; i < j->size(); ++i) {
        out[i] = float((*j)[i].get<double>());
    }
    return true;
}

} // namespace

DataValue::DataValue(std::shared_ptr<Doc> doc, const void* node, std::string path)
    : _doc(std::move(doc)), _node(node), _path(std::move(path)) {}

// A missing value is not null. An explicit null does exist, so the typed getters report it as the
// wrong kind, while a missing value gives the fallback silently.
bool DataValue::IsNull() const {
    return _node && Node(_node)->is_null();
}

void DataValue::Problem(std::string_view what) const {
    std::string line = _doc->Name + ": " + (_path.empty() ? "" : _path + ": ") + std::string(what);
    // A root of the wrong kind would otherwise report once for every key asked of it.
    if (_doc->Problems.empty() || _doc->Problems.back() != line) {
        _doc->Problems.push_back(std::move(line));
    }
}

// Hands ok back so that getters can write !_node || !Expect(...): a missing value stops at the
// first test and records nothing.
bool DataValue::Expect(bool ok, std::string_view what) const {
    if (!ok) {
        Problem(what);
    }
    return ok;
}

DataValue DataValue::operator[](std::string_view key) const {
    if (!_node) {
        // The path still grows on a missing value, so chained lookups need no checks: ["a"]["b"]
        // without an a gives a missing value with the path a.b.
        return {_doc, nullptr, MemberPath(_path, key)};
    }
    const json* j = Node(_node);
    if (!Expect(j->is_object(), "expected an object")) {
        return {_doc, nullptr, MemberPath(_path, key)};
    }
    auto it = j->find(key);
    if (it == j->end()) {
        return {_doc, nullptr, MemberPath(_path, key)};
    }
    // The member's address is its identity here. It counts as read from now on, even if a getter
    // then rejects its type.
    _doc->Looked.insert(&*it);
    return {_doc, &*it, MemberPath(_path, key)};
}

DataValue DataValue::Required(std::string_view key) const {
    DataValue member = (*this)[key];
    // Under a missing or wrong parent the parent's own problem says it all.
    if (!member.Exists() && _node && Node(_node)->is_object()) {
        member.Problem("missing");
    }
    return member;
}

std::vector<DataValue> DataValue::Items() const {
    std::vector<DataValue> out;
    if (!_node || !Expect(Node(_node)->is_array(), "expected a list")) {
        return out;
    }
    const json* j = Node(_node);
    out.reserve(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // Elements are not entered in Looked; CheckAllKeysRead walks into lists without asking for
        // them.
        out.push_back({_doc, &(*j)[i], ElementPath(_path, i)});
    }
    return out;
}

std::vector<std::pair<std::string, DataValue>> DataValue::Members() const {
    std::vector<std::pair<std::string, DataValue>> out;
    if (!_node || !Expect(Node(_node)->is_object(), "expected an object")) {
        return out;
    }
    for (auto it = Node(_node)->begin(); it != Node(_node)->end(); ++it) {
        _doc->Looked.insert(&*it);
        out.emplace_back(it.key(), DataValue{_doc, &*it, MemberPath(_path, it.key())});
    }
    return out;
}

float DataValue::Float(float fallback) const {
    if (!_node || !Expect(Node(_node)->is_number(), "expected a number")) {
        return fallback;
    }
    // Narrowing a double beyond the float range is undefined, not infinity.
    const double v = Node(_node)->get<double>();
    // For example, 1e300 is a valid double but gives the fallback and a problem here.
    if (!Expect(std::fabs(v) <= std::numeric_limits<float>::max(), "number out of range")) {
        return fallback;
    }
    return float(v);
}

double DataValue::Double(double fallback) const {
    if (!_node || !Expect(Node(_node)->is_number(), "expected a number")) {
        return fallback;
    }
    return Node(_node)->get<double>();
}

int DataValue::Int(int fallback) const {
    if (!_node) {
        return fallback;
    }
    const json* j = Node(_node);
    // The parser keeps integers and floating-point numbers apart, so each kind has its own range
    // check before the cast to int.
    if (j->is_number_integer()) {
        // Unsigned values above the int range wrap in get<long long>; compare as unsigned first.
        if (j->is_number_unsigned() &&
            j->get<unsigned long long>() > unsigned(std::numeric_limits<int>::max())) {
            Problem("number out of range");
            return fallback;
        }
        long long v = j->get<long long>();
        if (!Expect(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(),
                    "number out of range")) {
            return fallback;
        }
        return int(v);
    }
    // Numbers written with a point or an exponent come here: 3.0 gives 3 and 1e3 gives 1000, while
    // 2.5 differs from its floor and is refused.
    if (j->is_number_float()) {
        double v = j->get<double>();
        if (!Expect(std::floor(v) == v && std::fabs(v) <= std::numeric_limits<int>::max(),
                    "expected a whole number")) {
            return fallback;
        }
        return int(v);
    }
    Problem("expected a whole number");
    return fallback;
}

bool DataValue::Bool(bool fallback) const {
    if (!_node || !Expect(Node(_node)->is_boolean(), "expected true or false")) {
        return fallback;
    }
    return Node(_node)->get<bool>();
}

std::string DataValue::String(std::string fallback) const {
    if (!_node || !Expect(Node(_node)->is_string(), "expected a text")) {
        return fallback;
    }
    return Node(_node)->get<std::string>();
}

Vec2 DataValue::ToVec2(Vec2 fallback) const {
    // Left unset on purpose: it is read only after Numbers has filled both entries.
    float v[2];
    if (!_node || !Expect(Numbers(Node(_node), 2, 2, v), "expected 2 numbers")) {
        return fallback;
    }
    return {v[0], v[1]};
}

Vec3 DataValue::ToVec3(Vec3 fallback) const {
    float v[3];
    if (!_node || !Expect(Numbers(Node(_node), 3, 3, v), "expected 3 numbers")) {
        return fallback;
    }
    return {v[0], v[1], v[2]};
}

Color DataValue::ToColor(Color fallback) const {
    // Alpha starts at 1 and is overwritten only by a fourth number: [1, 0, 0] reads as 1, 0, 0, 1.
    // The components are not clamped.
    float v[4] = {0, 0, 0, 1};
    if (!_node || !Expect(Numbers(Node(_node), 3, 4, v), "expected 3 or 4 numbers (r, g, b, a)")) {
        return fallback;
    }
    return {v[0], v[1], v[2], v[3]};
}

std::vector<int> DataValue::IntList(std::vector<int> fallback) const {
    if (!_node) {
        return fallback;
    }
    if (!Expect(Node(_node)->is_array(), "expected a list of whole numbers")) {
        return fallback;
    }
    // An empty list is valid and reads as an empty vector, not as the fallback.
    std::vector<int> out;
    const std::size_t before = _doc->Problems.size();
    for (const DataValue& item : Items()) {
        out.push_back(item.Int(0));
    }
    return _doc->Problems.size() == before ? out : fallback;
}

DataFile DataFile::Load(const std::string& assetPath) {
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        // Found and Parsed stay false and no problem is recorded, so every read from this file
        // gives its fallback.
        auto doc = std::make_shared<DataValue::Doc>();
        doc->Name = assetPath;
        return DataFile(std::move(doc));
    }
    return Parse(assetPath, text);
}

DataFile DataFile::Parse(std::string name, std::string_view text) {
    auto doc = std::make_shared<DataValue::Doc>();
    doc->Name = std::move(name);
    // Set before parsing, so a file with a syntax error still counts as found.
    doc->Found = true;
    try {
        doc->Root = json::parse(text);
        // Reached only when parse did not throw; until then Root() hands out a missing value.
        doc->Parsed = true;
    } catch (const json::exception& e) {
        // The parser quotes the text it stopped in; a data file may hold a secret (an SDK key), so
        // only the position goes into the message.
        std::string what = e.what();
        if (std::size_t quote = what.find("; last read:"); quote != std::string::npos) {
            what.erase(quote);
        }
        // Uses doc->Name because name has been moved from.
        doc->Problems.push_back(doc->Name + ": not valid JSON: " + what);
    }
    return DataFile(std::move(doc));
}

const std::string& DataFile::Name() const {
    return _doc->Name;
}

bool DataFile::Found() const {
    return _doc->Found;
}

DataValue DataFile::Root() const {
    return {_doc, _doc->Parsed ? &_doc->Root : nullptr, ""};
}

void DataFile::CheckAllKeysRead() const {
    if (!_doc->Parsed) {
        return;
    }
    // Only values that were read are looked into: an unread member is reported once, not its insides.
    auto check = [this](auto& self, const json& j, const std::string& path) -> void {
        // The lambda receives itself as self in order to recurse. With {"a": {"b": 1}}, reading
        // only a reports a.b; reading nothing reports a alone.
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                std::string at = MemberPath(path, it.key());
                if (!_doc->Looked.contains(&*it)) {
                    _doc->Problems.push_back(_doc->Name + ": " + at + ": unknown key");
                } else {
                    self(self, *it, at);
                }
            }
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i) {
                self(self, j[i], ElementPath(path, i));
            }
        }
    };
    // The root is nobody's member and so never in Looked; the walk starts inside it.
    check(check, _doc->Root, "");
}

const std::vector<std::string>& DataFile::Problems() const {
    return _doc->Problems;
}

std::string DataFile::ProblemText() const {
    std::string out;
    for (const std::string& p : _doc->Problems) {
        out += (out.empty() ? "" : "; ") + p;
    }
    return out;
}

// The problems stay in the list, so a second call logs them again.
bool DataFile::LogProblems(LogLevel level, std::string_view prefix) const {
    for (const std::string& p : _doc->Problems) {
        Log::Write(level, std::string(prefix) + p);
    }
    return HasProblems();
}

} // namespace fb
