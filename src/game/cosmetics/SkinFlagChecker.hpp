#pragma once
// Lets a battle start only while the selected body is owned; otherwise shows the control that buys it.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Button;
class MenuSkinChoose;

class SkinFlagChecker : public Component {
public:
    // Scene-set.
    void SetParts(Handle<MenuSkinChoose> menuSkin, Handle<SceneObject> skinBuyButton,
                  Handle<SceneObject> flagBuyButton, Handle<Button> startButton) {
        _menuSkin = menuSkin;
        _skinBuyButton = skinBuyButton;
        _flagBuyButton = flagBuyButton;
        _startButton = startButton;
    }
    void UpdateBuyButton(bool isSkin);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    void Check();

    Handle<MenuSkinChoose> _menuSkin;
    Handle<SceneObject> _skinBuyButton;
    Handle<SceneObject> _flagBuyButton;
    Handle<Button> _startButton;
    bool _recheck = false;
};

} // namespace fb
