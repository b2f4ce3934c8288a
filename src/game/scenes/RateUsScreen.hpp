#pragma once
// The battle's rate-us window and the review prompt it shows: five stars, a store button and "later".

namespace fb {

class World;
struct SceneLook;

void AddRateUsScreen(World& world, const SceneLook& look);
// What the battle calls after the second won stage: asks for a review unless the player has answered.
void OpenRateUs();

} // namespace fb
