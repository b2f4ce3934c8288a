#pragma once
// The ad layer's start-up conditions and loader: something that must hold before the game may start,
// and whatever starts the game once one does.

#include "engine/core/Component.hpp"

namespace fb::VantorAds {

class PreGameCondition : public Component {
public:
    virtual void Init() = 0;
    virtual bool IsDone() = 0;
};

class GameLoader : public Component {
public:
    virtual void LoadGame() = 0;
};

} // namespace fb::VantorAds
