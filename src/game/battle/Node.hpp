#pragma once
// A node of the battle: holds units, grows them up to its cap, sends them and is captured by them.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/INode.hpp"

namespace fb {

class RegionShape;
class World;

// How a node object is built: its scale before the map builder's changes, its collider and layer.
struct NodeTemplate {
    float Scale = 0.5f;
    float ColliderRadius = 0.25f;
    int Layer = 8;
};

class Node : public Component, public INode {
public:
    // It points at its region's layer, which a copy must not share.
    Node() = default;
    Node(const Node&) = delete;
    static constexpr int StatusThreshold = 50;
    // The most units a node holds, reinforcements included: as many as its count badge can show. A
    // send starts from the count, so it is the most a node sends at once too.
    static constexpr int UnitLimit = 99'999;

    // A neutral node object named name at position, with collider, ball and status markers.
    static Node* Create(World& world, const NodeTemplate& tmpl, const std::string& name, Vec3 position);

    SceneObject& Object() const override { return Component::Object(); }
    int Fraction() const override { return _fraction; }
    // Stores the fraction only; a change of hands in play goes through FractionChange.
    void SetFraction(int fraction) override { _fraction = fraction; }
    SpriteLayer& SkinSprite() override { return _skinSprite; }
    SpriteLayer* Region() const override;
    void SetRegion(SpriteLayer* region) override;
    void SetRegionShape(RegionShape* region);
    // The region's outline object, or nullptr (a node without a region, or one given a bare layer).
    RegionShape* Shape() const;
    SpritePtr Hat() const override { return _hat; }
    void SetHat(const SpritePtr& sprite) override;
    SpritePtr Eye() const override { return _eye; }
    void SetEye(const SpritePtr& sprite) override;
    SpritePtr Mouth() const override { return _mouth; }
    void SetMouth(const SpritePtr& sprite) override;
    BattleAnimator& NodeAnimator() override { return _nodeAnimator; }
    void SetNodeAnimator(BattleAnimator animator) override { _nodeAnimator = std::move(animator); }
    int UnitCount() const override { return _unitCount; }
    // Clamps to [0, UnitLimit], rescales the ball, switches the markers and raises OnUnitCountChange.
    void SetUnitCount(int value);
    Vec2 WorldPosition() const override;
    IPainter* Painter() const override { return _painter.get(); }
    void SetPainter(const std::shared_ptr<IPainter>& painter) override;
    int MaxUnit() const override { return _maxUnit; }
    void SetMaxUnit(int maxUnit) override { _maxUnit = maxUnit; }
    // Units per second this node grows while the player holds it (the production upgrade's value).
    void SetPlayerProduction(float rate) { _playerProduction = rate; }
    // Units per second this node grows while a computer holds it (the balance record's EnemyProduction).
    void SetComputerProduction(float rate) { _computerProduction = rate; }
    void TakeUnit(IUnit& unit) override;
    void SendUnitsTo(INode& node) override;
    void FractionChange(int fraction) override;
    Event<int>& FractionChanged() override { return OnFractionChange; }

    SceneObject* AddStatus() const { return _addStatus.Get(); }
    SceneObject* PauseStatus() const { return _pauseStatus.Get(); }
    SceneObject* MainBall() const { return _mainBall.Get(); }
    // The layers the painter dresses besides the body.
    SpriteLayer HatLayer, EyeLayer, MouthLayer;

    Event<int> OnUnitCountChange;
    Event<int> OnFractionChange;

protected:
    void OnFirstFrame() override;

private:
    Routine AddUnitProcess();
    Routine SendProcess(Handle<INode> target);

    Handle<SceneObject> _addStatus, _pauseStatus, _mainBall;
    Handle<RegionShape> _region;
    SpriteLayer* _looseRegion = nullptr;
    SpriteLayer _skinSprite;
    BattleAnimator _nodeAnimator;
    std::shared_ptr<IPainter> _painter;
    SpritePtr _hat, _eye, _mouth;
    int _unitCount = 0;
    int _fraction = -1;
    int _maxUnit = 10;
    float _playerProduction = 1;
    float _computerProduction = 1;
};

} // namespace fb
