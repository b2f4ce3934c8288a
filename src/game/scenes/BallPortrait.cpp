/*
 * Stacks four UI images into a ball portrait and hands them to a SkinPackDisplay, which is
 * returned to the caller; taps are ignored by all four images.
 */
#include "game/scenes/BallPortrait.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cosmetics/SkinPackDisplay.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

SkinPackDisplay* AddBallPortrait(World& world, SceneObject* parent, Vec2 offset, float size) {
    SceneObject* portrait = ui::Anchored(world, "Portrait", parent, {0.5f, 0.5f}, offset, {size, size});
    Image* layers[3];
    const char* names[] = {"Flag", "Eyes", "Mouth"};
    // Nothing here sets a drawing order, so the stacking rests on the order of creation: flag,
    // eyes, mouth, then hat.
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = ui::Object(world, names[i], portrait);
        ui::Rect(o)->Stretch();
        layers[i] = ui::AddImage(o, Color::White());
        layers[i]->SetIgnoreTaps(true);
    }
    // The hat sprites are half as tall again as the ball and sit a quarter up.
    SceneObject* hatObject =
        ui::Anchored(world, "Hat", portrait, {0.5f, 0.5f}, {0, size * 0.25f}, {size, size * 1.5f});
    // At size 200 the hat is 200 by 300 and centred 50 up, so its lower edge meets the ball's at
    // -100.
    Image* hat = ui::AddImage(hatObject, Color::White());
    hat->SetIgnoreTaps(true);
    auto* display = portrait->AddComponent<SkinPackDisplay>();
    // The hat comes first although it was made last; the four handles share a type, so a swap
    // would still compile.
    display->SetImages(hat->GetHandle<Image>(), layers[0]->GetHandle<Image>(), layers[1]->GetHandle<Image>(),
                       layers[2]->GetHandle<Image>());
    return display;
}

} // namespace fb
