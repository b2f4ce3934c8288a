#pragma once
// Where the scenes place the ad-driven parts: the menu's delayed banner and its ad debug panel (F2),
// the battle camera's fit that keeps the map clear of the banner strip, and the state of every button
// that pays with a rewarded ad.

#include <vector>

#include "engine/core/Handle.hpp"

namespace fb {

struct AdLinks;

class Button;
class Camera;
class GameManager;
class RewardButtonStatus;
class SceneObject;
class Text;
class World;

void AddMenuAdParts(World& world, const AdLinks& ads);
void AddBattleBannerFit(World& world, GameManager& stage, Camera& camera, const AdLinks& ads);
// Makes a reward button usable only while a rewarded ad can be had, saying why on its caption (the
// button's own, unless another is given) while not; the objects listed hide meanwhile (a count beside
// the caption).
RewardButtonStatus* AddRewardStatus(Button& button, const AdLinks& ads, Text* caption = nullptr,
                                    std::vector<Handle<SceneObject>> hiddenWhileUnavailable = {});

} // namespace fb
