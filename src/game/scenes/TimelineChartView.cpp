/*
 * Builds a chart with a caption on an end screen and fills both in from the battle's recorded
 * samples. AddTo only lays out empty objects and hands their handles to a component on the same
 * box. The drawing waits for OnActivate, which reads the timeline as it stands at that moment.
 */
#include "game/scenes/TimelineChartView.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
// Canvas units; the chart's pixels match them one to one at the reference width, so lines stay sharp.
constexpr Vec2 ChartSize{780, 150};
// Added to the chart's height to make the box: 150 + 46 = 196, so the caption sits on top of the
// chart without overlapping it.
constexpr float CaptionHeight = 46;
// From the card's lower edge.
constexpr float BottomMargin = 40;
} // namespace

void TimelineChartView::AddTo(World& world, SceneObject* screenRoot, BattleTimeline& timeline) {
    // Inside the screen's card, at its bottom: it goes and comes with the card (and under any pop-up
    // over the card) instead of floating on the map.
    SceneObject* holder = screenRoot->FindChild(screenRoot->Name() + "Holder");
    // The lookup depends on the screen's naming: a root called "Win" needs a child "WinHolder"
    // holding "WinPanel". If either is not found, the chart hangs on the root itself.
    SceneObject* panel = holder ? holder->FindChild(screenRoot->Name() + "Panel") : nullptr;
    SceneObject* box = ui::Object(world, "TimelineChart", panel ? panel : screenRoot);
    RectTransform* rect = ui::Rect(box);
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, BottomMargin});
    rect->SetSizeDelta({ChartSize.x, ChartSize.y + CaptionHeight});

    SceneObject* chart = ui::Object(world, "Chart", box);
    RectTransform* chartRect = ui::Rect(chart);
    // The anchors span the box's width, so the zero width in the size delta below means exactly as
    // wide as the box.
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

    // Added last, because the constructor takes handles to the image and text made above.
    box->AddComponent<TimelineChartView>(timeline.GetHandle<BattleTimeline>(), image->GetHandle<Image>(),
                                         text->GetHandle<Text>());
}

void TimelineChartView::OnActivate() {
    BattleTimeline* timeline = _timeline.Get();
    Image* image = _chart.Get();
    Text* caption = _caption.Get();
    // If any of the three is gone, the picture and caption stay as they were.
    if (!timeline || !image || !caption) {
        return;
    }
    const float chartHeight = ChartSize.y;
    // The length below reads the first and last sample, which an empty list does not have.
    if (timeline->Samples().empty()) {
        timeline->Sample();
    }
    const int width = int(ChartSize.x), height = int(chartHeight);
    // The drawing and the sprite must get the same width and height, since the pixels carry no
    // size of their own.
    image->SetSprite(Sprite::FromRgba("timeline", width, height, timeline->DrawUnits(width, height)));
    // Rounded to whole seconds before it is split: 125.4 becomes 125 and shows as 2:05. A single
    // sample gives 0:00.
    int seconds = int(std::lround(timeline->Samples().back().Seconds - timeline->Samples().front().Seconds));
    char length[32];
    std::snprintf(length, sizeof length, "%d:%02d", seconds / 60, seconds % 60);
    caption->SetMessage("YOUR ARMY OVER {time}", {{"time", length}});
}

} // namespace fb
