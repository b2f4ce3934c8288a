#pragma once
// Base of every pop-up the menu can offer. A pop-up decides by itself whether it applies now.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace fb {

class PopUpWindow : public Component {
public:
    // Shows the window and returns true when it applies now; otherwise hides it and returns false.
    virtual bool TryOpen() = 0;
    // Wired to the buttons that close or claim a pop-up: records that the player dealt with one.
    void DoneInteractWithPopUp();
    // Hides the window and counts as dealing with it (the close buttons).
    void Dismiss();

    // Raised whenever the player deals with a pop-up; the menu's gift strip records it. The running
    // engine's.
    static Event<>& OnDealtWith();
};

} // namespace fb
