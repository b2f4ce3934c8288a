#pragma once
// Shows the income a won level pays, once, when the screen opens.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class IncomeUpgrade;
class Text;

class IncomeMoneyShower : public Component {
public:
    // Scene-set.
    void SetIncomeUpgrade(Handle<IncomeUpgrade> upgrade) { _incomeUpgrade = upgrade; }
    void SetIncomeMoneyText(Handle<Text> text) { _incomeMoneyText = text; }

protected:
    void OnFirstFrame() override;

private:
    Handle<IncomeUpgrade> _incomeUpgrade;
    Handle<Text> _incomeMoneyText;
};

} // namespace fb
