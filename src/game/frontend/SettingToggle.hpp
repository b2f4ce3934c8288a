#pragma once
// A settings switch of its own (not one of the menu controller's four): flips its stored 0/1 setting,
// paints its track in the off or on colour, squashes it, and tells its owner the new state.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Animation;
class Image;

class SettingToggle : public Component {
public:
    SettingToggle(std::string key, Handle<Image> track, Handle<Animation> squash,
                  std::array<Color, 2> colours, std::function<void(bool)> changed = {})
        : _key(std::move(key)), _track(track), _squash(squash), _colours(colours),
          _changed(std::move(changed)) {}

    bool IsOn() const;
    // The button's target.
    void Toggle();

protected:
    void OnFirstFrame() override { Paint(IsOn()); }

private:
    void Paint(bool on);

    std::string _key;
    Handle<Image> _track;
    Handle<Animation> _squash;
    std::array<Color, 2> _colours;
    std::function<void(bool)> _changed;
};

} // namespace fb
