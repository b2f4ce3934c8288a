#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

// A clip loaded before the device opens (the first scene is built before the window) must still
// play once the device is there.
TEST(AudioClipTest, ClipLoadedBeforeTheDeviceOpensPlaysAfterwards) {
    Engine engine;
    LogCapture log;
    AudioClipPtr clip = AudioClip::Load("Sounds/button.wav");
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Length(), 0.0);
    EXPECT_EQ(clip->ChunkFor(1.0f), nullptr) << "no device yet";

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::Open()) {
        GTEST_SKIP() << "no audio driver on this machine";
    }
    EXPECT_NE(clip->ChunkFor(1.0f), nullptr);
    EXPECT_NE(clip->ChunkFor(1.1f), nullptr) << "a pitch-shifted copy";
    Audio::Close();
}

} // namespace
} // namespace fb
