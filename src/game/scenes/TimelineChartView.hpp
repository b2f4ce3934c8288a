#pragma once
// The battle's timeline on an end screen: a small chart of every fraction's units over the battle,
// drawn when the screen comes up, under a caption with the battle's length.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class BattleTimeline;
class Image;
class SceneObject;
class Text;
class World;

class TimelineChartView : public Component {
public:
    TimelineChartView(Handle<BattleTimeline> timeline, Handle<Image> chart, Handle<Text> caption)
        : _timeline(timeline), _chart(chart), _caption(caption) {}

    // Adds the chart, named "TimelineChart", to the bottom of an end screen's card.
    static void AddTo(World& world, SceneObject* screenRoot, BattleTimeline& timeline);

protected:
    void OnActivate() override;

private:
    Handle<BattleTimeline> _timeline;
    Handle<Image> _chart;
    Handle<Text> _caption;
};

} // namespace fb
