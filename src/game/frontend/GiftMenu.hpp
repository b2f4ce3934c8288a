#pragma once
// The gift strip of the menu: markers that fill towards the next gift, and on every third level a
// pop-up of the gift group, rotating through the group across gifts. A gift is offered once per
// level: dealing with any pop-up on that level stores it.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/frontend/PopUpsManager.hpp"

namespace fb {

class Image;

class GiftMenu : public Component {
public:
    // It points into its pop-up group, which a copy must not share.
    GiftMenu() = default;
    GiftMenu(const GiftMenu&) = delete;
    static constexpr const char* PrevLevelKey = "PrevLevel_GiftMenu";
    static constexpr const char* LastIdKey = "POP_UP_LAST_ID";

    // Scene-set.
    void SetGiftElements(std::vector<Handle<Image>> elements) { _giftElements = std::move(elements); }
    void SetOpenElementColor(Color color) { _openElementColor = color; }
    void SetCountToTake(int count) { _countToTake = count; }
    void SetPopUpsManager(Handle<PopUpsManager> manager) { _popUpsManager = manager; }
    void SetGroupName(std::string name) { _popUpsGroupNameToCall = std::move(name); }

    // Records that the player dealt with a pop-up on this level; the next battle gets a new seed.
    static void InteractWithPopUp();
    // Opens the next gift at once, whatever the level (the developer console).
    static void Debug_OpenGift();

protected:
    void OnCreate() override;
    // Runs on the first frame, once the scene has set the fields and the manager has its groups.
    void OnFirstFrame() override;

private:
    Routine GiftRoutine();
    void OpenGift();

    std::vector<Handle<Image>> _giftElements;
    Color _openElementColor{1, 0.84f, 0.25f, 1};
    int _countToTake = 3;
    Handle<PopUpsManager> _popUpsManager;
    std::string _popUpsGroupNameToCall = "GiftSkins";
    int _savedId = 0;
    PopUpsManager::PopUpsGroup* _group = nullptr;
};

} // namespace fb
