#include "game/frontend/PopUpsManager.hpp"

#include "engine/storage/Stores.hpp"
#include "game/battle/Level.hpp"

namespace fb {

PopUpWindow* PopUpsManager::PopUpsGroup::PopUpToShow(int currentLevel) {
    // Only the remainder is tested: a level below the offset qualifies too when the difference is a
    // whole multiple of the interval.
    if (_showEachNLevel < 1 || (currentLevel - _startShowingAtLevel) % _showEachNLevel != 0) {
        return nullptr;
    }
    std::string key = SaveKey();
    int start = SaveStore::LoadInt(key, 0);
    _lastShownPopUpAtIndex = start;
    int length = Length();
    for (int i = start; length > 0 && i < start + length; ++i) {
        int at = ((i % length) + length) % length;
        PopUpWindow* popUp = (*this)[at];
        if (popUp && popUp->TryOpen()) {
            SaveStore::SaveInt(key, at + 1);
            return popUp;
        }
    }
    PopUpWindow* fallback = DefaultPopUp();
    return fallback && fallback->TryOpen() ? fallback : nullptr;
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
    int level = Level::Current();
    for (PopUpsGroup& group : _groups) {
        if (group.AutoCall() && group.PopUpToShow(level)) {
            return;
        }
    }
}

} // namespace fb
