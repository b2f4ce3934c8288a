#pragma once
// Values the battle scene sets on its templates and pools, read from assets/battle.json.

namespace fb {

struct BattleTuning {
    float UnitSpeed = 2;
    float UnitRadius = 0.04f;
    int UnitPoolSize = 60;
    int ArrowCount = 60;
    float NodeScale = 0.5f;
    float NodeRadius = 0.25f;
    int NodeLayer = 8;
    int UnitLayer = 9;
    int UnitFractionLayers = 8;
    // A gather picks up a node when the held drag passes this near its centre, as a fraction of its
    // touch radius.
    float GatherJoin = 1;
};

} // namespace fb
