#include "game/frontend/GiftMenu.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"
#include "game/battle/RandomHelp.hpp"
#include "game/progress/Level.hpp"

namespace fb {

namespace {
// The gift menu made last in this run, and whether dealing with a pop-up is recorded yet.
struct LastGiftMenu {
    Handle<GiftMenu> Instance;
    bool Listening = false;
};
LastGiftMenu& State() {
    return Services::Current().Get<LastGiftMenu>();
}
Handle<GiftMenu>& Instance() {
    return State().Instance;
}
} // namespace

void GiftMenu::OnCreate() {
    // From the first gift strip on, for the rest of the run, whether or not a strip is in the scene.
    LastGiftMenu& state = State();
    if (!state.Listening) {
        PopUpWindow::OnDealtWith().Subscribe([] { InteractWithPopUp(); });
        state.Listening = true;
    }
}

void GiftMenu::OnFirstFrame() {
    if (PopUpsManager* manager = _popUpsManager.Get()) {
        _group = manager->GetGroupByName(_popUpsGroupNameToCall);
    }
    // Lets the static InteractWithPopUp find the menu; if several are made, the last to reach its
    // first frame is used.
    Instance() = GetHandle<GiftMenu>();
    StartRoutine(GiftRoutine());
}

Routine GiftMenu::GiftRoutine() {
    int level = Level::Current();
    // The strip has three steps whatever the gift interval is.
    int reached = level % 3;
    if (reached > int(_giftElements.size())) {
        Log::Error("Out of bounds, in gift elements array");
        co_return;
    }
    // Level 5 colours two markers, while level 6 colours none and, with the default interval of 3,
    // is a gift level.
    for (int i = 0; i < reached; ++i) {
        if (Image* marker = _giftElements[std::size_t(i)].Get()) {
            marker->SetColor(_openElementColor);
        }
    }
    // The interval is checked before the modulo, which would otherwise divide by zero. The stored
    // level stops a gift already dealt with from returning when the menu is loaded again on the
    // same level.
    if (level <= 1 || _countToTake < 1 || level % _countToTake != 0 ||
        Settings::GetInt(PrevLevelKey, -1) == level) {
        co_return;
    }
    co_await NextFrame();
    // Never over another panel (the consent on a first start, the welcome-back coins): the gift waits.
    auto busy = [this] {
        const PopUpsManager* manager = _popUpsManager.Get();
        // Without a manager nothing counts as showing, so the wait cannot hang.
        return manager && manager->AnyPanelShowing();
    };
    if (busy()) {
        co_await WaitUntil([busy] { return !busy(); });
    }
    OpenGift();
}

void GiftMenu::OpenGift() {
    if (!_group || _group->Length() == 0) {
        Log::Warning("The gift group '" + _popUpsGroupNameToCall + "' has no pop-ups");
        return;
    }
    int length = _group->Length();
    int i = SaveStore::LoadInt(LastIdKey, 0);
    bool opened = false;
    // The search starts one past the stored position and wraps. With 3 pop-ups and a stored 2 it
    // tries i = 3 to 7, indices 0, 1, 2, 0, 1, stopping early at the first that opens. As the
    // stored value is below the length, each entry gets at least one try.
    do {
        ++i;
        _savedId = i;
        PopUpWindow* popUp = (*_group)[i % length];
        opened = popUp && popUp->TryOpen();
    } while (!opened && i <= 2 * length);
    // Also reached when the last attempt succeeded: the default pop-up is asked as well then.
    if (i > 2 * length) {
        if (PopUpWindow* fallback = _group->DefaultPopUp()) {
            fallback->TryOpen();
        }
    }
}

void GiftMenu::InteractWithPopUp() {
    // Written before the menu is looked up, so the level counts as dealt with even when no menu
    // exists.
    Settings::SetInt(PrevLevelKey, Level::Current());
    GiftMenu* gift = Instance().Get();
    if (gift && gift->_group && gift->_group->Length() > 0) {
        // Reduced to a valid index, which keeps the next search within its bound of twice the
        // length.
        SaveStore::SaveInt(LastIdKey, gift->_savedId % gift->_group->Length());
    } else {
        Log::Warning("No gift menu: the gift rotation stays where it was");
    }
    RandomHelp::MakeNewSeed();
}

void GiftMenu::Debug_OpenGift() {
    if (GiftMenu* gift = World::Current().FindObjectOfType<GiftMenu>()) {
        gift->OpenGift();
    } else {
        Log::Warning("No gift menu in the scene");
    }
}

} // namespace fb
