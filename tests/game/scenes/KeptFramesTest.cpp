// A window that keeps its pixels between frames (the browser's canvas) draws each frame again only
// where its draw calls changed. Over a real battle, with units streaming between nodes, captures
// recolouring regions and the HUD counting, every kept frame must show exactly what a frame drawn whole
// shows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/progress/Level.hpp"
#include "game/scenes/GameScenes.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

constexpr int Width = 270;
constexpr int Height = 480;

// How many pixels of the two frames differ, and the first that does.
struct Difference {
    int Pixels = 0;
    int X = -1, Y = -1;
};
Difference Compare(const Renderer& a, const Renderer& b) {
    Difference d;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                if (d.Pixels++ == 0) {
                    d.X = x;
                    d.Y = y;
                }
            }
        }
    }
    return d;
}

TEST(KeptFramesTest, EveryKeptFrameOfABattleIsTheFrameDrawnWhole) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3, .LogToFile = false});
    engine.Screen().Width = Width;
    engine.Screen().Height = Height;
    engine.Screen().SafeArea = {0, 0, float(Width), float(Height)};
    Settings::SetInt(Level::Key, 29);
    RegisterGameScenes(engine.GetWorld());
    engine.GetWorld().LoadSceneNow("Gameplay");

    auto kept = Renderer::Plain(Width, Height, true);
    auto whole = Renderer::Plain(Width, Height, false);
    ASSERT_TRUE(kept && whole);
    ASSERT_TRUE(kept->KeepsPixels());
    int frames = 0;
    auto step = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrames(1);
            kept->DrawFrame(engine.GetWorld());
            whole->DrawFrame(engine.GetWorld());
            Difference d = Compare(*kept, *whole);
            ASSERT_EQ(d.Pixels, 0) << "frame " << frames << ": first at " << d.X << ", " << d.Y;
            ++frames;
        }
    };
    // The opening zoom (the whole map moves), then the player's nodes send their units at every other
    // node, so streams cross the map and regions change hands.
    step(30);
    engine.RunSeconds(3);
    auto* manager = engine.GetWorld().FindObjectsOfType<GameManager>().front();
    std::vector<Node*> nodes = manager->Nodes();
    for (Node* from : nodes) {
        if (from->Fraction() == 0) {
            for (Node* to : nodes) {
                if (to != from) {
                    from->SendUnitsTo(*to);
                    break;
                }
            }
        }
    }
    step(90);
}

} // namespace
} // namespace fb
