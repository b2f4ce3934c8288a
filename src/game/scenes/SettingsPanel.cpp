#include "game/scenes/SettingsPanel.hpp"
#include "game/frontend/LanguagePicker.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/FitInGap.hpp"
#include "game/frontend/HideUnderPanels.hpp"
#include "game/frontend/LandscapeCard.hpp"
#include "game/frontend/MenuUI.hpp"
#include "game/frontend/SwitchKnob.hpp"
#include "game/frontend/VersionDisplayer.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr float CardWidth = 920;
constexpr float RowHeight = 130;
constexpr float RowSpacing = 18;
// The card never grows past the shortest canvas (1920 units) less a margin: past that many rows they
// close up and shrink, down to rows that still hold their switch.
constexpr float MostCardHeight = 1800;
// A row of 104 still clears the 90-unit pill by 7 units above and below.
constexpr float LeastRowHeight = 104;
constexpr float LeastRowSpacing = 8;
constexpr float HeaderHeight = 200;
// The reset button's top edge is 340 + 130 / 2 = 405 units above the card's bottom, so 470 leaves
// 65 between it and the last row. Moving the footer buttons up means raising this too.
constexpr float FooterHeight = 470;
constexpr float PillWidth = 190;
constexpr float PillHeight = 90;
constexpr float KnobSize = 74;
const Color DangerRed{0.86f, 0.3f, 0.28f, 1};

// "Reset all progress?" with a confirm and a cancel button, over the card.
void AddResetConfirmation(World& world, SettingsPanel& panel, MenuUI& menu, const SceneLook& look) {
    SceneObject* confirm = ui::Object(world, "ResetConfirmPanel", panel.Root);
    ui::Rect(confirm)->Stretch();
    ui::AddImage(confirm, look.ShadeColor);
    SceneObject* box = ui::Anchored(world, "ResetConfirmCard", confirm, {0.5f, 0.5f}, {0, 0}, {860, 620});
    ui::AddImage(box, look.PanelColor);
    auto* fit = box->AddComponent<FitInGap>();
    fit->SetGap(20, 20);
    fit->SetAboveBanner(true);
    SceneObject* question = ui::Anchored(world, "Question", box, {0.5f, 1}, {0, -130}, {780, 110});
    ui::Label(world, "Text", question, "RESET PROGRESS?", 70, look.TextColor);
    SceneObject* note = ui::Anchored(world, "Note", box, {0.5f, 1}, {0, -250}, {780, 120});
    ui::Label(world, "Text", note, "Levels, coins and upgrades reset.\nYour skins stay yours.", 44,
              look.TextColor, false)
        ->SetShrinkToFit(true);
    Button* yes = ui::MakeButton(world, "ResetConfirmButton", box, "RESET", DangerRed, {0.5f, 0}, {-200, 120},
                                 {340, 150}, 64);
    Button* no = ui::MakeButton(world, "ResetCancelButton", box, "KEEP", look.ButtonGrey, {0.5f, 0},
                                {200, 120}, {340, 150}, 64);
    Handle<MenuUI> menuHandle = menu.GetHandle<MenuUI>();
    Handle<SceneObject> confirmHandle = confirm->GetHandle();
    ui::OnClick(yes, &menu, [menuHandle] {
        if (MenuUI* m = menuHandle.Get()) {
            m->ResetProgress();
        }
    });
    ui::OnClick(no, &menu, [confirmHandle] {
        if (SceneObject* c = confirmHandle.Get()) {
            c->SetActive(false);
        }
    });
    confirm->SetActive(false);
    // The question stands in for the settings while it is asked: no switch shows half under it.
    panel.Card->AddComponent<HideUnderPanels>()->SetPanelLayer(confirm->GetHandle());
}
} // namespace

