#include "game/scenes/PopUpFrame.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/FitInGap.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

PopUpFrame BuildPopUpFrame(World& world, SceneObject* parent, const std::string& name,
                           const std::string& title, const SceneLook& look, float height) {
    PopUpFrame frame;
    frame.Root = ui::Object(world, name, parent);
    ui::Rect(frame.Root)->Stretch();
    // The shade takes every tap around the card, so nothing behind the pop-up reacts.
    SceneObject* shade = ui::Object(world, "Shade", frame.Root);
    ui::Rect(shade)->Stretch();
    ui::AddImage(shade, look.ShadeColor);
    SceneObject* card = ui::Anchored(world, name + "Card", frame.Root, {0.5f, 0.5f}, {0, 0}, {900, height});
    ui::AddImage(card, look.PanelColor);
    // A tall card (the shop) on a short screen is squeezed to stay clear of the banner.
    auto* fit = card->AddComponent<FitInGap>();
    fit->SetGap(20, 20);
    fit->SetAboveBanner(true);
    SceneObject* caption = ui::Object(world, "Title", card);
    RectTransform* captionRect = ui::Rect(caption);
    captionRect->SetAnchors({0, 1}, {1, 1});
    captionRect->SetOffsetMin({150, -160});
    captionRect->SetOffsetMax({-150, -40});
    // Clear of the close button (which reaches 140 in from the right) on both sides, so a long title
    // shrinks before it meets it.
    ui::Label(world, "Text", caption, title, 60, look.WinColor);
    frame.Close = ui::MakeButton(world, name + "CloseButton", card, "X", look.ButtonGrey, {1, 1}, {-85, -85},
                                 {110, 110}, 60);
    frame.Content = ui::Object(world, name + "Content", card);
    RectTransform* contentRect = ui::Rect(frame.Content);
    contentRect->SetAnchors({0, 0}, {1, 1});
    contentRect->SetOffsetMin({50, 50});
    contentRect->SetOffsetMax({-50, -180});
    frame.Root->SetActive(false);
    return frame;
}

} // namespace fb
