#pragma once
// What the scenes look like: colours, sizes, sorting orders, sprites and animation timings that the
// designers tune in assets/scene_look.json. Scene code reads it once per scene build.

#include <string>

#include "engine/core/Math.hpp"
#include "game/scenes/AccessibilityLook.hpp"

namespace fb {

struct SceneLook {
    // The battle's water: Background at the top of the screen, deepening to BackgroundBottom.
    Color Background{0.55f, 0.78f, 0.93f, 1};
    Color BackgroundBottom{0.38f, 0.64f, 0.86f, 1};

    // Neutral nodes: a plain ball (face and hat by catalogue position) and a soft grey region.
    Color NeutralRegion{0.84f, 0.84f, 0.82f, 1};
    Color NeutralBall{0.9f, 0.9f, 0.88f, 1};
    Color NeutralBallOutline{0.45f, 0.45f, 0.45f, 1};
    int NeutralFace = 1;
    int NeutralHat = 0;

    // Map.
    float RegionBorderWidth = 0.035f;
    int RegionOrder = 0;

    // Node character: the rig's scale inside the node's main ball, and its layers.
    float CharacterScale = 7.8f;
    int HighlightOrder = 9;
    int BodyOrder = 10;
    int FaceOrder = 11;
    int HatOrder = 12;
    int MarkerOrder = 13;
    // Over the drag lines, so a drag's target still shows its count (its badge sorts one under).
    int LabelOrder = 23;
    // The count label, in the node's local units (the label object carries LabelScale).
    Vec2 LabelOffset{0, -0.36f};
    float LabelScale = 0.02f;
    float LabelFontSize = 11;
    Color LabelColor{1, 1, 1, 1};
    Color LabelBadge{0.1f, 0.12f, 0.18f, 0.72f};
    Vec2 LabelBadgeSize{0.3f, 0.2f};
    // Add and pause markers beside the ball, in the node's local units.
    Vec2 MarkerOffset{0.3f, 0.18f};
    float MarkerSize = 0.16f;
    float HighlightScale = 1.12f;
    std::string AddSprite = "UI/plus.png";
    std::string PauseSprite = "UI/pause.png";
    std::string HighlightSprite = "UI/ring.png";

    // Character animation (rig units: the ball is 2.56 across).
    float IdleSeconds = 1.6f;
    float IdleBounce = 0.14f;
    float IdleSquash = 0.05f;
    float IdleWobble = 6;
    float AttackSeconds = 0.35f;
    float HitSeconds = 0.3f;
    float WinSeconds = 0.8f;

    // Units.
    float UnitSize = 0.3f;
    int UnitOrder = 6;
    std::string UnitShadeSprite = "UI/unit_shade.png";
    float UnitPopSeconds = 0.12f;
    float UnitShrinkSeconds = 0.5f;
    // A dark ring around each unit (its size against the unit's), so streams read over any land.
    Color UnitOutline{0.08f, 0.1f, 0.15f, 0.9f};
    float UnitOutlineScale = 1.18f;
    std::string UnitOutlineSprite = "UI/disc.png";
    // Streams fly in lanes side by side (world units apart), opening after the source and closing
    // before the target; each unit trails a few soft dots in its owner's colour.
    int UnitLanes = 3;
    float UnitLaneSpacing = 0.25f;
    float UnitLaneOpen = 1.0f;
    float UnitLaneClose = 0.8f;
    float UnitTrailLength = 0.45f;
    float UnitTrailWidth = 0.18f;
    float UnitTrailAlpha = 0.6f;
    // A unit inside its target's ball shrinks away between these fractions of the ball's radius.
    float UnitAbsorbOuter = 0.95f;
    float UnitAbsorbInner = 0.45f;

    // Drag line.
    float LineWidth = 0.09f;
    Color LineColor{1, 1, 1, 0.9f};
    int LineOrder = 20;
    float LineHeadSize = 0.32f;
    std::string LineHeadSprite = "UI/arrow_head.png";
    Color LineOutlineColor{0.08f, 0.1f, 0.15f, 0.85f};
    float LineOutlineWidth = 0.035f;
    // The drag's count at the arrow's tip and the rings on the selected balls and the target.
    float DragCountFontSize = 0.3f;
    Vec2 DragCountOffset{0, 0.32f};
    float DragRingScale = 1.25f;
    Color DragTargetRing{1, 1, 1, 0.95f};

    // Opening zoom: seconds from the wide start to the stage's own size.
    float IntroZoomSeconds = 1.4f;

    // Tutorial hand: one stroke takes StrokeSeconds of its 2 s cycle.
    float HandStrokeSeconds = 1.3f;
    std::string HandSprite = "UI/hand.png";
    float HandSize = 0.9f;
    int HandOrder = 30;

