/*
 * Types into an InputField and compares its value, its caret and the text its label shows. The
 * first test hands steps straight to Apply, which tests the editing rules alone, and the second
 * sends them through Input and the engine's frames, which tests delivery and focus as well. Focus
 * captures the keyboard in static Input state, so the fixture resets that state after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        SceneObject* o = world.CreateObject("Field");
        text = world.CreateObject("Text", o)->AddComponent<Text>();
        field = o->AddComponent<InputField>();
        field->SetTextComponent(text->GetHandle<Text>());
        field->SetPlaceholder("Search");
        field->OnValueChanged.Subscribe([this](const std::string& v) { changes.push_back(v); });
        engine.RunFrames(1);
    }
    ~InputFieldTest() override { Input::Reset(); }

    // Applies the steps directly, so neither frames nor the Input queue play a part and the
    // results can be read at once.
    void Type(const std::vector<TypedInput>& steps) {
        for (const TypedInput& step : steps) {
            field->Apply(step);
        }
    }
    static TypedInput Chars(std::string s) { return {Key::None, std::move(s)}; }
    static TypedInput Press(Key k) { return {k, {}}; }

    // Declared before the engine because the engine's initializer reads its path, and because
    // members are destroyed in reverse order, which keeps the folder until the engine is gone.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    World& world = engine.GetWorld();
    Text* text = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, EditsAtTheCaretAndTypingReplacesTheSelection) {
    EXPECT_EQ(text->GetText(), "Search");
    field->Focus();
    EXPECT_TRUE(Input::KeyboardCaptured());
    // Backspace and the arrows step over whole characters, so an accent is never cut in half.
    Type({Chars("cafe"), Press(Key::Backspace), Chars("é"), Press(Key::Left), Press(Key::Left), Chars("X"),
          Press(Key::Right), Press(Key::Right), Press(Key::Right), Press(Key::Backspace)});
    // In steps: "caf", "café", two moves left to stand after "ca", then "caXfé". Two moves right
    // reach the end, the third has nowhere to go, and Backspace removes the whole é.
    EXPECT_EQ(field->GetText(), "caXf");
    EXPECT_EQ(text->GetText(), "caXf|");
    // A paste arrives as one piece of text; a line break in it is dropped.
    Type({Press(Key::Left), Chars("f\u00e9\n")});
    EXPECT_EQ(field->GetText(), "caXf\u00e9f");
    // The caret counts bytes of UTF-8: c, a, X and f take one each and é takes two, which makes 6.
    EXPECT_EQ(field->Caret(), 6);
    Type({Press(Key::SelectAll), Chars("cap")});
    EXPECT_EQ(field->GetText(), "cap");
    EXPECT_EQ(changes.back(), "cap");
    Type({Press(Key::SelectAll), Press(Key::Backspace), Press(Key::Enter)});
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::KeyboardCaptured());
    EXPECT_EQ(text->GetText(), "Search");
}

TEST_F(InputFieldTest, TakesTheFramesTypingInOrderOnlyWhileFocused) {
    Input::InjectText("ab");
    engine.RunFrames(1);
    // Typing that arrives without focus is discarded, not kept: otherwise the final text would
    // start with this "ab".
    EXPECT_EQ(field->GetText(), "");
    field->Focus();
    Input::InjectText("ab");
    Input::InjectKey(Key::Backspace);
    Input::InjectText("d");
    // The second frame shows that typing is used up by the first. Applied twice, it would give
    // "adad".
    engine.RunFrames(2);
    EXPECT_EQ(field->GetText(), "ad");
}

} // namespace
} // namespace fb
