#pragma once
// The terms condition of the start-up: done once the player has accepted the terms, on this start
// or any earlier one. Until then it shows the terms panel on the scene's canvas.

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/frontend/vantor/PreGameCondition.hpp"

namespace fb::VantorAds {

class UITermsPanel;

class TermsAndATT : public PreGameCondition {
public:
    static constexpr const char* TermsAcceptedKey = "UserAcceptTerms";
    // Builds the panel under the given parent; stands for the panel template of the scene.
    using PanelTemplate = std::function<UITermsPanel*(World&, SceneObject* parent)>;

    Event<> EventOnTermsAccepted;

    // Scene-set.
    void SetPanelTemplate(PanelTemplate panel) { _panelTemplate = std::move(panel); }
    void SetPanelParentCanvas(Handle<SceneObject> parent) { PanelParentCanvas = parent; }
    Handle<SceneObject> PanelParentCanvas;
    Handle<UITermsPanel> PanelInstance;

    void Init() override;
    bool IsDone() override { return _isDone; }
    // Passes at once when the terms were accepted before, otherwise shows the panel.
    void BeginPlay();
    void ShowATTIOSDialog() {}

private:
    void ShowTermsPanel();
    void OnPanelAccepted();

    PanelTemplate _panelTemplate;
    Subscription _panelAccept;
    bool _isDone = false;
};

} // namespace fb::VantorAds
