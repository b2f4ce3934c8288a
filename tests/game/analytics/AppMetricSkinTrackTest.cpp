/*
 * Runs a skin tracker on an object in a headless engine, then reads back the event lines left in
 * the temporary data directory and checks them field by field.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/analytics/AppMetricSkinTrack.hpp"
#include "platform/EventsService.hpp"
#include "support/AnalyticsLines.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(AppMetricSkinTrackTest, ReportsEveryUnlockWithItsTypeAndTheFixedRarityAndUnlockType) {
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
    auto* track = engine.GetWorld().CreateObject("Unlocker")->AddComponent<AppMetricSkinTrack>();
    track->UnlockNewSkin(SkinType::face);
    track->UnlockNewSkin(SkinType::flag);
    // Has to come before the file is read, so that both unlocks are among the lines.
    EventsService::SendEventsBuffer();
    auto events = test::AnalyticsLines(dir.Path(), "events");
    ASSERT_EQ(events.size(), 2u);
    const char* names[] = {"skin_type", "skin_name", "skin_rarity", "unlock_type"};
    const char* face[] = {"face", "new_face", "common", "random_currency"};
    // Parameters are checked by position, so a change of their order fails here even if names and
    // values still match.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[0]["event"], "skin_unlock");
        EXPECT_EQ(events[0]["params"][i]["name"], names[i]);
        EXPECT_EQ(events[0]["params"][i]["value"], face[i]);
    }
    EXPECT_EQ(events[1]["params"][1]["value"], "new_flag");
}

} // namespace
} // namespace fb
