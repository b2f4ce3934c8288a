#pragma once
// Authored data files (JSON) read through typed getters. A missing value reads as the caller's default
// without complaint; a value of the wrong type also reads as the default, and is recorded as a problem
// of the file that names the file and the key path ("stages/004.json: regions[3].node: expected 2
// numbers"). Loaders decide how loud a problem is; the content check fails on any.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class DataValue {
public:
    // The path of this value inside its file ("" for the root).
    const std::string& Path() const { return _path; }
    bool Exists() const { return _node != nullptr; }
    bool IsNull() const;

    // A member; a missing value when absent or when this is not an object (the latter is a problem).
    DataValue operator[](std::string_view key) const;
    // The same, and a missing member is a problem: for what a file cannot do without.
    DataValue Required(std::string_view key) const;
    // The elements of a list; none when missing, none and a problem when this is not a list.
    std::vector<DataValue> Items() const;
    // The members of an object in key order, each counted as read; none when missing, none and a
    // problem when this is not an object (for tables keyed by data, such as codes).
    std::vector<std::pair<std::string, DataValue>> Members() const;

    float Float(float fallback) const;
    double Double(double fallback) const;
    // A whole number; 3.0 counts, 2.5 and numbers out of the int range are problems.
    int Int(int fallback) const;
    bool Bool(bool fallback) const;
    std::string String(std::string fallback) const;
    // A list of exactly 2 (3) numbers.
    Vec2 ToVec2(Vec2 fallback) const;
    Vec3 ToVec3(Vec3 fallback) const;
    // 3 or 4 numbers, r g b [a], alpha 1 when left out.
    Color ToColor(Color fallback) const;
    std::vector<int> IntList(std::vector<int> fallback) const;

    // Reads the member key into field when it is there; field keeps its value otherwise.
    void Read(std::string_view key, float& field) const { field = (*this)[key].Float(field); }
    void Read(std::string_view key, double& field) const { field = (*this)[key].Double(field); }
    void Read(std::string_view key, int& field) const { field = (*this)[key].Int(field); }
    void Read(std::string_view key, bool& field) const { field = (*this)[key].Bool(field); }
    void Read(std::string_view key, std::string& field) const { field = (*this)[key].String(field); }
    void Read(std::string_view key, Vec2& field) const { field = (*this)[key].ToVec2(field); }
    void Read(std::string_view key, Vec3& field) const { field = (*this)[key].ToVec3(field); }
    void Read(std::string_view key, Color& field) const { field = (*this)[key].ToColor(field); }
    void Read(std::string_view key, std::vector<int>& field) const { field = (*this)[key].IntList(field); }

    // Records a problem about this value.
    void Problem(std::string_view what) const;

private:
    friend class DataFile;
    struct Doc;
    DataValue(std::shared_ptr<Doc> doc, const void* node, std::string path);
    bool Expect(bool ok, std::string_view what) const;

    std::shared_ptr<Doc> _doc;
    const void* _node = nullptr; // the parsed value inside _doc; kept opaque so no caller sees the parser
    std::string _path;
};

class DataFile {
public:
    // Reads the asset and parses it. A missing file is not a problem (Found tells); a syntax error is,
    // and leaves an empty root.
    static DataFile Load(const std::string& assetPath);
    // Parses text under the given name (used in problem messages).
    static DataFile Parse(std::string name, std::string_view text);

    const std::string& Name() const;
    bool Found() const;
    // The parsed root (missing when the file was not found or not valid).
    DataValue Root() const;

    // Records every object member that nothing has looked up, as "unknown key": a misspelled key in
    // authored data would otherwise be silently ignored. Call it once everything has been read.
    void CheckAllKeysRead() const;
    const std::vector<std::string>& Problems() const;
    bool HasProblems() const { return !Problems().empty(); }
    // The problems joined by "; ".
    std::string ProblemText() const;
    // Writes each problem as one log line after prefix; true when there were any.
    bool LogProblems(LogLevel level, std::string_view prefix) const;

private:
    explicit DataFile(std::shared_ptr<DataValue::Doc> doc) : _doc(std::move(doc)) {}
    std::shared_ptr<DataValue::Doc> _doc;
};

} // namespace fb
