#pragma once
// The ad layer's own start-up loader: starts the game through its loader as soon as any one of its
// conditions is done and the ad broker exists. With no conditions it never starts the game.

#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "game/frontend/vantor/PreGameCondition.hpp"

namespace fb::VantorAds {

class MoveToMenu : public Component {
public:
    // Its broker test may capture what a copy must not share.
    MoveToMenu() = default;
    MoveToMenu(const MoveToMenu&) = delete;
    // Scene-set.
    void SetConditions(std::vector<Handle<PreGameCondition>> conditions) {
        _gameCondition = std::move(conditions);
    }
    void SetGameLoader(Handle<GameLoader> loader) { _gameLoader = loader; }
    void SetBrokerExists(std::function<bool()> brokerExists) { _brokerExists = std::move(brokerExists); }

    // True when one condition, taken in order, is done.
    bool ConditionDone() const;

protected:
    void OnFirstFrame() override;

private:
    Routine MenuRoutine();

    std::vector<Handle<PreGameCondition>> _gameCondition;
    Handle<GameLoader> _gameLoader;
    std::function<bool()> _brokerExists;
};

} // namespace fb::VantorAds
