#pragma once
// Base of the components that show a piece of the battle's plain visual state through engine
// renderers: it copies the state over on the first frame and after every frame, once the battle has
// had its say for that frame.

#include "engine/core/Component.hpp"

namespace fb {

class PlainDataView : public Component {
public:
    // Copies the battle's state onto the renderers now.
    virtual void Sync() = 0;

protected:
    void OnFirstFrame() override { Sync(); }
    void OnAfterFrame() override { Sync(); }
};

} // namespace fb
