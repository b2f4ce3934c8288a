#include "game/scenes/OwnerLook.hpp"

#include <cstdio>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/INode.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/cosmetics/ClearColours.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/SkinSystem.hpp"
#include "game/scenes/RegionView.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

namespace {
std::string Rgb(Color c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(c.r), double(c.g), double(c.b));
    return text;
}
} // namespace

void ApplyClearColours(World& world, SkinSystem& skins, const SceneLook& look) {
    const auto& sets = skins.FractionsSkins();
    std::vector<Color> colours;
    for (const auto& set : sets) {
        colours.push_back(set ? set->ShownColor() : Color::White());
    }
    // With the switch on, every fraction is kept clear of every other; without it, of the player's colour
    // at least (the body draw already avoids it, but its hundred tries can run out).
    const std::vector<Color> avoid{look.Background, look.NeutralRegion};
    std::vector<Color> shown =
        ClearOfFirst(colours, look.Access.ClearPalette, avoid, double(look.Access.PlayerClashDistance));
    if (look.ClearColours) {
        shown = ClearColours(shown, look.Access.ClearPalette, avoid, double(look.Access.ClashDistance));
    }
    bool changed = false;
    for (std::size_t f = 0; f < sets.size(); ++f) {
        if (sets[f] && !(shown[f] == colours[f])) {
            sets[f]->SetClearColor(shown[f]);
            changed = true;
            Log::Info("Clear colours: fraction " + std::to_string(f) + " shows " + Rgb(shown[f]) +
                      " instead of " + Rgb(colours[f]));
        }
    }
    if (!changed) {
        return;
    }
    // A set repaints only the node it painted last: every node of a changed set is painted again.
    for (INode* node : world.FindObjectsOfType<INode>(true)) {
        if (IPainter* painter = node->Painter()) {
            painter->PaintNode(*node);
        }
    }
}

void AddOwnerPatterns(GameManager& manager, const SceneLook& look) {
    if (!look.OwnerPatterns) {
        return;
    }
    // Marks sized to the stage's camera, so a wide map shows as many across the screen as a small one.
    const float stageSize = manager.IntroZoomSize > 0 ? manager.IntroZoomSize : 5.0f;
    for (RegionShape* shape : manager.GetWorld().FindObjectsOfType<RegionShape>(true)) {
        auto* view = shape->Object().GetComponent<RegionView>();
        Node* owner = nullptr;
        for (Node* node : manager.Nodes()) {
            // Matched by address: a node owns the shape only if it points at this very layer.
            if (node->Region() == &shape->Layer) {
                owner = node;
            }
        }
        if (!view || !owner) {
            continue;
        }
        // The fraction is read at each call, so the marks follow a capture without a new source.
        // The accessibility data is a copy and stays as it was here. Once the node is gone, the
        // pattern is empty.
        view->SetPatternSource(
            [node = owner->GetHandle<Node>(), access = look.Access, stageSize](Color fill) {
                const Node* n = node.Get();
                return n ? access.MapPattern(n->Fraction(), fill, stageSize) : FillPattern{};
            });
    }
}

} // namespace fb
