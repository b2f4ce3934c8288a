#pragma once
// Brings a battle node to life: its "Attack" and "Hit" reach the character's animator and voice, its
// idle choice reaches the animator, and a change of hands that concerns the player is heard.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Animator;
class BallSounder;
class Node;

class NodeView : public Component {
public:
    NodeView(Handle<Animator> animator, Handle<BallSounder> sounder)
        : _animator(animator), _sounder(sounder) {}

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void OnTrigger(const std::string& name);
    void OnFractionChange(int fraction);

    Handle<Animator> _animator;
    Handle<BallSounder> _sounder;
    Handle<Node> _node; // the node on this object, found at creation
    int _fraction = -1;
};

} // namespace fb