namespace {
// On a landscape screen the rows stand in two columns, the first half on the leading side, and the reset
// and privacy buttons side by side over the version: a card about as wide as two portrait ones and half as
// tall, drawn as large as on a portrait phone where the gap above the banner allows.
constexpr float LandscapeCardWidth = 1800;
constexpr float LandscapeFooterHeight = 250;
constexpr float ColumnGap = 30;

void ArrangeForLandscape(SettingsPanel& panel) {
    auto* arrangement = panel.Card->AddComponent<LandscapeCard>();
    using P = LandscapeCard;
    auto add = [arrangement](SceneObject* part, LandscapeCard::Place place) {
        if (part) {
            arrangement->AddPart(ui::Rect(part)->GetHandle<RectTransform>(), place);
        }
    };
    const int perColumn = (panel.Rows + 1) / 2;
    const float rows = float(perColumn) * RowHeight + float(std::max(perColumn - 1, 0)) * RowSpacing;
    const Vec2 size{LandscapeCardWidth, HeaderHeight + rows + LandscapeFooterHeight};
    arrangement->SetLandscapeSize(size, size);
    add(panel.List, P::Spanning({0, 0}, {1, 1}, {50, LandscapeFooterHeight}, {-50, -HeaderHeight}));
    int index = 0;
    for (SceneObject* row : panel.List->Children()) {
        const int column = index / perColumn, place = index % perColumn;
        const float left = 0.5f * float(column);
        const float y = -(RowHeight / 2) - float(place) * (RowHeight + RowSpacing);
        const float inset = ColumnGap / 2;
        add(row, P::Spanning({left, 1}, {left + 0.5f, 1}, {column == 0 ? 0 : inset, y - RowHeight / 2},
                             {column == 0 ? -inset : 0, y + RowHeight / 2}));
        // A row's note has the full row height's share here (the portrait rows close up).
        SceneObject* note = row->FindChild("Note");
        if (Text* text = note ? note->GetComponentInChildren<Text>() : nullptr) {
            arrangement->AddText(text->GetHandle<Text>(), 38);
        }
        ++index;
    }
    add(panel.Card->FindChild("ResetProgressButton"), P::At({0.5f, 0}, {-340, 160}, {640, 130}));
    add(panel.Card->FindChild("PrivacyButton"), P::At({0.5f, 0}, {340, 160}, {640, 130}));
    add(panel.Card->FindChild("VersionText"), P::At({0.5f, 0}, {0, 55}, {600, 60}));
}
} // namespace

SettingsPanel BuildSettingsPanel(World& world, SceneObject* parent, MenuUI& menu, const SceneLook& look) {
    SettingsPanel panel;
    panel.Root = ui::Object(world, "SettingsPanel", parent);
    ui::Rect(panel.Root)->Stretch();
    Handle<SceneObject> rootHandle = panel.Root->GetHandle();
    // Tapping the shade around the card closes the panel, as the close button does.
    SceneObject* shade = ui::Object(world, "SettingsShade", panel.Root);
    ui::Rect(shade)->Stretch();
    ui::AddImage(shade, look.ShadeColor);
    auto close = [rootHandle] {
        if (SceneObject* root = rootHandle.Get()) {
            root->SetActive(false);
        }
    };
    ui::OnClick(shade->AddComponent<Button>(), &menu, close);

    panel.Card = ui::Anchored(world, "SettingsCard", panel.Root, {0.5f, 0.5f}, {0, 0}, {CardWidth, 1000});
    ui::AddImage(panel.Card, look.PanelColor);
    // The card is taller than a landscape screen's room above the banner: it is squeezed to stay clear of
    // it, as every pop-up card is.
    auto* fit = panel.Card->AddComponent<FitInGap>();
    fit->SetGap(20, 20);
    fit->SetAboveBanner(true);
    SceneObject* title = ui::Object(world, "Title", panel.Card);
    RectTransform* titleRect = ui::Rect(title);
    titleRect->SetAnchors({0, 1}, {1, 1});
    // Clear of the close button on both sides, so a long title shrinks before it meets it.
    titleRect->SetOffsetMin({150, -150});
    titleRect->SetOffsetMax({-150, -40});
    ui::Label(world, "Text", title, "SETTINGS", 80, look.TextColor);
    Button* closeButton = ui::MakeButton(world, "SettingsCloseButton", panel.Card, "X", look.ButtonGrey,
                                         {1, 1}, {-85, -85}, {110, 110}, 60);
    ui::OnClick(closeButton, &menu, close);

    panel.List = ui::Object(world, "SettingsList", panel.Card);
    RectTransform* listRect = ui::Rect(panel.List);
    listRect->SetAnchors({0, 0}, {1, 1});
    listRect->SetOffsetMin({70, FooterHeight});
    listRect->SetOffsetMax({-70, -HeaderHeight});

    Handle<MenuUI> menuHandle = menu.GetHandle<MenuUI>();
    Button* reset = ui::MakeButton(world, "ResetProgressButton", panel.Card, "RESET PROGRESS", DangerRed,
                                   {0.5f, 0}, {0, 340}, {640, 130}, 56);
    Button* privacy = ui::MakeButton(world, "PrivacyButton", panel.Card, "PRIVACY POLICY", look.ButtonBlue,
                                     {0.5f, 0}, {0, 190}, {640, 120}, 50);
    ui::OnClick(privacy, &menu, [menuHandle] {
        if (MenuUI* m = menuHandle.Get()) {
            m->Privacy();
        }
    });
    SceneObject* version = ui::Anchored(world, "VersionText", panel.Card, {0.5f, 0}, {0, 70}, {600, 70});
    Text* versionText = ui::Label(world, "Text", version, "", 40, {1, 1, 1, 0.7f}, false);
    version->AddComponent<VersionDisplayer>()->SetVersionText(versionText->GetHandle<Text>());

    AddResetConfirmation(world, panel, menu, look);
    Handle<SceneObject> confirmHandle = panel.Root->FindChild("ResetConfirmPanel")->GetHandle();
    ui::OnClick(reset, &menu, [confirmHandle] {
        if (SceneObject* c = confirmHandle.Get()) {
            c->SetActive(true);
        }
    });
    panel.Root->SetActive(false);
    return panel;
}

