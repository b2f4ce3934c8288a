/*
 * Fills a scene's look in two steps. Load starts from the built-in values, overlays the designers'
 * file and keeps a second copy of the three land colours as it found them. ReadPlayerSettings then
 * lays the player's own choices over that result: four accessibility flags, and land colours
 * picked from either the kept copy or the atlas set. Load does not call ReadPlayerSettings, so a
 * freshly loaded look has its flags off and its plain land until the caller does.
 */
#include "game/scenes/SceneLook.hpp"

#include "engine/core/DataFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/Accessibility.hpp"
#include "game/frontend/MenuUI.hpp"

namespace fb {

// Safe to repeat on the same look: the land colours are chosen from the Plain and Atlas fields,
// which this method never writes, so turning the switch on and off again brings back exactly the
// loaded colours. It has to run after Load, which fills the Plain fields.
void SceneLook::ReadPlayerSettings() {
    const Accessibility player = Accessibility::Read();
    ReducedMotion = player.ReducedMotion;
    OwnerPatterns = player.Patterns;
    ClearColours = player.ClearColours;
    LargeText = player.LargeText;
    // A setting that was never saved reads as 0, which means the plain colours; any other number
    // turns the atlas on.
    const bool atlas = Settings::GetInt(MenuUI::ColoredMapKey, 0) != 0;
    // All three land colours switch together, so the stage's unowned land and the land around it
    // stay in one palette.
    NeutralRegion = atlas ? AtlasNeutralRegion : PlainNeutralRegion;
    OuterLand = atlas ? AtlasOuterLand : PlainOuterLand;
    OuterLandBorder = atlas ? AtlasOuterLandBorder : PlainOuterLandBorder;
}

// Each file key is the field's name with a small first letter. A new tunable field needs its
// default in the struct and a Read here. The player flags, the Plain copies and the Atlas colours
// have no key, so the file cannot set them.
SceneLook SceneLook::Load(const std::string& assetPath) {
    SceneLook look;
    // Its own file: the accessibility designers' data apart from the battle's look.
    look.Access = AccessibilityLook::Load();
    DataFile file = DataFile::Load(assetPath);
    // A missing file is only a warning. The early return skips the Plain copies at the end, which
    // works because their built-in values equal those of the live land colours: change one default
    // in the struct and the other must follow. Access is already filled by now.
    if (!file.Found()) {
        Log::Warning("No scene look file " + assetPath + ": the scenes use their built-in look");
        return look;
    }
    const DataValue j = file.Root();
    j.Read("background", look.Background);
    j.Read("backgroundBottom", look.BackgroundBottom);
    // Goes into the live colour first; the copy that the coloured-map switch falls back to is
    // taken from it at the end.
    j.Read("neutralRegion", look.NeutralRegion);
    j.Read("neutralBall", look.NeutralBall);
    j.Read("neutralBallOutline", look.NeutralBallOutline);
    j.Read("neutralFace", look.NeutralFace);
    j.Read("neutralHat", look.NeutralHat);
    j.Read("regionBorderWidth", look.RegionBorderWidth);
    j.Read("regionOrder", look.RegionOrder);
    j.Read("characterScale", look.CharacterScale);
    // The sorting orders are read one by one and not compared, so layers that belong together must
    // be moved together. With the built-in 10, 11 and 12 for body, face and hat, a file that sets
    // only bodyOrder to 12 lifts the body past the face.
    j.Read("highlightOrder", look.HighlightOrder);
    j.Read("bodyOrder", look.BodyOrder);
    j.Read("faceOrder", look.FaceOrder);
    j.Read("hatOrder", look.HatOrder);
    j.Read("markerOrder", look.MarkerOrder);
    // The badge sorts one under the label: 23 puts it at 22, still over the drag lines at 20,
    // while 21 would put it level with them.
    j.Read("labelOrder", look.LabelOrder);
    j.Read("labelOffset", look.LabelOffset);
    j.Read("labelScale", look.LabelScale);
    j.Read("labelFontSize", look.LabelFontSize);
    j.Read("labelColor", look.LabelColor);
    j.Read("labelBadge", look.LabelBadge);
    j.Read("labelBadgeSize", look.LabelBadgeSize);
    j.Read("markerOffset", look.MarkerOffset);
    j.Read("markerSize", look.MarkerSize);
    j.Read("highlightScale", look.HighlightScale);
    j.Read("addSprite", look.AddSprite);
    j.Read("pauseSprite", look.PauseSprite);
    j.Read("highlightSprite", look.HighlightSprite);
    j.Read("idleSeconds", look.IdleSeconds);
    j.Read("idleBounce", look.IdleBounce);
    j.Read("idleSquash", look.IdleSquash);
    j.Read("idleWobble", look.IdleWobble);
    j.Read("attackSeconds", look.AttackSeconds);
    j.Read("hitSeconds", look.HitSeconds);
    j.Read("winSeconds", look.WinSeconds);
    j.Read("unitSize", look.UnitSize);
    j.Read("unitOrder", look.UnitOrder);
    j.Read("unitShadeSprite", look.UnitShadeSprite);
    j.Read("unitPopSeconds", look.UnitPopSeconds);
    j.Read("unitShrinkSeconds", look.UnitShrinkSeconds);
    j.Read("unitOutline", look.UnitOutline);
    j.Read("unitOutlineScale", look.UnitOutlineScale);
    j.Read("unitOutlineSprite", look.UnitOutlineSprite);
    j.Read("unitLanes", look.UnitLanes);
    j.Read("unitLaneSpacing", look.UnitLaneSpacing);
    j.Read("unitLaneOpen", look.UnitLaneOpen);
    j.Read("unitLaneClose", look.UnitLaneClose);
    j.Read("unitTrailLength", look.UnitTrailLength);
    j.Read("unitTrailWidth", look.UnitTrailWidth);
    j.Read("unitTrailAlpha", look.UnitTrailAlpha);
    j.Read("unitAbsorbOuter", look.UnitAbsorbOuter);
    j.Read("unitAbsorbInner", look.UnitAbsorbInner);
    j.Read("lineWidth", look.LineWidth);
    j.Read("lineColor", look.LineColor);
    j.Read("lineOrder", look.LineOrder);
    j.Read("lineHeadSize", look.LineHeadSize);
    j.Read("lineHeadSprite", look.LineHeadSprite);
    j.Read("lineOutlineColor", look.LineOutlineColor);
    j.Read("lineOutlineWidth", look.LineOutlineWidth);
    j.Read("dragCountFontSize", look.DragCountFontSize);
    j.Read("dragCountOffset", look.DragCountOffset);
    j.Read("dragRingScale", look.DragRingScale);
    j.Read("dragTargetRing", look.DragTargetRing);
    j.Read("introZoomSeconds", look.IntroZoomSeconds);
    j.Read("handStrokeSeconds", look.HandStrokeSeconds);
    j.Read("handSprite", look.HandSprite);
    j.Read("handSize", look.HandSize);
    j.Read("handOrder", look.HandOrder);
    j.Read("panelColor", look.PanelColor);
    j.Read("shadeColor", look.ShadeColor);
    j.Read("winColor", look.WinColor);
    j.Read("loseColor", look.LoseColor);
    j.Read("buttonGreen", look.ButtonGreen);
    j.Read("buttonBlue", look.ButtonBlue);
    j.Read("buttonGrey", look.ButtonGrey);
    j.Read("textColor", look.TextColor);
    j.Read("fadeSeconds", look.FadeSeconds);
    j.Read("screenPopSeconds", look.ScreenPopSeconds);
    j.Read("progressHeight", look.ProgressHeight);
    j.Read("progressTop", look.ProgressTop);
    j.Read("progressSide", look.ProgressSide);
    j.Read("progressBackSprite", look.ProgressBackSprite);
    j.Read("progressFillSprite", look.ProgressFillSprite);
    j.Read("mapMargin", look.MapMargin);
    // Bottom share first, then top: the built-in 0.0872 and 0.8719 leave a band of about 0.785 of
    // the design screen's height.
    j.Read("mapBand", look.MapBand);
    j.Read("mapNodeExtent", look.MapNodeExtent);
    j.Read("title", look.Title);
    j.Read("titleColor", look.TitleColor);
    j.Read("menuBackground", look.MenuBackground);
    j.Read("menuBackgroundBottom", look.MenuBackgroundBottom);
    j.Read("menuLand", look.MenuLand);
    j.Read("menuCoast", look.MenuCoast);
    j.Read("menuCoastWidth", look.MenuCoastWidth);
    j.Read("menuGraticule", look.MenuGraticule);
    j.Read("menuMap", look.MenuMap);
    j.Read("menuBallSize", look.MenuBallSize);
    j.Read("menuBody", look.MenuBody);
    j.Read("labelDigitWidth", look.LabelDigitWidth);
    j.Read("labelGap", look.LabelGap);
    j.Read("countPopScale", look.CountPopScale);
    j.Read("countPopSeconds", look.CountPopSeconds);
    j.Read("winMomentSeconds", look.WinMomentSeconds);
    j.Read("captureSpreadSeconds", look.CaptureSpreadSeconds);
    j.Read("effectOrder", look.EffectOrder);
    j.Read("effectPoolSize", look.EffectPoolSize);
    j.Read("ringBurstSeconds", look.RingBurstSeconds);
    j.Read("ringBurstSize", look.RingBurstSize);
    j.Read("puffSeconds", look.PuffSeconds);
    j.Read("puffSize", look.PuffSize);
    j.Read("flashSeconds", look.FlashSeconds);
    j.Read("flashSize", look.FlashSize);
    j.Read("burstRingSprite", look.BurstRingSprite);
    j.Read("softDotSprite", look.SoftDotSprite);
    j.Read("panelCorner", look.PanelCorner);
    j.Read("bannerHeight", look.BannerHeight);
    j.Read("titleOutline", look.TitleOutline);
    j.Read("confettiCount", look.ConfettiCount);
    j.Read("sadMouthSprite", look.SadMouthSprite);
    j.Read("outerLand", look.OuterLand);
    j.Read("outerLandBorder", look.OuterLandBorder);
    j.Read("outerLandBorderWidth", look.OuterLandBorderWidth);
    j.Read("landShadow", look.LandShadow);
    j.Read("landShadowOffset", look.LandShadowOffset);
    // Has to follow the last Read, as a key read later would still count as unread here, and come
    // before the problems are logged.
    file.CheckAllKeysRead();
    // A bad value keeps its built-in look; the rest of the file still counts.
    file.LogProblems(LogLevel::Error, "Scene look: ");
    // Taken after the reads, so a colour from the file is kept as the plain one and a colour the
    // file leaves out keeps its built-in value. Taken after ReadPlayerSettings instead, these
    // could store the atlas colours as plain, and switching the coloured map off would change
    // nothing.
    look.PlainNeutralRegion = look.NeutralRegion;
    look.PlainOuterLand = look.OuterLand;
    look.PlainOuterLandBorder = look.OuterLandBorder;
    return look;
}

} // namespace fb
