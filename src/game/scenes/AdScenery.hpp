#pragma once
// Where the scenes place the ad-driven parts: the menu's delayed banner and its ad debug panel (F2),
// and the battle camera's fit that keeps the map clear of the banner strip.

namespace fb {

struct AdLinks;

class Camera;
class GameManager;
class World;

void AddMenuAdParts(World& world, const AdLinks& ads);
void AddBattleBannerFit(World& world, GameManager& stage, Camera& camera, const AdLinks& ads);

} // namespace fb