SettingsSwitch AddSettingsSwitch(World& world, SettingsPanel& panel, const std::string& objectName,
                                 const std::string& caption, const std::string& settingsKey,
                                 const SceneLook& look) {
    SettingsSwitch s;
    // Rows stack down from the top of the list in the order they are added (placed by the layout).
    s.Row = ui::Object(world, objectName, panel.List);
    RectTransform* rowRect = ui::Rect(s.Row);
    rowRect->SetAnchors({0, 1}, {1, 1});
    rowRect->SetPivot({0.5f, 0.5f});
    ui::AddImage(s.Row, {1, 1, 1, 0.06f});
    s.Toggle = s.Row->AddComponent<Button>();
    SceneObject* label = ui::Object(world, "Caption", s.Row);
    RectTransform* labelRect = ui::Rect(label);
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetOffsetMin({30, 0});
    labelRect->SetOffsetMax({-PillWidth - 45, 0});
    Text* text = ui::Label(world, "Text", label, caption, 52, look.TextColor);
    text->SetAlign(TextAlign::Left);

    SceneObject* pill =
        ui::Anchored(world, "Switch", s.Row, {1, 0.5f}, {-PillWidth / 2 - 25, 0}, {PillWidth, PillHeight});
    s.Pill = ui::AddImage(pill, look.ButtonGrey);
    s.Pill->SetIgnoreTaps(true);
    s.Toggle->SetTargetGraphic(s.Pill);
    SceneObject* knob = ui::Anchored(world, "Knob", pill, {0.5f, 0.5f}, {0, 0}, {KnobSize, KnobSize});
    ui::AddImage(knob, Color::White())->SetIgnoreTaps(true);
    // The ON/OFF caption sits in the half of the track that the knob leaves free.
    SceneObject* state =
        ui::Anchored(world, "State", pill, {0.5f, 0.5f}, {0, 0}, {PillWidth - KnobSize - 20, 70});
    Text* stateText = ui::Label(world, "Text", state, "", 36, Color::White());
    auto* follower = s.Row->AddComponent<SwitchKnob>();
    follower->SetKey(settingsKey);
    follower->SetKnob(knob->GetComponent<RectTransform>()->GetHandle<RectTransform>(),
                      (PillWidth - KnobSize) / 2 - 8);
    follower->SetCaption(ui::Rect(state)->GetHandle<RectTransform>(), stateText->GetHandle<Text>());
    ++panel.Rows;
    return s;
}

