#pragma once
// Tells the scene whether the balance covers an upgrade's price, now and on every coin change.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class AbstractUpgrade;

class MoneyCountCheck : public Component {
public:
    // Scene-set.
    void SetLinkedUpgrade(Handle<AbstractUpgrade> upgrade) { _linkedUpgrade = upgrade; }
    void Check(int balance);

    // Listeners set in the scene.
    Event<> OnFullMoney;
    Event<> OnNotFullMoney;

protected:
    void OnFirstFrame() override;

private:
    Handle<AbstractUpgrade> _linkedUpgrade;
};

} // namespace fb
