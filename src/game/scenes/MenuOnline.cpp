/*
 * Builds the menu button that opens the online panel, and the panel itself with its name field and
 * offline notice. Each edit of the field is saved at once, and the stored form is written back
 * over what was typed, so the player sees the name as it is kept. The buttons and the field reach
 * their targets through handles that are checked at every call. Opening and closing only switch
 * the panel's root on and off, so it is built once per scene.
 */
#include "game/scenes/MenuOnline.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/PlayerName.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
// What the field shows for what was typed: the name as stored, but with the space just typed after it
// kept, so a name of two words can be typed.
std::string Shown(const std::string& typed, const std::string& name) {
    // A letter is added as a probe to see whether the space could stand inside a name. With "Ann "
    // typed and "Ann" stored, cleaning "Ann a" must give "Ann a" for the space to stay. If
    // cleaning alters the probe, the stored name is shown without the space.
    if (!name.empty() && !typed.empty() && typed.back() == ' ' &&
        PlayerName::Clean(typed + "a") == name + " a") {
        return name + " ";
    }
    return name;
}

InputField* AddNameField(World& world, SceneObject* content, const SceneLook& look) {
    return ui::TextField(world, "PlayerNameField", content, {0, -150}, {640, 96}, 52,
                         TrNoop("Type your name"), look);
}

Text* AddLine(World& world, SceneObject* content, const std::string& name, float y, float height,
              const std::string& text, float fontSize, Color color, bool bold) {
    // The anchor is the top middle of the content, so a more negative y puts the line lower.
    SceneObject* o = ui::Anchored(world, name, content, {0.5f, 1}, {0, y}, {780, height});
    Text* label = ui::Label(world, "Text", o, text, fontSize, color, bold);
    // Translations can be longer than the box, so the text shrinks instead of spilling over.
    label->SetShrinkToFit(true);
    return label;
}
} // namespace

SceneObject* AddOnline(World& world, SceneObject* layout, SceneObject* popUps, const SceneLook& look) {
    Button* open = ui::MakeButton(world, "OnlineButton", layout, "PLAY ONLINE", look.ButtonBlue, {0.5f, 1},
                                  {-70, -100}, {380, 130}, 50);
    if (SceneObject* caption = open->Object().FindChild("Caption")) {
        caption->GetComponent<Text>()->SetShrinkToFit(true);
        RectTransform* r = ui::Rect(caption);
        r->SetOffsetMin({16, 0});
        r->SetOffsetMax({-16, 0});
    }
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "OnlinePanel", "PLAY ONLINE", look, 780);
    AddLine(world, frame.Content, "PlayerNameCaption", -45, 70, TrNoop("YOUR NAME"), 46, look.TextColor,
            true);
    InputField* name = AddNameField(world, frame.Content, look);
    // The saved name goes in before the handler is subscribed, so this first fill does not save it
    // again.
    name->SetText(PlayerName::Load());
    Handle<InputField> nameHandle = name->GetHandle<InputField>();
    name->OnValueChanged.Subscribe(
        [nameHandle](const std::string& typed) {
            const std::string stored = PlayerName::Save(typed);
            if (InputField* field = nameHandle.Get()) {
                field->SetText(Shown(typed, stored));
            }
        },
        name);
    AddLine(world, frame.Content, "PlayerNameNote", -250, 60, TrNoop("Only the players of your match see it"),
            36, look.TextColor, false);
    // No server for online matches is set up on this device: the panel says so where the ways into a
    // match would be.
    AddLine(world, frame.Content, "OfflineTitle", -360, 80, TrNoop("OFFLINE"), 60, look.LoseColor, true);
    AddLine(world, frame.Content, "OfflineNote", -450, 60, TrNoop("No server for online matches is set up"),
            38, look.TextColor, false);
    Handle<SceneObject> panel = frame.Root->GetHandle();
    // The listener holds a handle, not the pointer: if the panel is gone, a press does nothing.
    open->AddSceneListener(
        [panel] {
            if (SceneObject* p = panel.Get()) {
                p->SetActive(true);
            }
        },
        open);
    Handle<SceneObject> closing = frame.Root->GetHandle();
    frame.Close->AddSceneListener(
        [closing] {
            if (SceneObject* p = closing.Get()) {
                p->SetActive(false);
            }
        },
        frame.Close);
    return frame.Root;
}

} // namespace fb
