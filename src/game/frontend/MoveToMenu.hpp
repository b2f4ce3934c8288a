#pragma once
// The start-up loader: holds the game back until the day report has been sent, the ad SDK has
// finished initialising, the ad broker exists and its start-up condition (the terms of use, asked once)
// is done, in whatever order these come, then loads the menu in the background. The loader starts the
// condition itself on its first frame, as the ad layer's own loader does; accepting the terms also
// initialises the broker. There is no time-out: while any of these never holds, the start-up scene
// stays up. A loader given no condition waits for the other three only.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/frontend/AdLayerLinks.hpp"
#include "game/frontend/vantor/PreGameCondition.hpp"

namespace fb {

class DayEventHelper;

class MoveToMenu : public Component {
public:
    // Scene-set.
    void SetAdLayer(AdLayerLinks links) { _adLayer = std::move(links); }
    void SetDayEvent(Handle<DayEventHelper> dayEvent) { _dayEvent = dayEvent; }
    void SetScene(std::string scene) { _scene = std::move(scene); }
    void SetTerms(Handle<VantorAds::PreGameCondition> terms) {
        _terms = terms;
        _hasTerms = true;
    }

    // Listener of the terms-accepted event: initialises the broker (which does its work only once).
    void OnTermsBeenAccepted();
    // Marks the analytics back end ready; the start-up does so itself at the end of its first step.
    void GoogleFirebaseCheck() { _firebaseInit = true; }

    bool TermsAccepted() const { return _termsAccept; }
    bool SdkInitialised() const { return _maxInit; }
    // Whether the start-up condition is done (true for a loader given none).
    bool TermsDone() const;

protected:
    // The loader's set-up runs on its first frame, once the scene has set its fields.
    void OnFirstFrame() override;

private:
    Routine MenuRoutine();
    Routine DayEventRoutine();
    bool ReadyForMenu() const;

    AdLayerLinks _adLayer;
    Handle<DayEventHelper> _dayEvent;
    Handle<VantorAds::PreGameCondition> _terms;
    bool _hasTerms = false;
    std::string _scene = "Menu";
    bool _termsAccept = false;
    bool _maxInit = false;
    bool _firebaseInit = false;
};

} // namespace fb
