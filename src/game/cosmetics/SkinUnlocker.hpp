#pragma once
// Unlocks one hat, face or body at a time in the menu, puts it on, reports it and can show the new look.

#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/analytics/IAnalyticSkinTrack.hpp"
#include "game/battle/INode.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinContainer.hpp"

namespace fb {

class SkinUnlocker : public Component {
public:
    // Scene data: the pop-up's node, the container that makes its look, and the pop-up itself.
    void SetNode(INode* node) { _node = node ? HandleTo(*node) : nullptr; }
    void SetSkinSystem(SkinContainer* container) {
        _skinSystem = container ? container->GetHandle<SkinContainer>() : nullptr;
    }
    void SetSkinTakeMenu(SceneObject* menu) { _skinTakeMenu = menu ? menu->GetHandle() : nullptr; }
    // Scene data: the catalogue whose owned lists grow with each unlock.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

    // Whether an unlock with pop-up opens the pop-up.
    bool ShowMenu = true;

    // Owned items as the catalogue counts them, duplicates included.
    int UnlockedHats() const;
    int UnlockedFaces() const;
    int UnlockedFlags() const;

    // Unlock and select one item; false without change when every item of the kind already counts as owned.
    bool OpenHat(int id, bool showPopUp, bool forceSave);
    bool OpenFace(int id, bool showPopUp, bool forceSave);
    // The same for a body, never with the pop-up; a failing step is logged and the rest still run.
    bool OpenFlag(int id, bool forceSave);
    // Dresses the pop-up's node in the saved selection and opens the pop-up when ShowMenu is set.
    void CurrentAppearance();
    // For scene controls: unlocks a locked hat or face, half and half.
    void OpenRandom();

    // Seeded picks among locked items, the same for the same persisted seed; -1 when nothing is locked.
    int GetLockedHat() const;
    int GetLockedFace() const;
    // Fills slots with distinct locked body ids in order; slots past the locked bodies keep their values.
    void GetLockedFlag(std::span<int> array) const;

protected:
    void OnFirstFrame() override;

private:
    IAnalyticSkinTrack* Tracker() const;

    Handle<INode> _node;
    Handle<SkinContainer> _skinSystem;
    Handle<SceneObject> _skinTakeMenu;
    Handle<IAnalyticSkinTrack> _analyticSkinTrack;
    SkinArrayLink _catalogue;
};

} // namespace fb
