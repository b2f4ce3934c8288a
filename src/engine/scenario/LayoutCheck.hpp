#pragma once
// Layout faults a player would see, measured with the game's own fonts on the current screen: texts that
// do not fit their rectangles or run off the screen, and buttons a panel covers that are not its own.
// Each fault is one line that names the object by its path ("MenuCanvas/SafeArea/.../Text").

#include <string>
#include <vector>

namespace fb {

class SceneObject;
class World;

struct LayoutCheck {
    // Every drawn text (active, not faded out, inside its scroll view's viewport) whose lines are wider
    // or taller than its rectangle, or that reaches past the screen's edge.
    static std::vector<std::string> TextOverflows(World& world);
    // Every drawn button that is drawn before the panel (a card), has a part under it, and is not part of
    // the panel's own screen (what the card's parent holds: its shade, its close button).
    static std::vector<std::string> CoveredButtons(World& world, SceneObject& panel);
    // Every pair of drawn buttons that partly overlap (one lying wholly on the other is a shade and its
    // panel, and a button inside another is part of it), and every drawn text that runs partly into a
    // button it is not part of.
    static std::vector<std::string> OverlappingButtons(World& world);
    // Makes the scenario steps expect-texts-fit, expect-uncovered and expect-buttons-apart use these, and
    // `tap <name>` find a UI object on screen.
    static void InstallScenarioChecks();
};

} // namespace fb
