/*
 * Turns start-up signals into flags that two routines poll: one loads the scene once ReadyForMenu
 * holds, the other logs the time once _firebaseInit is set. The first frame subscribes, starts
 * both routines and only then starts the terms condition. _maxInit and _firebaseInit are never
 * lowered again, so their signals may come in any order.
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
    // The event may have fired before the subscription above, so the state is asked for too;
    // without this the menu could wait forever.
    if (_adLayer.SdkAlreadyInitialised && _adLayer.SdkAlreadyInitialised()) {
        _maxInit = true;
    }
    _firebaseInit = true;
    // Last, as the ad layer's loader does: a condition met before (terms accepted on an earlier start)
    // is done at once, and the listeners above hear it.
    if (VantorAds::PreGameCondition* terms = _terms.Get()) {
        terms->Init();
    }
}

bool MoveToMenu::TermsDone() const {
    if (!_hasTerms) {
        return true;
    }
    VantorAds::PreGameCondition* terms = _terms.Get();
    // A condition that was set but no longer resolves counts as not done.
    return terms && terms->IsDone();
}

void MoveToMenu::OnTermsBeenAccepted() {
    if (_adLayer.InitBroker) {
        _adLayer.InitBroker();
    }
    _termsAccept = true;
}

bool MoveToMenu::ReadyForMenu() const {
    const DayEventHelper* day = _dayEvent.Get();
    bool broker = _adLayer.BrokerExists && _adLayer.BrokerExists();
    return day && day->DayReportDone && _maxInit && broker && TermsDone();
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
