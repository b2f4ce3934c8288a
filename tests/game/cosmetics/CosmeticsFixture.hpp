/*
 * Points the resource root at the fixture folder and starts an engine on a temporary data
 * directory before a test, then undoes both in reverse order. Derived fixtures must call this
 * SetUp first, because engine() dereferences the pointer it fills.
 */
#pragma once
// A fresh game over the cosmetics fixture folder: its own data directory, engine and catalogue.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "support/TempDir.hpp"

namespace fb::test {

class CosmeticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = Resources::Root();
        Resources::SetRoot(std::string(FLAGBALL_TEST_FIXTURES) + "/cosmetics");
        _engine =
            std::make_unique<Engine>(EngineOptions{.DataDir = _dir.Path(), .Seed = 1, .LogToFile = false});
    }
    void TearDown() override {
        // The engine goes first, while the root it ran with is still set.
        _engine.reset();
        Resources::SetRoot(_oldRoot);
    }

    Engine& engine() { return *_engine; }
    SkinArray& catalogue() { return SkinArray::Instance(); }

    static SpritePtr MakeSprite(const std::string& name) {
        return Sprite::FromRgba(name, 1, 1, {1, 2, 3, 255});
    }
    static std::shared_ptr<BodySkin> MakeBody(Color color, std::vector<SpritePtr> flags = {}) {
        // An empty list gets one sprite, so the body has a default flag in slot 0.
        if (flags.empty()) {
            flags.push_back(MakeSprite("flag"));
        }
        return std::make_shared<BodySkin>(color, std::move(flags));
    }

private:
    // Declared before the engine, so it is destroyed after it.
    TempDir _dir;
    std::filesystem::path _oldRoot;
    std::unique_ptr<Engine> _engine;
};

} // namespace fb::test
