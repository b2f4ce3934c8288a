#include "platform/ads/AdScreens.hpp"

#include <algorithm>
#include <array>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

namespace {
// Made-up advertisers; the impression number picks one, so screenshots of a seeded run repeat.
struct Creative {
    const char* Title;
    const char* Tagline;
    Color Colour;
};
constexpr std::array<Creative, 3> Creatives{{
    {TrNoop("GEM CASCADE"), TrNoop("Match three. Win big. Free to play!"), {0.56f, 0.18f, 0.72f, 1}},
    {TrNoop("TURBO KARTS"), TrNoop("Race your friends tonight!"), {0.9f, 0.42f, 0.1f, 1}},
    {TrNoop("COZY FARM"), TrNoop("Grow, harvest, relax."), {0.22f, 0.6f, 0.3f, 1}},
}};
const Creative& CreativeAt(int index) {
    // Negative numbers count as 0 and large ones wrap around: -2 gives GEM CASCADE, and 4 gives 4
    // % 3 = 1, TURBO KARTS.
    return Creatives[std::size_t(index < 0 ? 0 : index) % Creatives.size()];
}

// Ensures the RectTransform that Place and Caption then fetch without a null check, so objects for
// them should be made here.
SceneObject* Child(SceneObject* parent, const std::string& name) {
    SceneObject* o = parent->GetWorld().CreateObject(name, parent);
    RectTransform::Ensure(*o);
    return o;
}

// Anchors are fractions of the parent and offsets are canvas units from them. Equal anchors give a
// fixed size: {1, 1} twice with offsets -190 and -50 is a 140-unit square, 50 in from the
// top-right corner. Anchors set apart make the object grow with its parent, and the offsets become
// margins.
RectTransform* Place(SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    auto* r = o->GetComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetOffsetMin(offsetMin);
    r->SetOffsetMax(offsetMax);
    return r;
}

// Pass false for decoration lying on something tappable, such as the tag or the install badge, so
// that it does not take the tap from the panel.
Image* Fill(SceneObject* o, Color color, bool blocksTaps) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    image->SetIgnoreTaps(!blocksTaps);
    return image;
}

Text* Caption(SceneObject* parent, const std::string& name, const std::string& text, float size, Color color,
              bool bold) {
    SceneObject* o = Child(parent, name);
    o->GetComponent<RectTransform>()->Stretch();
    auto* t = o->AddComponent<Text>();
    t->SetMessage(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetIgnoreTaps(true);
    return t;
}

// The tag's square and its letters for a tag this tall.
void SizeTag(SceneObject& tag, float size) {
    // For size 64 the tag is 96 wide and 64 tall, 8 in from the left and top edges, with letters
    // of 44.8.
    Place(&tag, {0, 1}, {0, 1}, {8, -8 - size}, {8 + size * 1.5f, -8});
    // Found by the name AdTag gives its caption; the two must stay the same or the letters stop
    // following the tag.
    if (SceneObject* caption = tag.FindChild("Text")) {
        caption->GetComponent<Text>()->SetFontSize(size * 0.7f);
    }
}

// The small yellow tag every ad carries in its top-left corner.
void AdTag(SceneObject* parent, float size) {
    // SetBanner looks the tag up by this name to resize it.
    SceneObject* tag = Child(parent, "AdTag");
    Fill(tag, {1, 0.8f, 0.1f, 1}, false);
    Caption(tag, "Text", "Ad", size * 0.7f, {0.1f, 0.1f, 0.1f, 1}, true);
    SizeTag(*tag, size);
}

// The listener is registered with owner, and the face has to accept taps because it is the
// button's target graphic.
Button* RoundButton(SceneObject* parent, const std::string& name, const std::string& caption, Color color,
                    const Component& owner, std::function<void()> action) {
    SceneObject* o = Child(parent, name);
    Image* face = Fill(o, color, true);
    Caption(o, "Caption", caption, 56, Color::White(), true);
    auto* button = o->AddComponent<Button>();
    button->SetTargetGraphic(face);
    button->AddListener(std::move(action), &owner);
    return button;
}
} // namespace

