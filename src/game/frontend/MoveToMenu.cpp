/*
 * Starts two routines on the first frame that wait on conditions: one logs the day once
 * _firebaseInit is set, the other loads the scene once ReadyForMenu holds. Callbacks from the ad
 * layer feed those conditions, and each link is checked before use because it may be unset.
 */
#include "game/frontend/MoveToMenu.hpp"

#include "game/analytics/DayEventHelper.hpp"
#include "game/frontend/FancyLoad.hpp"

namespace fb {

void MoveToMenu::OnFirstFrame() {
    if (_adLayer.TermsAccepted) {
        _adLayer.TermsAccepted->Subscribe([this] { OnTermsBeenAccepted(); }, this);
    }
    StartRoutine(MenuRoutine());
    StartRoutine(DayEventRoutine());
    if (_adLayer.SdkInitialised) {
        _adLayer.SdkInitialised->Subscribe([this] { _maxInit = true; }, this);
    }
    // Initialisation may have finished before the subscription above, so the state is also asked
    // for directly.
    if (_adLayer.SdkAlreadyInitialised && _adLayer.SdkAlreadyInitialised()) {
        _maxInit = true;
    }
    _firebaseInit = true;
}

void MoveToMenu::OnTermsBeenAccepted() {
    if (_adLayer.InitBroker) {
        _adLayer.InitBroker();
    }
    _termsAccept = true;
}

bool MoveToMenu::ReadyForMenu() const {
    // A day-event object that is gone, or an unset BrokerExists link, counts as not ready.
    const DayEventHelper* day = _dayEvent.Get();
    bool broker = _adLayer.BrokerExists && _adLayer.BrokerExists();
    return day && day->DayReportDone && _maxInit && broker;
}

Routine MoveToMenu::MenuRoutine() {
    co_await WaitUntil([this] { return ReadyForMenu(); });
    FancyLoad::LoadScene(_scene);
}

Routine MoveToMenu::DayEventRoutine() {
    co_await WaitUntil([this] { return _firebaseInit; });
    if (DayEventHelper* day = _dayEvent.Get()) {
        day->LogTime();
    }
}

} // namespace fb
