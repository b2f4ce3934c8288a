#pragma once
// Adds a fixed amount of coins on demand (a button target).

#include "engine/core/Component.hpp"

namespace fb {

class MoneyAdder : public Component {
public:
    // Scene-set.
    void SetAmount(int amount) { _amount = amount; }
    void AddMoney();

private:
    int _amount = 1;
};

} // namespace fb
