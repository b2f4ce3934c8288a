/*
 * Checks reading of JSON data files through values that fall back to a caller's default. A file
 * object gathers problems while its values are read, so the tests read first and look at the
 * problem list afterwards. A missing key is quiet unless it is required, a wrong value adds a
 * message with its file and key path, and keys nobody read are reported only when asked for.
 */
#include <gtest/gtest.h>

#include "engine/core/DataFile.hpp"

namespace fb {
namespace {

TEST(DataFile, WellFormedValuesReadAndMissingOnesKeepTheirDefaultsQuietly) {
    DataFile file = DataFile::Parse("look.json", R"({
        "speed": 2.5, "count": 3, "whole": 4.0, "on": true, "name": "ball",
        "at": [1, 2], "pos": [1, 2, 3], "rgb": [0.5, 0.25, 1], "rgba": [0, 0, 0, 0.5], "ids": [0, 2],
        "levels": [{"x": 1}, {"x": 2}]
    })");
    const DataValue root = file.Root();
    EXPECT_FLOAT_EQ(root["speed"].Float(0), 2.5f);
    EXPECT_EQ(root["count"].Int(0), 3);
    // A number written as 4.0 counts as whole; 2.5 is refused in the next test.
    EXPECT_EQ(root["whole"].Int(0), 4);
    EXPECT_TRUE(root["on"].Bool(false));
    EXPECT_EQ(root["name"].String(""), "ball");
    EXPECT_EQ(root["at"].ToVec2({}), (Vec2{1, 2}));
    EXPECT_EQ(root["pos"].ToVec3({}), (Vec3{1, 2, 3}));
    Color rgb = root["rgb"].ToColor({});
    EXPECT_FLOAT_EQ(rgb.b, 1);
    EXPECT_FLOAT_EQ(rgb.a, 1) << "alpha left out is opaque";
    EXPECT_FLOAT_EQ(root["rgba"].ToColor({}).a, 0.5f);
    EXPECT_EQ(root["ids"].IntList({}), (std::vector<int>{0, 2}));
    int sum = 0;
    for (const DataValue& level : root["levels"].Items()) {
        sum += level["x"].Int(0);
    }
    // 1 + 2, so both list items were visited.
    EXPECT_EQ(sum, 3);