AdScreens::AdScreens(SceneObject& root, const Component& owner, Actions actions) : _root(root.GetHandle()) {
    // Full-screen ads: a dark cover that takes every tap, the advertiser's panel, the countdown.
    SceneObject* full = Child(&root, "AdFullScreen");
    full->GetComponent<RectTransform>()->Stretch();
    Fill(full, {0.04f, 0.04f, 0.06f, 0.97f}, true);
    SceneObject* panel = Child(full, CreativeName);
    Place(panel, {0.08f, 0.28f}, {0.92f, 0.78f}, {0, 0}, {0, 0});
    Fill(panel, CreativeAt(0).Colour, true);
    auto* click = panel->AddComponent<Button>();
    click->AddListener(actions.Click, &owner);
    AdTag(panel, 64);
    SceneObject* titleBox = Child(panel, "Title");
    Place(titleBox, {0, 0.55f}, {1, 0.85f}, {0, 0}, {0, 0});
    _title = Caption(titleBox, "Text", "", 100, Color::White(), true)->GetHandle<Text>();
    SceneObject* taglineBox = Child(panel, "Tagline");
    Place(taglineBox, {0, 0.3f}, {1, 0.5f}, {30, 0}, {-30, 0});
    _tagline = Caption(taglineBox, "Text", "", 46, Color::White(), false)->GetHandle<Text>();
    SceneObject* install = Child(panel, "InstallBadge");
    Place(install, {0.25f, 0.06f}, {0.75f, 0.2f}, {0, 0}, {0, 0});
    Fill(install, {1, 1, 1, 0.92f}, false);
    Caption(install, "Text", "INSTALL", 64, {0.15f, 0.15f, 0.2f, 1}, true);
    SceneObject* countdownBox = Child(full, "AdCountdown");
    Place(countdownBox, {0.1f, 0.16f}, {0.9f, 0.24f}, {0, 0}, {0, 0});
    _countdown = Caption(countdownBox, "Text", "", 60, Color::White(), true)->GetHandle<Text>();
    Button* close = RoundButton(full, CloseButtonName, "X", {0.3f, 0.3f, 0.34f, 1}, owner, actions.Close);
    Place(&close->Object(), {1, 1}, {1, 1}, {-190, -190}, {-50, -50});
    Button* skip = RoundButton(full, SkipButtonName, "Skip", {0.3f, 0.3f, 0.34f, 1}, owner, actions.Skip);
    Place(&skip->Object(), {1, 1}, {1, 1}, {-330, -190}, {-50, -50});
    _fullScreen = full->GetHandle();
    _close = close->Object().GetHandle();
    _skip = skip->Object().GetHandle();
    _creativePanel = panel->GetHandle();
    full->SetActive(false);

    // The banner strip: the background colour the game asked for, the creative on top once loaded.
    // Until a creative fills it (or when none does) the strip is still the banner's reserved place, so
    // it says so: a thin edge on top and a quiet "ADVERTISEMENT", instead of a bare bar of colour.
    SceneObject* banner = Child(&root, BannerName);
    Fill(banner, {0, 0, 0, 1}, true);
    SceneObject* empty = Child(banner, BannerEmptyName);
    empty->GetComponent<RectTransform>()->Stretch();
    SceneObject* edge = Child(empty, "Edge");
    Place(edge, {0, 1}, {1, 1}, {0, -3}, {0, 0});
    Fill(edge, {0.3f, 0.32f, 0.36f, 1}, false);
    Text* emptyLabel = Caption(empty, "Text", "ADVERTISEMENT", 30, {0.42f, 0.44f, 0.5f, 1}, true);
    _bannerEmptyLabel = emptyLabel->GetHandle<Text>();
    _bannerEmpty = empty->GetHandle();
    SceneObject* bannerCreative = Child(banner, CreativeName);
    Place(bannerCreative, {0, 0}, {1, 1}, {6, 6}, {-6, -6});
    Fill(bannerCreative, CreativeAt(0).Colour, true);
    AdTag(bannerCreative, 40);
    Text* bannerTitle = Caption(bannerCreative, "Text", "", 40, Color::White(), true);
    // Clear of the tag on the left.
    Place(&bannerTitle->Object(), {0, 0}, {1, 1}, {70, 0}, {-10, 0});
    _bannerTitle = bannerTitle->GetHandle<Text>();
    _banner = banner->GetHandle();
    _bannerCreative = bannerCreative->GetHandle();
    banner->SetActive(false);

    SceneObject* debugger = Child(&root, DebuggerName);
    debugger->GetComponent<RectTransform>()->Stretch();
    Fill(debugger, {0.95f, 0.95f, 0.97f, 1}, true);
    // The lines stop above the close button; on a short or narrow screen they are drawn smaller rather
    // than under the button or past the edge (an ad unit's id is long).
    SceneObject* lines = Child(debugger, "Lines");
    Place(lines, {0.06f, 0.2f}, {0.94f, 0.94f}, {0, 0}, {0, 0});
    Text* text = Caption(lines, "Text", "", 48, {0.1f, 0.1f, 0.15f, 1}, false);
    text->SetAlign(TextAlign::Left);
    text->SetVAlign(TextVAlign::Top);
    text->SetShrinkToFit(true);
    _debuggerText = text->GetHandle<Text>();
    Handle<SceneObject> debuggerHandle = debugger->GetHandle();
    Button* done =
        RoundButton(debugger, DebuggerCloseName, "Close", {0.2f, 0.4f, 0.8f, 1}, owner, [debuggerHandle] {
            if (SceneObject* d = debuggerHandle.Get()) {
                d->SetActive(false);
            }
        });
    Place(&done->Object(), {0.5f, 0.04f}, {0.5f, 0.16f}, {-200, 0}, {200, 0});
    done->Object().FindChild("Caption")->GetComponent<Text>()->SetShrinkToFit(true);
    _debugger = debuggerHandle;
    debugger->SetActive(false);
}