void AddLanguageRow(World& world, SettingsPanel& panel, MenuUI& menu, const SceneLook& look) {
    SceneObject* row = ui::Object(world, "LanguageRow", panel.List);
    RectTransform* rowRect = ui::Rect(row);
    rowRect->SetAnchors({0, 1}, {1, 1});
    rowRect->SetPivot({0.5f, 0.5f});
    ui::AddImage(row, {1, 1, 1, 0.06f});
    SceneObject* label = ui::Object(world, "Caption", row);
    RectTransform* labelRect = ui::Rect(label);
    labelRect->SetAnchors({0, 0}, {0.46f, 1});
    labelRect->SetOffsetMin({30, 0});
    labelRect->SetOffsetMax({0, 0});
    Text* caption = ui::Label(world, "Text", label, "LANGUAGE", 52, look.TextColor);
    caption->SetAlign(TextAlign::Left);
    caption->SetShrinkToFit(true);
    // [<]  Deutsch  [>] in the row's right part; the arrows are big enough for a thumb.
    SceneObject* picker = ui::Object(world, "Picker", row);
    RectTransform* pickerRect = ui::Rect(picker);
    pickerRect->SetAnchors({0.46f, 0}, {1, 1});
    pickerRect->SetOffsetMin({0, 8});
    pickerRect->SetOffsetMax({-20, -8});
    auto* chooser = row->AddComponent<LanguagePicker>();
    Button* previous = ui::MakeButton(world, "PreviousLanguage", picker, "<", look.ButtonBlue, {0, 0.5f},
                                      {55, 0}, {100, 100}, 60);
    Button* following = ui::MakeButton(world, "NextLanguage", picker, ">", look.ButtonBlue, {1, 0.5f},
                                       {-55, 0}, {100, 100}, 60);
    SceneObject* name = ui::Object(world, "LanguageName", picker);
    RectTransform* nameRect = ui::Rect(name);
    nameRect->SetAnchors({0, 0}, {1, 1});
    nameRect->SetOffsetMin({115, 0});
    nameRect->SetOffsetMax({-115, 0});
    Text* nameText = ui::Label(world, "Text", name, "", 46, look.TextColor);
    nameText->SetShrinkToFit(true);
    chooser->SetName(nameText->GetHandle<Text>());
    ui::CallOnClick(previous, *chooser, &LanguagePicker::Previous);
    ui::CallOnClick(following, *chooser, &LanguagePicker::Following);
    (void)menu;
    ++panel.Rows;
}

void AddSettingsNote(World& world, const SettingsSwitch& row, const std::string& message,
                     const SceneLook& look) {
    // The caption moves up to make room; the note takes the lower part of the row, as wide.
    SceneObject* caption = row.Row->FindChild("Caption");
    if (!caption) {
        return;
    }
    RectTransform* captionRect = ui::Rect(caption);
    captionRect->SetAnchors({0, 0.4f}, {1, 1});
    SceneObject* note = ui::Object(world, "Note", row.Row);
    RectTransform* noteRect = ui::Rect(note);
    noteRect->SetAnchors({0, 0.06f}, {1, 0.46f});
    noteRect->SetOffsetMin(captionRect->OffsetMin());
    noteRect->SetOffsetMax(captionRect->OffsetMax());
    Text* text = ui::Label(world, "Text", note, message, 30,
                           {look.TextColor.r, look.TextColor.g, look.TextColor.b, 0.7f}, false);
    text->SetAlign(TextAlign::Left);
}

void LayoutSettingsPanel(SettingsPanel& panel) {
    const int n = panel.Rows;
    const float gaps = float(n > 0 ? n - 1 : 0);
    float height = RowHeight, spacing = RowSpacing;
    const float room = MostCardHeight - HeaderHeight - FooterHeight;
    if (n > 0 && float(n) * height + gaps * spacing > room) {
        // The gaps close first, then the rows shrink.
        spacing = std::max(LeastRowSpacing, gaps > 0 ? (room - float(n) * height) / gaps : 0.0f);
        height = std::max(LeastRowHeight, (room - gaps * spacing) / float(n));
    }
    int index = 0;
    for (SceneObject* row : panel.List->Children()) {
        RectTransform* rect = ui::Rect(row);
        rect->SetAnchoredPosition({0, -(height / 2) - float(index) * (height + spacing)});
        rect->SetSizeDelta({0, height});
        ++index;
    }
    const float rows = float(n) * height + gaps * spacing;
    ui::Rect(panel.Card)->SetSizeDelta({CardWidth, HeaderHeight + rows + FooterHeight});
    ArrangeForLandscape(panel);
}

} // namespace fb
