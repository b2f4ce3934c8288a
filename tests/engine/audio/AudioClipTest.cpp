#include <SDL_mixer.h>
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
    AudioClipPtr clip = AudioClip::Load("Sounds/button.ogg");
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Length(), 0.0);
    EXPECT_EQ(clip->ChunkFor(1.0f), nullptr) << "no device yet";

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::Open()) {
        GTEST_SKIP() << "no audio driver on this machine";
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip->ChunkFor(1.0f));
    ASSERT_NE(chunk, nullptr);
    // The length read from the compressed file's headers is the length of the samples it decodes to.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    double decoded = double(chunk->alen) / (2.0 * channels) / freq;
    EXPECT_NEAR(decoded, clip->Length(), 0.002);
    EXPECT_NE(clip->ChunkFor(1.1f), nullptr) << "a pitch-shifted copy";
    Audio::Close();
}

// A window opens the device in the background: whatever asks for it first waits for the opening, so a
// sound asked for at once still plays, and a device that cannot be opened reads as none.
TEST(AudioClipTest, DeviceOpenedInTheBackgroundIsThereForTheFirstSound) {
    struct Case {
        const char* Driver;
        bool Plays;
    };
    for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.Driver);
        Engine engine;
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load("Sounds/button.ogg");
        ASSERT_TRUE(clip);
        ::setenv("SDL_AUDIODRIVER", c.Driver, 1);
        Audio::OpenInBackground();
        Audio::OpenInBackground(); // a second call while the first is under way changes nothing
        if (c.Plays && !Audio::Available()) {
            GTEST_SKIP() << "no audio driver on this machine";
        }
        EXPECT_EQ(Audio::Available(), c.Plays);
        EXPECT_EQ(clip->ChunkFor(1.0f) != nullptr, c.Plays);
        EXPECT_EQ(log.Count("No audio"), c.Plays ? 0 : 1);
        Audio::Close();
        EXPECT_FALSE(Audio::Available());
    }
}

} // namespace
} // namespace fb
