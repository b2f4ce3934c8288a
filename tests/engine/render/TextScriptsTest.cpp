// Texts in the scripts the game ships are drawn shaped, with the fonts of their scripts: Arabic letters
// join, Devanagari forms conjuncts, and Japanese and Korean draw with their own faces instead of boxes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextShaping.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {
namespace {

class ScriptScene : public ::testing::Test {
protected:
    static constexpr int Width = 1200, Height = 160;
    void SetUp() override {
        engine.Screen().Width = Width;
        engine.Screen().Height = Height;
        World& w = engine.GetWorld();
        SceneObject* cam = w.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetBackground(Color::Black());
        SceneObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* label = w.CreateObject("Label", canvas);
        RectTransform::Ensure(*label)->Stretch();
        text = label->AddComponent<Text>();
        text->SetFontSize(80);
        text->SetColor(Color::White());
    }

    // What a line draws: the width in pixels from the leftmost to the rightmost lit column, and the
    // number of gaps (stretches of unlit columns) in between.
    struct Drawn {
        int Width = 0;
        int Gaps = 0;
        int Lit = 0; // lit pixels
    };
    Drawn Draw(const std::string& line) {
        text->SetText(line);
        renderer->DrawFrame(engine.GetWorld());
        std::vector<bool> lit(Width, false);
        int litPixels = 0;
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y) {
                const bool on = renderer->PixelAt(x, y).r > 0.5f;
                litPixels += on ? 1 : 0;
                lit[std::size_t(x)] = lit[std::size_t(x)] || on;
            }
        }
        if (const char* dir = std::getenv("FLAGBALL_SHOTS")) {
            renderer->SavePng(std::string(dir) + "/script-" + std::to_string(++_shot) + ".png", nullptr);
        }
        Drawn drawn;
        drawn.Lit = litPixels;
        int left = -1, right = -1;
        for (int x = 0; x < Width; ++x) {
            if (lit[std::size_t(x)]) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        for (int x = left + 1; left >= 0 && x <= right; ++x) {
            drawn.Gaps += !lit[std::size_t(x)] && lit[std::size_t(x - 1)] ? 1 : 0;
        }
        drawn.Width = left < 0 ? 0 : right - left + 1;
        return drawn;
    }
    int DrawnWidth(const std::string& line) { return Draw(line).Width; }

    Engine engine;
    Text* text = nullptr;
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(Width, Height);

private:
    int _shot = 0;
};

TEST_F(ScriptScene, ArabicLettersJoinAndDevanagariFormsConjuncts) {
    // The letters of "بيت" join into one stroke; kept apart by zero-width non-joiners, each stands alone.
    const Drawn joined = Draw("بيت");
    const Drawn apart = Draw("ب\u200Cي\u200Cت");
    ASSERT_GT(joined.Width, 0);
    EXPECT_EQ(joined.Gaps, 0);
    EXPECT_GE(apart.Gaps, 2);

    // क + virama + ष is one conjunct glyph, narrower than the consonants side by side.
    const int conjunct = DrawnWidth("क्ष");
    const int consonants = DrawnWidth("क") + DrawnWidth("ष");
    ASSERT_GT(conjunct, 0);
    EXPECT_LT(conjunct, consonants * 85 / 100) << "conjunct " << conjunct << " px, consonants " << consonants;
}

TEST_F(ScriptScene, EveryScriptDrawsWithAFaceThatHasItsLetters) {
    // A letter no face has draws as an empty box, the same for any such letter: a line of n letters that
    // lights about n boxes' pixels is drawn in boxes. (The languages' own names: every face has them.)
    const int box = Draw("\xEE\x80\x80").Lit; // a private-use character no face draws
    ASSERT_GT(box, 0);
    for (const char* line : {"Русский", "日本語", "한국어", "简体中文", "हिन्दी", "العربية", "Türkçe"}) {
        const Drawn drawn = Draw(line);
        const int letters = int(DecodeUtf8(line).size());
        EXPECT_GT(std::abs(drawn.Lit - letters * box), letters * box / 10)
            << line << " lights " << drawn.Lit << " px, as many as " << letters << " boxes";
    }
}

} // namespace
} // namespace fb
