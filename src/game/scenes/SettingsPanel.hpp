#pragma once
// The menu's settings panel: a modal card over a shade with a list of switch rows, the progress reset
// (behind a confirmation), the privacy link and the version. Other features add their own switches
// with AddSettingsSwitch before LayoutSettingsPanel sizes the card to its rows.

#include <string>

namespace fb {

class Button;
class Image;
class MenuUI;
class SceneObject;
class World;
struct SceneLook;

struct SettingsPanel {
    SceneObject* Root = nullptr; // "SettingsPanel": shade and card; hidden until the settings button
    SceneObject* Card = nullptr; // "SettingsCard"
    SceneObject* List = nullptr; // "SettingsList": the switch rows, top to bottom in the order added
    int Rows = 0;
};

struct SettingsSwitch {
    SceneObject* Row = nullptr;
    Button* Toggle = nullptr; // the whole row toggles
    Image* Pill = nullptr;    // the switch's track, for the caller to paint
};

// Builds the panel, hidden, under parent (a full-screen rectangle of the pop-up canvas).
SettingsPanel BuildSettingsPanel(World& world, SceneObject* parent, MenuUI& menu, const SceneLook& look);
// One switch row named objectName with a caption; its knob and ON/OFF text follow the stored
// settingsKey. Wire Toggle to what the switch does.
SettingsSwitch AddSettingsSwitch(World& world, SettingsPanel& panel, const std::string& objectName,
                                 const std::string& caption, const std::string& settingsKey,
                                 const SceneLook& look);
// A line under a row's caption that says what its switch changes.
void AddSettingsNote(World& world, const SettingsSwitch& row, const std::string& message,
                     const SceneLook& look);
// The language row: the current language's own name between arrows that step through the languages.
void AddLanguageRow(World& world, SettingsPanel& panel, MenuUI& menu, const SceneLook& look);
// Sizes the card to its rows; call once every row has been added.
void LayoutSettingsPanel(SettingsPanel& panel);

} // namespace fb
