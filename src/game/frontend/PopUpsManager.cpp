/*
 * Picks the pop-up to open when the scene starts. The first frame goes straight to the automatic
 * groups, or through CallWhenFree when there are panels to wait for. Each group tried checks its
 * schedule in PopUpToShow, then rotates through its pop-ups in OpenInTurn, whose position is kept
 * in the save store under the group's own key.
 */
#include "game/frontend/PopUpsManager.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"
#include "game/progress/Level.hpp"

namespace fb {

// With offset 1 and interval 3, level 4 passes, as (4 - 1) % 3 is 0, and level 5 does not. An
// interval below 1 turns the schedule off and keeps the remainder from dividing by zero.
PopUpWindow* PopUpsManager::PopUpsGroup::PopUpToShow(int currentLevel) {
    // Only the remainder is tested: a level below the offset qualifies too when the difference is a
    // whole multiple of the interval.
    if (_showEachNLevel < 1 || (currentLevel - _startShowingAtLevel) % _showEachNLevel != 0) {
        return nullptr;
    }
    return OpenInTurn();
}

PopUpWindow* PopUpsManager::PopUpsGroup::OpenInTurn() {
    std::string key = SaveKey();
    int start = SaveStore::LoadInt(key, 0);
    _lastShownPopUpAtIndex = start;
    int length = Length();
    // One full lap from the saved position: with length 3 and start 2 the order is 2, 0, 1. An
    // empty group skips the loop.
    for (int i = start; length > 0 && i < start + length; ++i) {
        // The second remainder keeps the index in range even for a negative saved value: -1 with
        // length 3 gives 2.
        int at = ((i % length) + length) % length;
        PopUpWindow* popUp = (*this)[at];
        if (popUp && popUp->TryOpen()) {
            SaveStore::SaveInt(key, at + 1);
            return popUp;
        }
    }
    // Opening the default leaves the saved position as it was.
    PopUpWindow* fallback = DefaultPopUp();
    return fallback && fallback->TryOpen() ? fallback : nullptr;
}

bool PopUpsManager::PopUpsGroup::AnyShowing() const {
    auto showing = [](const Handle<PopUpWindow>& p) {
        const PopUpWindow* popUp = p.Get();
        return popUp && popUp->Object().ActiveInHierarchy();
    };
    return showing(_defaultPopUp) || std::any_of(_popUps.begin(), _popUps.end(), showing);
}

bool PopUpsManager::AnyPanelShowing() const {
    for (const Handle<SceneObject>& panel : _panelsToWaitFor) {
        if (const SceneObject* p = panel.Get(); p && p->ActiveInHierarchy()) {
            return true;
        }
    }
    return std::any_of(_groups.begin(), _groups.end(), [](const PopUpsGroup& g) { return g.AnyShowing(); });
}

PopUpsManager::PopUpsGroup* PopUpsManager::GetGroupByName(const std::string& groupName) {
    for (PopUpsGroup& group : _groups) {
        if (group.GroupName() == groupName) {
            return &group;
        }
    }
    return nullptr;
}

void PopUpsManager::OnFirstFrame() {
    if (_panelsToWaitFor.empty()) {
        CallAutomaticGroups();
    } else {
        StartRoutine(CallWhenFree());
    }
}

Routine PopUpsManager::CallWhenFree() {
    // The other panels decide on their own first frame whether they show: give them that frame.
    co_await NextFrame();
    if (AnyPanelShowing()) {
        co_await WaitUntil([this] { return !AnyPanelShowing(); });
    }
    CallAutomaticGroups();
}

void PopUpsManager::CallAutomaticGroups() {
    int level = Level::Current();
    for (PopUpsGroup& group : _groups) {
        // AutoCall is tested first because PopUpToShow opens a pop-up and moves the rotation on.
        if (group.AutoCall() && group.PopUpToShow(level)) {
            return;
        }
    }
}

} // namespace fb
