#pragma once
// The menu's skin chooser: previous/next arrows step through the owned bodies, hats and faces, and
// each step selects the item reached. A body that is not owned (reached through a skins variant) keeps
// the hat and face arrows off, so it cannot be dressed up before it is bought. The menu ball itself
// follows the selection events.

#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/IBodyPreview.hpp"
#include "game/cosmetics/SkinContainer.hpp"

namespace fb {

class Button;
class SkinElement;

class MenuSkinChoose : public SkinContainer, public IBodyPreview {
public:
    struct Arrows {
        Handle<Button> PrevBody, NextBody, PrevHat, NextHat, PrevFace, NextFace;
    };
    // Scene-set.
    void SetArrows(Arrows arrows) { _arrows = arrows; }

    // Rebuilds the preview positions and the arrows from the saved selection.
    void UpdateSkin();
    void ChangeBody(int value) override;
    void ChangeHat(int value);
    void ChangeFace(int value);
    // Selects one body, hat or face of the catalogue and raises the matching event.
    void GetSkin(const SkinElement* skin);

    int FlagId() const { return flagId; }
    int HatId() const { return hatId; }
    int FaceId() const { return faceId; }

    Event<> OnChangeFlag;
    Event<> OnChangeHat;
    Event<> OnChangeFace;

protected:
    void OnFirstFrame() override;

private:
    void UpdateBodyArrows();
    void UpdateHatArrows();
    void UpdateFaceArrows();

    Arrows _arrows;
    int flagId = -1;
    int hatId = -1;
    int faceId = -1;
};

} // namespace fb
