/*
 * Builds one settings row per entry of a small table and ties its pill, animation and stored key
 * together through a SettingToggle. The row's button then calls that toggle on each click.
 */
#include "game/scenes/AccessibilitySettings.hpp"

#include <string_view>

#include "engine/animation/Animation.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/Accessibility.hpp"
#include "game/frontend/MenuUI.hpp"
#include "game/frontend/SettingToggle.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/SettingsPanel.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

void AddAccessibilitySwitches(World& world, SettingsPanel& panel, MenuUI& menu, const SceneLook& look,
                              Animation* (*squash)(SceneObject*)) {
    struct Row {
        const char* Name;
        const char* Caption;
        const char* Key;
    };
    const Row rows[] = {
        {"PatternsSwitch", TrNoop("PATTERNS"), Accessibility::PatternsKey},
        {"ClearColoursSwitch", TrNoop("CLEAR COLOURS"), Accessibility::ClearColoursKey},
        {"LargeTextSwitch", TrNoop("LARGE TEXT"), Accessibility::LargeTextKey},
        {"ReducedMotionSwitch", TrNoop("REDUCE MOTION"), Accessibility::ReducedMotionKey},
    };
    for (const Row& row : rows) {
        SettingsSwitch s = AddSettingsSwitch(world, panel, row.Name, row.Caption, row.Key, look);
        // Stays empty for the rows other than large text, so their toggles get no callback to run.
        std::function<void(bool)> changed;
        // Compares the characters; comparing the two pointers would test addresses instead.
        if (std::string_view(row.Key) == Accessibility::LargeTextKey) {
            // Copied out so that the callback holds a plain number and no reference to the look,
            // which it may outlive.
            const float large = look.Access.LargeTextScale;
            changed = [large](bool on) { Text::SetSizeScale(on ? large : 1.0f); };
        }
        auto* toggle = s.Row->AddComponent<SettingToggle>(row.Key, s.Pill->GetHandle<Image>(),
                                                          squash(&s.Pill->Object())->GetHandle<Animation>(),
                                                          menu.ActiveColor, std::move(changed));
        // Wired last because the listener needs the toggle that was just added to the row.
        ui::CallOnClick(s.Toggle, *toggle, &SettingToggle::Toggle);
    }
}

} // namespace fb
