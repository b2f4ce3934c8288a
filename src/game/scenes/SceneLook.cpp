#include "game/scenes/SceneLook.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace fb {

namespace {
using nlohmann::json;

void Read(const json& j, const char* key, float& out) {
    if (j.contains(key) && j[key].is_number()) {
        out = j[key].get<float>();
    }
}
void Read(const json& j, const char* key, int& out) {
    if (j.contains(key) && j[key].is_number()) {
        out = j[key].get<int>();
    }
}
void Read(const json& j, const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) {
        out = j[key].get<std::string>();
    }
}
void Read(const json& j, const char* key, Vec2& out) {
    if (j.contains(key) && j[key].is_array() && j[key].size() == 2) {
        out = {j[key][0].get<float>(), j[key][1].get<float>()};
    }
}
void Read(const json& j, const char* key, Color& out) {
    if (j.contains(key) && j[key].is_array() && j[key].size() >= 3) {
        const json& c = j[key];
        out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
               c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
}
} // namespace

SceneLook SceneLook::Load(const std::string& assetPath) {
    SceneLook look;
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("No scene look file " + assetPath + ": the scenes use their built-in look");
        return look;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("Scene look file " + assetPath + " is unreadable: " + e.what());
        return look;
    }
    try {
        Read(j, "background", look.Background);
        Read(j, "neutralRegion", look.NeutralRegion);
        Read(j, "neutralBall", look.NeutralBall);
        Read(j, "neutralBallOutline", look.NeutralBallOutline);
        Read(j, "neutralFace", look.NeutralFace);
        Read(j, "neutralHat", look.NeutralHat);
        Read(j, "regionBorderWidth", look.RegionBorderWidth);
        Read(j, "regionOrder", look.RegionOrder);
        Read(j, "characterScale", look.CharacterScale);
        Read(j, "highlightOrder", look.HighlightOrder);
        Read(j, "bodyOrder", look.BodyOrder);
        Read(j, "faceOrder", look.FaceOrder);
        Read(j, "hatOrder", look.HatOrder);
        Read(j, "markerOrder", look.MarkerOrder);
        Read(j, "labelOrder", look.LabelOrder);
        Read(j, "labelOffset", look.LabelOffset);
        Read(j, "labelScale", look.LabelScale);
        Read(j, "labelFontSize", look.LabelFontSize);
        Read(j, "labelColor", look.LabelColor);
        Read(j, "labelBadge", look.LabelBadge);
        Read(j, "labelBadgeSize", look.LabelBadgeSize);
        Read(j, "markerOffset", look.MarkerOffset);
        Read(j, "markerSize", look.MarkerSize);
        Read(j, "highlightScale", look.HighlightScale);
        Read(j, "addSprite", look.AddSprite);
        Read(j, "pauseSprite", look.PauseSprite);
        Read(j, "highlightSprite", look.HighlightSprite);
        Read(j, "idleSeconds", look.IdleSeconds);
        Read(j, "idleBounce", look.IdleBounce);
        Read(j, "idleSquash", look.IdleSquash);
        Read(j, "idleWobble", look.IdleWobble);
        Read(j, "attackSeconds", look.AttackSeconds);
        Read(j, "hitSeconds", look.HitSeconds);
        Read(j, "winSeconds", look.WinSeconds);
        Read(j, "unitSize", look.UnitSize);
        Read(j, "unitOrder", look.UnitOrder);
        Read(j, "unitShadeSprite", look.UnitShadeSprite);
        Read(j, "unitPopSeconds", look.UnitPopSeconds);
        Read(j, "unitShrinkSeconds", look.UnitShrinkSeconds);
        Read(j, "lineWidth", look.LineWidth);
        Read(j, "lineColor", look.LineColor);
        Read(j, "lineOrder", look.LineOrder);
        Read(j, "lineHeadSize", look.LineHeadSize);
        Read(j, "lineHeadSprite", look.LineHeadSprite);
        Read(j, "introZoomSeconds", look.IntroZoomSeconds);
        Read(j, "handStrokeSeconds", look.HandStrokeSeconds);
        Read(j, "handSprite", look.HandSprite);
        Read(j, "handSize", look.HandSize);
        Read(j, "handOrder", look.HandOrder);
        Read(j, "panelColor", look.PanelColor);
        Read(j, "shadeColor", look.ShadeColor);
        Read(j, "winColor", look.WinColor);
        Read(j, "loseColor", look.LoseColor);
        Read(j, "buttonGreen", look.ButtonGreen);
        Read(j, "buttonBlue", look.ButtonBlue);
        Read(j, "buttonGrey", look.ButtonGrey);
        Read(j, "textColor", look.TextColor);
        Read(j, "fadeSeconds", look.FadeSeconds);
        Read(j, "screenPopSeconds", look.ScreenPopSeconds);
        Read(j, "progressHeight", look.ProgressHeight);
        Read(j, "progressTop", look.ProgressTop);
        Read(j, "progressSide", look.ProgressSide);
        Read(j, "progressBackSprite", look.ProgressBackSprite);
        Read(j, "progressFillSprite", look.ProgressFillSprite);
        Read(j, "title", look.Title);
        Read(j, "titleColor", look.TitleColor);
        Read(j, "menuBackground", look.MenuBackground);
        Read(j, "menuBallSize", look.MenuBallSize);
        Read(j, "menuBody", look.MenuBody);
        Read(j, "labelDigitWidth", look.LabelDigitWidth);
        Read(j, "labelGap", look.LabelGap);
        Read(j, "countPopScale", look.CountPopScale);
        Read(j, "countPopSeconds", look.CountPopSeconds);
        Read(j, "winMomentSeconds", look.WinMomentSeconds);
        Read(j, "captureSpreadSeconds", look.CaptureSpreadSeconds);
        Read(j, "effectOrder", look.EffectOrder);
        Read(j, "effectPoolSize", look.EffectPoolSize);
        Read(j, "ringBurstSeconds", look.RingBurstSeconds);
        Read(j, "ringBurstSize", look.RingBurstSize);
        Read(j, "puffSeconds", look.PuffSeconds);
        Read(j, "puffSize", look.PuffSize);
        Read(j, "flashSeconds", look.FlashSeconds);
        Read(j, "flashSize", look.FlashSize);
        Read(j, "burstRingSprite", look.BurstRingSprite);
        Read(j, "softDotSprite", look.SoftDotSprite);
    } catch (const std::exception& e) {
        Log::Error("Scene look file " + assetPath + " has a malformed value: " + e.what());
    }
    return look;
}

} // namespace fb
