/*
 * Draws the fractions' shares as one bar made of overlapping images. After a short wait, Build
 * copies the first slider once per entry of the count table, colours the copies and subscribes to
 * the manager. From then on UpdateProgress turns each new table into a fill start and a fill
 * amount per slider. Slider i stands for fraction i - 1, so slider 0 is the neutral one.
 */
#include "game/battle/ProgressBar.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

void ProgressBar::OnFirstFrame() {
    StartRoutine(BuildWhenReady());
}

Routine ProgressBar::BuildWhenReady() {
    // The stage controller fills the count table and the appearance system hands out the colours during
    // their own first frames; two frames later both are done.
    co_await NextFrame();
    co_await NextFrame();
    Build();
}

Color ProgressBar::FractionColor(int fraction) {
    return BattleHooks::ColorOf(fraction);
}

Image* ProgressBar::CopyFirstSlider(Image& first) {
    SceneObject& source = first.Object();
    // Only the properties copied here reach the new slider; other components or children of the
    // source are left behind.
    SceneObject* copy = GetWorld().CreateObject(source.Name(), source.Parent());
    copy->SetLayer(source.Layer());
    copy->SetLocalPosition(source.LocalPosition());
    copy->SetLocalRotation(source.LocalRotation());
    copy->SetLocalScale(source.LocalScale());
    if (const RectTransform* rect = source.GetComponent<RectTransform>()) {
        RectTransform* to = RectTransform::Ensure(*copy);
        to->SetAnchors(rect->AnchorMin(), rect->AnchorMax());
        to->SetPivot(rect->Pivot());
        to->SetAnchoredPosition(rect->AnchoredPosition());
        to->SetSizeDelta(rect->SizeDelta());
    }
    Image* image = copy->AddComponent<Image>();
    image->SetSprite(first.GetSprite());
    image->SetFilled(first.Filled());
    image->SetFillAmount(first.FillAmount());
    image->SetPreserveAspect(first.PreserveAspect());
    image->SetColor(first.GetColor());
    image->SetTint(first.Tint());
    image->SetIgnoreTaps(first.IgnoresTaps());
    // Each new copy goes behind the ones made before it, so slider 0 ends up in front.
    copy->SetAsFirstSibling();
    return image;
}

void ProgressBar::Build() {
    const std::map<int, int>& table = GameManager::FractionCount();
    Image* first = _firstSlider.Get();
    if (first) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            _sliders.push_back(CopyFirstSlider(*first)->GetHandle<Image>());
        }
    }
    for (const auto& [fraction, count] : table) {
        // A table with -1, 0 and 1 colours sliders 0 to 2; a fraction with no slider is skipped.
        const int index = fraction + 1;
        if (index < 0 || index >= int(_sliders.size())) {
            continue;
        }
        if (Image* slider = _sliders[std::size_t(index)].Get()) {
            Color color = FractionColor(fraction);
            // Raises the alpha so that even a colour with alpha 0 is drawn opaque.
            color.a += 1;
            slider->SetColor(color);
        }
    }
    if (first) {
        // The source served only as a pattern and shows no share of its own, so it is hidden once
        // the copies exist.
        first->Object().SetActive(false);
    }
    _built = true;
    if (GameManager* manager = _manager.Get()) {
        _subscription = manager->OnFractionChange.Subscribe(
            [this](const std::map<int, int>& fracList) { UpdateProgress(fracList); }, this);
    }
    // The event reports only later changes, so the present table is drawn here.
    UpdateProgress(table);
}

void ProgressBar::UpdateProgress(const std::map<int, int>& fracList) {
    int total = 0;
    for (const auto& entry : fracList) {
        total += entry.second;
    }
    int running = 0;
    for (std::size_t i = 0; i < _sliders.size(); ++i) {
        const auto it = fracList.find(int(i) - 1);
        const int before = running;
        // Counts of 6, 1 and 1 give fill amounts of 0.75, 0.875 and 1 and starts of 0, 0.75 and
        // 0.875; a missing fraction adds nothing, so its slider starts where it ends.
        running += it == fracList.end() ? 0 : it->second;
        if (Image* slider = _sliders[i].Get()) {
            slider->SetFillAmount(total > 0 ? float(running) / float(total) : 0.0f);
            // The sliders in front cover everything left of this one's own share: draw only that.
            slider->SetFillStart(total > 0 ? float(before) / float(total) : 0.0f);
        }
    }
}

} // namespace fb
