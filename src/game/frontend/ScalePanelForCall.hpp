#pragma once
// Reports the height of an extra panel at the end of its first frame through
// ScalePanelForBanner::OnBannerHeightChanged, for any screen that wants to make room for it.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RectTransform;

class ScalePanelForCall : public Component {
public:
    void SetCallPanel(Handle<RectTransform> panel) { _callPanel = panel; }
    float CurrentHeight() const;

protected:
    void OnFirstFrame() override;

private:
    Routine ReportHeight();
    Handle<RectTransform> _callPanel;
};

} // namespace fb
