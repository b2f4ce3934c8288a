#pragma once
// How the cosmetics reach a battle node: a reference that reads as empty once the node is gone, and the
// node's change-of-hands event, which the node interface does not carry.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/INode.hpp"

namespace fb {

// A node that is not a battle Node offers its change-of-hands event through this.
class IFractionChangeSource {
public:
    virtual ~IFractionChangeSource() = default;
    virtual Event<int>& FractionChanged() = 0;
};

// A weak reference to a node.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(INode* node);
    // The node, or nullptr once it (or its object) has been destroyed.
    INode* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    Handle<Component> _component;
    Handle<SceneObject> _object;
    INode* _raw = nullptr;
};

class NodeLink {
public:
    // The event raised with the new fraction when the node changes hands, or nullptr when it has none.
    static Event<int>* FractionChangeEvent(INode& node);
};

} // namespace fb