void AdScreens::ShowFullScreen(bool rewarded, int creative) {
    const Creative& c = CreativeAt(creative);
    if (Text* t = _title.Get()) {
        t->SetMessage(c.Title);
    }
    if (Text* t = _tagline.Get()) {
        t->SetMessage(c.Tagline);
    }
    if (SceneObject* panel = _creativePanel.Get()) {
        panel->GetComponent<Image>()->SetColor(c.Colour);
    }
    SetCountdown("");
    if (SceneObject* o = _close.Get()) {
        o->SetActive(false);
    }
    if (SceneObject* o = _skip.Get()) {
        o->SetActive(rewarded);
    }
    if (SceneObject* o = _fullScreen.Get()) {
        o->SetActive(true);
        o->SetAsLastSibling();
    }
}

void AdScreens::SetCountdown(const std::string& text) {
    if (Text* t = _countdown.Get()) {
        t->SetText(text);
    }
}

// Swaps Skip for Close, as both occupy the same corner. For an ad that is not rewarded, Skip is
// already off.
void AdScreens::ShowCloseButton() {
    if (SceneObject* o = _skip.Get()) {
        o->SetActive(false);
    }
    if (SceneObject* o = _close.Get()) {
        o->SetActive(true);
    }
}

void AdScreens::HideFullScreen() {
    if (SceneObject* o = _fullScreen.Get()) {
        o->SetActive(false);
    }
}

void AdScreens::SetBanner(bool shown, bool loaded, Color background, int creative, Rect area) {
    SceneObject* banner = _banner.Get();
    if (!banner) {
        return;
    }
    banner->SetActive(shown);
    if (!shown) {
        return;
    }
    // Asked for every frame: lay the strip out only when what it shows, where, or the language changes.
    const Translations* language = Translations::Current();
    BannerLayout layout{loaded, background, creative, area, language ? language->Code() : std::string()};
    if (_bannerLayout == layout) {
        return;
    }
    _bannerLayout = std::move(layout);
    Place(banner, {0, 0}, {0, 0}, {area.x, area.y}, {area.x + area.width, area.y + area.height});
    banner->GetComponent<Image>()->SetColor(background);
    const Creative& c = CreativeAt(creative);
    // The strip's height is the device's, not the canvas's (a wide screen's canvas units are smaller):
    // the tag and the two lines of text follow it.
    const float inner = area.height - 12;
    if (SceneObject* o = _bannerEmpty.Get()) {
        o->SetActive(!loaded);
    }
    if (Text* t = _bannerEmptyLabel.Get()) {
        t->SetFontSize(std::clamp(inner * 0.3f, 1.0f, 30.0f));
    }
    if (SceneObject* o = _bannerCreative.Get()) {
        o->SetActive(loaded);
        o->GetComponent<Image>()->SetColor(c.Colour);
        if (SceneObject* tag = o->FindChild("AdTag")) {
            SizeTag(*tag, std::clamp(inner - 16, 1.0f, 40.0f));
        }
    }
    if (Text* t = _bannerTitle.Get()) {
        // The title over its tagline: on one line the longest creative is wider than a phone.
        t->SetMessage("{title}\n{tagline}", {{"title", Tr(c.Title)}, {"tagline", Tr(c.Tagline)}});
        t->SetFontSize(std::clamp(inner * 0.34f, 1.0f, 40.0f));
    }
}

void AdScreens::HideDebugger() {
    if (SceneObject* o = _debugger.Get()) {
        o->SetActive(false);
    }
}

// Replaces the whole text on each call, and an empty list gives a blank page. The page stays up
// until its own Close button hides it.
void AdScreens::ShowDebugger(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    if (Text* t = _debuggerText.Get()) {
        t->SetText(text);
    }
    if (SceneObject* o = _debugger.Get()) {
        o->SetActive(true);
        o->SetAsLastSibling();
    }
}

} // namespace fb
