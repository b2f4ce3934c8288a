/*
 * Turns an accepted-terms event into the condition's done flag. A stored acceptance raises that
 * event at once; otherwise the panel is built, and its accept click leads to the same event after
 * the answer has been stored.
 */
#include "game/frontend/vantor/TermsAndATT.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/frontend/vantor/UITermsPanel.hpp"

namespace fb::VantorAds {

void TermsAndATT::Init() {
    // Subscribed before BeginPlay, which may raise the event right away.
    EventOnTermsAccepted.Subscribe([this] { _isDone = true; }, this);
    BeginPlay();
}

void TermsAndATT::BeginPlay() {
    if (Settings::GetInt(TermsAcceptedKey, 0) != 0) {
        EventOnTermsAccepted.Raise();
        return;
    }
    ShowTermsPanel();
}

void TermsAndATT::ShowTermsPanel() {
    // A parent set by the scene wins; a canvas is searched for only when there is none.
    SceneObject* parent = PanelParentCanvas.Get();
    if (!parent) {
        if (Canvas* canvas = GetWorld().FindObjectOfType<Canvas>()) {
            parent = &canvas->Object();
        }
    }
    if (!parent) {
        Log::Error("No suitable canvas for the terms panel was found (" + Object().Name() + ")");
        return;
    }
    if (!_panelTemplate) {
        return;
    }
    UITermsPanel* panel = _panelTemplate(GetWorld(), parent);
    if (!panel) {
        return;
    }
    PanelInstance = panel->GetHandle<UITermsPanel>();
    _panelAccept = panel->EventOnAcceptClick.Subscribe([this] { OnPanelAccepted(); }, this);
}

void TermsAndATT::OnPanelAccepted() {
    Settings::SetInt(TermsAcceptedKey, 1);
    for (const auto& c : Object().Components()) {
        // Components of this object that also implement the interface are told before the accepted
        // event goes out.
        if (auto* element = dynamic_cast<ITermsElement*>(c.get())) {
            element->SetStatus(true);
        }
    }
    // The panel raises its click before it hides itself, so it can still be reached here.
    if (UITermsPanel* panel = PanelInstance.Get()) {
        panel->EventOnAcceptClick.Unsubscribe(_panelAccept);
    }
    EventOnTermsAccepted.Raise();
}

} // namespace fb::VantorAds
