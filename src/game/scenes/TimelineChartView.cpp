#include "game/scenes/TimelineChartView.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/scenes/UiKit.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
// Canvas units; the chart's pixels match them one to one at the reference width, so lines stay sharp.
constexpr Vec2 ChartSize{820, 150};
constexpr float MinChartHeight = 70;
constexpr float CaptionHeight = 46;
constexpr float Margin = 14;

// The top of the bottom banner strip (safe area included) in canvas units; 0 with no banner.
float BannerTop(const Canvas* canvas) {
    const MaxSdk* sdk = MaxSdk::Instance();
    if (!canvas || !sdk || !sdk->IsBannerShown()) {
        return Screen::SafeArea().y / (canvas ? canvas->ScaleFactor() : 1.0f);
    }
    return sdk->BannerTopFraction() * canvas->Size().y;
}
} // namespace

void TimelineChartView::AddTo(World& world, SceneObject* screenRoot, BattleTimeline& timeline) {
    SceneObject* box = ui::Object(world, "TimelineChart", screenRoot);
    RectTransform* rect = ui::Rect(box);
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, Margin});
    rect->SetSizeDelta({ChartSize.x, ChartSize.y + CaptionHeight});

    SceneObject* chart = ui::Object(world, "Chart", box);
    RectTransform* chartRect = ui::Rect(chart);
    chartRect->SetAnchors({0, 0}, {1, 0});
    chartRect->SetPivot({0.5f, 0});
    chartRect->SetAnchoredPosition({0, 0});
    chartRect->SetSizeDelta({0, ChartSize.y});
    Image* image = ui::AddImage(chart, Color::White());
    image->SetIgnoreTaps(true);

    SceneObject* caption = ui::Object(world, "Caption", box);
    RectTransform* captionRect = ui::Rect(caption);
    captionRect->SetAnchors({0, 1}, {1, 1});
    captionRect->SetPivot({0.5f, 1});
    captionRect->SetAnchoredPosition({0, 0});
    captionRect->SetSizeDelta({0, CaptionHeight});
    Text* text = caption->AddComponent<Text>();
    text->SetFontSize(34);
    text->SetBold(true);
    text->SetAlign(TextAlign::Left);
    text->SetColor({1, 1, 1, 0.9f});
    text->SetIgnoreTaps(true);

    box->AddComponent<TimelineChartView>(timeline.GetHandle<BattleTimeline>(), image->GetHandle<Image>(),
                                         text->GetHandle<Text>());
}

// The chart sits between the banner strip and the screen's panel, as tall as the room there allows;
// where a small screen leaves no room, the screen shows no chart rather than cover its buttons.
void TimelineChartView::OnActivate() {
    BattleTimeline* timeline = _timeline.Get();
    Image* image = _chart.Get();
    Text* caption = _caption.Get();
    RectTransform* box = Object().GetComponent<RectTransform>();
    SceneObject* root = Object().Parent();
    SceneObject* panel = root ? root->FindChild(root->Name() + "Panel") : nullptr;
    auto* panelRect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!timeline || !image || !caption || !box || !panelRect) {
        return;
    }
    float bottom = BannerTop(Object().GetComponentInParent<Canvas>()) + Margin;
    float room = panelRect->LayoutRect().y - Margin - bottom - CaptionHeight;
    bool fits = room >= MinChartHeight;
    image->SetEnabled(fits);
    caption->SetEnabled(fits);
    if (!fits) {
        return;
    }
    const float chartHeight = std::min(ChartSize.y, room);
    box->SetAnchoredPosition({0, bottom});
    box->SetSizeDelta({ChartSize.x, chartHeight + CaptionHeight});
    if (auto* chartRect = image->Object().GetComponent<RectTransform>()) {
        chartRect->SetSizeDelta({0, chartHeight});
    }
    if (timeline->Samples().empty()) {
        timeline->Sample();
    }
    const int width = int(ChartSize.x), height = int(chartHeight);
    image->SetSprite(Sprite::FromRgba("timeline", width, height, timeline->DrawUnits(width, height)));
    int seconds = int(std::lround(timeline->Samples().back().Seconds - timeline->Samples().front().Seconds));
    char length[32];
    std::snprintf(length, sizeof length, "%d:%02d", seconds / 60, seconds % 60);
    caption->SetMessage("YOUR ARMY OVER {time}", {{"time", length}});
}

} // namespace fb
