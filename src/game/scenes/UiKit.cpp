/*
 * Makes the interface pieces that scenes are assembled from: plain rectangles, images, labels,
 * buttons, text fields and a screen fader. Everything rests on Object, which gives each new scene
 * object a rectangle, and Anchored, which also places and sizes it; the larger pieces combine
 * these with AddImage and Label. Callers get back the component they are likely to keep working
 * with. Some pieces are found again by child name, so the names given here matter.
 */
#include "game/scenes/UiKit.hpp"

#include <cmath>

#include <memory>

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb::ui {

SceneObject* Object(World& world, const std::string& name, SceneObject* parent) {
    SceneObject* o = world.CreateObject(name, parent);
    RectTransform::Ensure(*o);
    return o;
}

// Gives null for an object without a rectangle; those made by Object have one.
RectTransform* Rect(SceneObject* object) {
    return object->GetComponent<RectTransform>();
}

SceneObject* Canvas(World& world, const std::string& name, int sortingOrder) {
    SceneObject* o = Object(world, name, nullptr);
    o->AddComponent<fb::Canvas>()->SetSortingOrder(sortingOrder);
    return o;
}

SceneObject* Anchored(World& world, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                      Vec2 size) {
    SceneObject* o = Object(world, name, parent);
    RectTransform* r = Rect(o);
    // Both anchors are one point, so the size delta is the real size and the offset runs from that
    // point to the object's centre. Anchor {0.5, 0}, offset {0, 300} and height 120 span 240 to
    // 360 above the parent's lower edge.
    r->SetAnchors(anchor, anchor);
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(offset);
    r->SetSizeDelta(size);
    return o;
}

Image* AddImage(SceneObject* object, Color color, SpritePtr sprite) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

Text* Label(World& world, const std::string& name, SceneObject* parent, const std::string& text,
            float fontSize, Color color, bool bold) {
    SceneObject* o = Object(world, name, parent);
    Rect(o)->Stretch();
    auto* t = o->AddComponent<Text>();
    t->SetMessage(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    // Labels lie over the things they name, so they let taps through to them.
    t->SetIgnoreTaps(true);
    return t;
}

// Builds the shape from two crossing rectangles and four discs. The radius must not exceed half
// the shorter side, or the rectangles' insets cross.
void RoundedFill(World& world, SceneObject* object, Color color, float radius) {
    SpritePtr disc = Sprite::Load("UI/disc.png");
    auto rect = [&](const char* name, Vec2 min, Vec2 max) {
        SceneObject* o = Object(world, name, object);
        RectTransform* r = Rect(o);
        r->SetAnchors({0, 0}, {1, 1});
        r->SetOffsetMin(min);
        r->SetOffsetMax(max);
        AddImage(o, color)->SetIgnoreTaps(true);
    };
    // Without the disc picture the shape falls back to one rectangle with square corners.
    if (!disc) {
        rect("Fill", {0, 0}, {0, 0});
        return;
    }
    // One strip keeps the full width and the other the full height, which leaves only the four
    // corner squares open.
    rect("FillWide", {0, radius}, {0, -radius});
    rect("FillTall", {radius, 0}, {-radius, 0});
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        // Moves each disc inwards from its corner: with radius 20 a disc 40 wide is centred 20 in
        // from both edges, so it just touches them.
        Vec2 towards{c.x < 0.5f ? radius : -radius, c.y < 0.5f ? radius : -radius};
        SceneObject* o = Anchored(world, "Corner", object, c, towards, {2 * radius, 2 * radius});
        AddImage(o, color, disc)->SetIgnoreTaps(true);
    }
}

Text* OutlinedLabel(World& world, const std::string& name, SceneObject* parent, const std::string& text,
                    float fontSize, Color color, Color outline, float width) {
    // Eight dark copies around the text make its outline.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * Pi / 4;
        // Label stretches its own rectangle over its parent, so the shift goes on a wrapper around
        // each copy.
        SceneObject* o = Object(world, name + "Outline", parent);
        RectTransform* r = Rect(o);
        r->Stretch();
        // The copies stand 45 degrees apart on a circle; i = 2 is straight up by width.
        r->SetAnchoredPosition({std::cos(a) * width, std::sin(a) * width});
        Label(world, "Text", o, text, fontSize, outline);
    }
    // Only the coloured text is returned. Changing its message later leaves the eight copies with
    // the words they were built with.
    return Label(world, name, parent, text, fontSize, color);
}

namespace {
// The button's own image is a darker lip under its face, so it reads as pressable.
Color LipColor(Color face) {
    // Alpha is kept, so a see-through face gets an equally see-through lip.
    return {face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a};
}
} // namespace

