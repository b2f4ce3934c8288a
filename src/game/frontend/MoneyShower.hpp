#pragma once
// Shows the coin balance and follows every change of it.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class MoneyShower : public Component {
public:
    // Scene-set: the text that shows the balance.
    void SetMoneyText(Handle<Text> text) { _moneyText = text; }
    void Show(int balance);

protected:
    void OnFirstFrame() override;

private:
    Handle<Text> _moneyText;
};

} // namespace fb
