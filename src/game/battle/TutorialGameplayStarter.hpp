#pragma once
// Closes a tutorial panel from its button.

#include "engine/core/Component.hpp"

namespace fb {

class TutorialGameplayStarter : public Component {
public:
    // Button target: hides this component's object.
    void Close();
};

} // namespace fb