Button* MakeButton(World& world, const std::string& name, SceneObject* parent, const std::string& caption,
                   Color color, Vec2 anchor, Vec2 offset, Vec2 size, float fontSize) {
    SceneObject* o = Anchored(world, name, parent, anchor, offset, size);
    AddImage(o, LipColor(color));
    // PaintButton finds this child by its name, so the two must change together.
    SceneObject* face = Object(world, "Face", o);
    RectTransform* faceRect = Rect(face);
    faceRect->SetAnchors({0, 0}, {1, 1});
    // Lifts the face's lower edge by 14 units, which is the strip of lip left showing: a button
    // 170 high has a face of 156.
    faceRect->SetOffsetMin({0, 14});
    faceRect->SetOffsetMax({0, 0});
    Image* faceImage = AddImage(face, color);
    auto* button = o->AddComponent<Button>();
    button->SetTargetGraphic(faceImage);
    // A child of the face, so the caption is centred on the face and not on the whole button.
    Label(world, "Caption", face, caption, fontSize, Color::White());
    return button;
}

// Recolours both layers from the one face colour, keeping the lip's shade in step. A button
// lacking either layer has the other painted.
void PaintButton(Button* button, Color color) {
    if (Image* lip = button->Object().GetComponent<Image>()) {
        lip->SetColor(LipColor(color));
    }
    SceneObject* face = button->Object().FindChild("Face");
    if (Image* image = face ? face->GetComponent<Image>() : nullptr) {
        image->SetColor(color);
    }
}

void RegisterTextIcons() {
    // The two icons are registered together, so the coin's presence stands for both and repeated
    // calls do not load them again.
    if (!Text::InlineSprite("coin")) {
        Text::SetInlineSprite("coin", Sprite::Load("UI/coin.png"));
        Text::SetInlineSprite("ad", Sprite::Load("UI/ad.png"));
    }
}

void OnClick(Button* button, const Component* owner, std::function<void()> fn) {
    button->AddSceneListener(std::move(fn), owner);
}

InputField* TextField(World& world, const std::string& name, SceneObject* parent, Vec2 offset, Vec2 size,
                      float fontSize, const std::string& placeholder, const SceneLook& look) {
    // The offset runs from the middle of the parent's top edge to the field's centre, so a
    // negative y moves the field down into the parent.
    SceneObject* field = Anchored(world, name, parent, {0.5f, 1}, offset, size);
    AddImage(field, {1, 1, 1, 0.92f});
    auto* button = field->AddComponent<Button>();
    SceneObject* highlight = Object(world, "Selection", field);
    Rect(highlight)->Stretch();
    Image* selection = AddImage(highlight, {look.ButtonBlue.r, look.ButtonBlue.g, look.ButtonBlue.b, 0.3f});
    // The highlight covers the whole field and must not take the taps meant for the field's
    // button.
    selection->SetIgnoreTaps(true);
    SceneObject* textObject = Object(world, "Text", field);
    RectTransform* textRect = Rect(textObject);
    textRect->SetAnchors({0, 0}, {1, 1});
    // Keeps the text 24 units off both sides: a field 600 wide leaves 552 for it.
    textRect->SetOffsetMin({24, 0});
    textRect->SetOffsetMax({-24, 0});
    auto* text = textObject->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor({0.15f, 0.17f, 0.25f, 1});
    text->SetAlign(TextAlign::Left);
    text->SetIgnoreTaps(true);
    auto* input = field->AddComponent<InputField>();
    // The input works through these three parts, which is why they are all built before it is
    // added.
    input->SetTextComponent(text->GetHandle<Text>());
    input->SetButton(button->GetHandle<Button>());
    input->SetSelectionHighlight(selection->GetHandle<Image>());
    input->SetPlaceholder(placeholder);
    return input;
}

// Covers the canvas with black that starts fully transparent. The caller starts the fade by firing
// the "Fade" trigger on the returned animator; no transition leads back to "Clear".
Animator* Fader(World& world, SceneObject* canvas, const SceneLook& look) {
    SceneObject* o = Object(world, "Fader", canvas);
    Rect(o)->Stretch();
    Image* image = AddImage(o, {0, 0, 0, 0});
    image->SetIgnoreTaps(true);
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip clear;
    clear.Name = "Clear";
    clear.Duration = 0;
    // A single key holds alpha at 0 while the fader rests in its default state.
    clear.Tracks = {{"", AnimProperty::Alpha, {{0, 0}}}};
    AnimationClip fade;
    fade.Name = "Fade";
    fade.Duration = look.FadeSeconds;
    // Starts at the alpha "Clear" holds, so there is no jump, and reaches full black exactly when
    // the clip ends.
    fade.Tracks = {{"", AnimProperty::Alpha, {{0, 0}, {look.FadeSeconds, 1}}}};
    controller->States = {clear, fade};
    controller->DefaultState = "Clear";
    controller->Transitions = {{.To = "Fade", .Trigger = "Fade"}};
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    return animator;
}

} // namespace fb::ui
