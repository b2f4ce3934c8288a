#pragma once
// The pop-up of the gift strip: opens whenever it is asked and closes when claimed or dismissed, which
// counts as dealing with the gift.

#include "game/frontend/PopUpWindow.hpp"

namespace fb {

class GiftPopUp : public PopUpWindow {
public:
    bool TryOpen() override;
    // Button target of the claim and close buttons.
    void Close();
};

} // namespace fb