    // Screens.
    Color PanelColor{0.13f, 0.16f, 0.25f, 0.94f};
    Color ShadeColor{0, 0, 0, 0.45f};
    Color WinColor{1, 0.84f, 0.25f, 1};
    Color LoseColor{0.95f, 0.4f, 0.35f, 1};
    Color ButtonGreen{0.22f, 0.74f, 0.34f, 1};
    Color ButtonBlue{0.26f, 0.52f, 0.92f, 1};
    Color ButtonGrey{0.42f, 0.46f, 0.55f, 1};
    Color TextColor{1, 1, 1, 1};
    float FadeSeconds = 0.5f;
    float ScreenPopSeconds = 0.3f;
    // Progress bar: height and margin from the top in canvas units.
    float ProgressHeight = 46;
    float ProgressTop = 40;
    float ProgressSide = 60;
    std::string ProgressBackSprite = "UI/progress_bg.png";
    std::string ProgressFillSprite = "UI/progress_fill.png";
    // Battle framing: the gap between the map and the HUD, the banner strip or the screen's sides
    // (canvas units); the band of the design screen's height (bottom, top shares) the stage files frame
    // their maps in, which that gap leaves; and what a node shows around its centre (side, below,
    // above; world units), which the framing keeps on screen with the outlines.
    float MapMargin = 30;
    Vec2 MapBand{0.0872f, 0.8719f};
    Vec3 MapNodeExtent{0.45f, 0.75f, 0.45f};

    // Menu.
    std::string Title = "FLAGBALL";
    Color TitleColor{1, 1, 1, 1};
    // The menu's sea (top to bottom), and the world map on it: land, coasts and graticule lines.
    Color MenuBackground{0.36f, 0.62f, 0.88f, 1};
    Color MenuBackgroundBottom{0.26f, 0.5f, 0.8f, 1};
    Color MenuLand{0.45f, 0.7f, 0.93f, 1};
    Color MenuCoast{0.56f, 0.79f, 0.97f, 1};
    float MenuCoastWidth = 0.02f;
    Color MenuGraticule{1, 1, 1, 0.07f};
    std::string MenuMap = "menu_map.json";
    float MenuBallSize = 3.2f;
    int MenuBody = 0;

    // Battle feedback. The count badge widens by LabelDigitWidth for every digit past two and keeps
    // LabelGap below the ball; a capture pops it.
    float LabelDigitWidth = 0.1f;
    float LabelGap = 0.02f;
    float CountPopScale = 1.4f;
    float CountPopSeconds = 0.3f;
    // A win holds the map for this long after the win is announced before its panel comes up.
    float WinMomentSeconds = 0.3f;
    // A captured region takes its new colour from the node outwards.
    float CaptureSpreadSeconds = 0.3f;
    // Pooled one-shot effects drawn over the map: a ring bursting from a captured ball, a puff where
    // two units annihilate, a flash on a node that takes a unit.
    int EffectOrder = 16;
    int EffectPoolSize = 48;
    float RingBurstSeconds = 0.45f;
    float RingBurstSize = 1.4f;
    float PuffSeconds = 0.35f;
    float PuffSize = 0.3f;
    float FlashSeconds = 0.18f;
    float FlashSize = 0.7f;
    std::string BurstRingSprite = "UI/burst_ring.png";
    std::string SoftDotSprite = "UI/soft_dot.png";

    // End screens: rounded panels whose banner is their top, titles outlined so white reads on the
    // banner's colour, confetti over a win, a frown on a defeat.
    float PanelCorner = 48;
    float BannerHeight = 200;
    Color TitleOutline{0.1f, 0.1f, 0.16f, 1};
    int ConfettiCount = 26;
    std::string SadMouthSprite = "UI/sad_mouth.png";

    // The player's "ReducedMotion" setting (1: no confetti, hops, bursts or pops), read at scene build.
    bool ReducedMotion = false;
    // The player's other accessibility settings, read at scene build with ReadPlayerSettings.
    bool OwnerPatterns = false;
    bool ClearColours = false;
    bool LargeText = false;
    // How they look (assets/accessibility.json).
    AccessibilityLook Access;
    // The land colours as loaded, which the coloured-map switch replaces while it is on.
    Color PlainNeutralRegion{0.84f, 0.84f, 0.82f, 1};
    Color PlainOuterLand{0.67f, 0.75f, 0.72f, 1};
    Color PlainOuterLandBorder{0.58f, 0.66f, 0.66f, 1};
    // Reads the player's accessibility settings into the flags above, and the coloured-map switch into
    // the land colours.
    void ReadPlayerSettings();
    // The text size the player's setting asks for (1 unless large text is on).
    float TextScale() const { return LargeText ? Access.LargeTextScale : 1.0f; }

    // Land around the map that is not part of it: a muted fill and a faint border (world units) under
    // the map and its shadow, so the map sits in its world without looking playable.
    Color OuterLand{0.67f, 0.75f, 0.72f, 1};
    Color OuterLandBorder{0.58f, 0.66f, 0.66f, 1};
    float OuterLandBorderWidth = 0.02f;
    // The settings' COLOURED MAP: the land nobody holds, inside the stage and around it, in an atlas's
    // warm colours instead of the muted greys (ReadPlayerSettings puts them in place).
    Color AtlasNeutralRegion{0.95f, 0.88f, 0.68f, 1};
    Color AtlasOuterLand{0.72f, 0.82f, 0.6f, 1};
    Color AtlasOuterLandBorder{0.6f, 0.7f, 0.5f, 1};

    // The land's shadow on the water, in world units.
    Color LandShadow{0.05f, 0.12f, 0.25f, 0.3f};
    Vec2 LandShadowOffset{0.08f, -0.12f};

    // Reads the file (asset path); a missing file or key keeps the values above.
    static SceneLook Load(const std::string& assetPath = "scene_look.json");
};

} // namespace fb
