/*
 * Follows a node through a weak handle to its component or its object, handing out the raw pointer
 * only while that handle resolves to something not yet destroyed, and finds the node's
 * change-of-hands event by its concrete type.
 */
#include "game/cosmetics/NodeLink.hpp"

#include "game/battle/Node.hpp"

namespace fb {

NodeRef::NodeRef(INode* node) : _raw(node) {
    if (!node) {
        return;
    }
    // A node that is a component is followed through its own handle; any other through its object's.
    if (auto* component = dynamic_cast<Component*>(node)) {
        _component = component->GetHandle();
    } else {
        _object = node->Object().GetHandle();
    }
}

INode* NodeRef::Get() const {
    if (!_raw) {
        return nullptr;
    }
    // The constructor fills at most one of the two handles, so a lost component falls through to
    // an empty object handle and ends as nullptr.
    if (Component* component = _component.Get()) {
        return component->IsDestroyed() ? nullptr : _raw;
    }
    if (SceneObject* object = _object.Get()) {
        return object->IsDestroyed() ? nullptr : _raw;
    }
    return nullptr;
}

Event<int>* NodeLink::FractionChangeEvent(INode& node) {
    if (auto* battleNode = dynamic_cast<Node*>(&node)) {
        return &battleNode->OnFractionChange;
    }
    if (auto* source = dynamic_cast<IFractionChangeSource*>(&node)) {
        return &source->FractionChanged();
    }
    return nullptr;
}

} // namespace fb