    EXPECT_FLOAT_EQ(root["absent"].Float(7), 7);
    // Looking up a key inside a missing value gives another missing value, so chains need no check
    // at each level.
    EXPECT_EQ(root["absent"]["deeper"].Int(9), 9);
    EXPECT_TRUE(root["absent"].Items().empty());
    // Every key in the text above has been read by now. A key added there without a read would
    // make the next check fail.
    file.CheckAllKeysRead();
    EXPECT_FALSE(file.HasProblems()) << file.ProblemText();
}

TEST(DataFile, WrongValuesReadAsTheDefaultAndNameTheFileAndKeyPath) {
    struct Case {
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        const char* Json;
        // Reads the value under test and returns whether it came back as the default.
        bool (*ReadsDefault)(const DataValue& root);
        // The start of the expected message; the parser may add details after it.
        const char* Problem;
    };
    // Each row breaks one rule. 3000000000 is above the largest 32-bit int, 2147483647, and 1e300
    // is above the largest float, about 3.4e38. A bad list item is named by its index, as in a[1],
    // and a nested one by its whole path, as in a.b[1].c.
    const Case cases[] = {
        {R"({"a": "fast"})", [](const DataValue& r) { return r["a"].Float(1) == 1; },
         "f.json: a: expected a number"},
        {R"({"a": 2.5})", [](const DataValue& r) { return r["a"].Int(1) == 1; },
         "f.json: a: expected a whole number"},
        {R"({"a": 3000000000})", [](const DataValue& r) { return r["a"].Int(1) == 1; },
         "f.json: a: number out of range"},
        {R"({"a": 1e300})", [](const DataValue& r) { return r["a"].Float(1) == 1; },
         "f.json: a: number out of range"},
        {R"({"a": 1})", [](const DataValue& r) { return r["a"].Bool(true); },
         "f.json: a: expected true or false"},
        {R"({"a": 5})", [](const DataValue& r) { return r["a"].String("x") == "x"; },
         "f.json: a: expected a text"},
        {R"({"a": [1, 2, 3]})",
         [](const DataValue& r) {
             // A list of the wrong length is not cut to fit: the whole default comes back, not the
             // first two numbers.
             return r["a"].ToVec2({9, 9}) == Vec2{9, 9};
         },
         "f.json: a: expected 2 numbers"},
        {R"({"a": [1, "2", 3]})", [](const DataValue& r) { return r["a"].ToVec3({}) == Vec3{}; },
         "f.json: a: expected 3 numbers"},
        {R"({"a": [1, 1]})", [](const DataValue& r) { return r["a"].ToColor(Color::White()).r == 1; },
         "f.json: a: expected 3 or 4 numbers"},
        {R"({"a": [1, 0.5]})", [](const DataValue& r) { return r["a"].IntList({7}) == std::vector<int>{7}; },
         "f.json: a[1]: expected a whole number"},
        {R"({"a": {"b": [{"c": 1}, {"c": "x"}]}})",
         [](const DataValue& r) { return r["a"]["b"].Items().at(1)["c"].Int(4) == 4; },
         "f.json: a.b[1].c: expected a whole number"},
        {R"({"a": 1})", [](const DataValue& r) { return r["a"].Items().empty(); },
         "f.json: a: expected a list"},
        {R"([1, 2])", [](const DataValue& r) { return r["a"].Int(3) == 3; }, "f.json: expected an object"},
        {R"({})", [](const DataValue& r) { return r.Required("a").Int(3) == 3; }, "f.json: a: missing"},
        {R"({"a": 1,})", [](const DataValue& r) { return r["a"].Int(3) == 3; }, "f.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        DataFile file = DataFile::Parse("f.json", c.Json);
        // This has to run before the problems are looked at, since most of them are only found by
        // the read.
        EXPECT_TRUE(c.ReadsDefault(file.Root())) << c.Json;
        // Exactly one problem, even where the text is not valid JSON and the read then finds
        // nothing. The assertion also guards the index on the next line.
        ASSERT_EQ(file.Problems().size(), 1u) << c.Json << ": " << file.ProblemText();
        // rfind with position 0 can only match at the very start, so this is a test for a prefix.
        EXPECT_EQ(file.Problems()[0].rfind(c.Problem, 0), 0u) << c.Json << ": " << file.Problems()[0];
    }
}

TEST(DataFile, SyntaxErrorsGiveThePositionButNotTheText) {
    DataFile file = DataFile::Parse("ads.json", "{\"sdkKey\": \"secret-key\n\"}");
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_NE(file.Problems()[0].find("parse error at line 2"), std::string::npos) << file.Problems()[0];
    EXPECT_EQ(file.Problems()[0].find("secret"), std::string::npos) << file.Problems()[0];
}

TEST(DataFile, KeysThatNothingReadAreReportedOnceEach) {
    DataFile file = DataFile::Parse("stage.json", R"({
        "name": "x", "nmae": "typo",
        "regions": [{"name": "a", "nod": [1, 2], "extra": {"deep": 1}}]
    })");
    const DataValue root = file.Root();
    root["name"].String("");
    for (const DataValue& region : root["regions"].Items()) {
        region["name"].String("");
        // The file spells this key "nod", so the read quietly gives the default and the misspelt
        // key stays unread.
        region["node"].ToVec2({});
    }
    file.CheckAllKeysRead();
    // The order is by name, not by place in the file: "extra" comes before "nod". An unread object
    // is reported once, without a line for the "deep" key inside it.
    EXPECT_EQ(file.Problems(), (std::vector<std::string>{"stage.json: nmae: unknown key",
                                                         "stage.json: regions[0].extra: unknown key",
                                                         "stage.json: regions[0].nod: unknown key"}));
}

// Absence shows through Found and Exists, so a caller can treat a file as optional and still read
// defaults from its root.
TEST(DataFile, MissingFileIsNotFoundWithoutAProblem) {
    DataFile file = DataFile::Load("no/such/file.json");
    EXPECT_FALSE(file.Found());
    EXPECT_FALSE(file.Root().Exists());
    EXPECT_EQ(file.Root()["a"].Int(5), 5);
    EXPECT_FALSE(file.HasProblems());
}

} // namespace
} // namespace fb
