#pragma once
// Base of the components that show a piece of the battle's plain visual state through engine
// renderers: it copies the state over on the first frame and after every frame, once the battle has
// had its say for that frame.

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace fb {

class PlainDataView : public Component {
public:
    // Copies the battle's state onto the renderers now.
    virtual void Sync() = 0;

protected:
    void OnFirstFrame() override { Sync(); }
    void OnAfterFrame() override { Sync(); }
    // A component of this object, searched for once and then kept while it lives: views sync every
    // frame, and a search by type on each is a cost the battle pays per unit.
    template <class T> T* Own(Handle<T>& kept) {
        if (T* found = kept.Get()) {
            return found;
        }
        T* found = Object().GetComponent<T>();
        if (found) {
            kept = found->template GetHandle<T>();
        }
        return found;
    }
};

} // namespace fb
