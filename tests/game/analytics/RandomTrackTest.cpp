/*
 * Builds a fresh engine for each of 30 seeds, lets a track picker choose among three clips for an
 * audio source, and collects the choices. One frame is run before the source is inspected. The
 * seeds are fixed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/analytics/RandomTrack.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(RandomTrackTest, PicksEveryClipOverRunsAndASilencedSourceKeepsItsPickQuiet) {
    const AudioClipPtr clips[] = {std::make_shared<AudioClip>("a", 1.0),
                                  std::make_shared<AudioClip>("b", 1.0),
                                  std::make_shared<AudioClip>("c", 1.0)};
    std::set<AudioClip*> picked;
    for (int seed = 1; seed <= 30; ++seed) {
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = std::uint64_t(seed)}};
        SceneObject* o = engine.GetWorld().CreateObject("Camera");
        auto* source = o->AddComponent<AudioSource>();
        // Even seeds leave the source enabled and odd seeds disable it; a clip must be assigned in
        // both cases, but it plays only in the first.
        source->SetEnabled(seed % 2 == 0);
        o->AddComponent<RandomTrack>()->SetTracks({clips[0], clips[1], clips[2]},
                                                  source->GetHandle<AudioSource>());
        engine.RunFrames(1);
        ASSERT_NE(source->Clip(), nullptr);
        // Raw pointers can be compared across engines because the clips array keeps the three
        // objects alive for the whole test.
        picked.insert(source->Clip().get());
        EXPECT_EQ(source->IsPlaying(), seed % 2 == 0) << seed;
    }
    EXPECT_EQ(picked.size(), 3u);
}

} // namespace
} // namespace fb
