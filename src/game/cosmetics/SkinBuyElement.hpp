#pragma once
// One cell of the skin shop: the image slots an item draws itself into.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Image.hpp"

namespace fb {

class SkinBuyElement : public Component {
public:
    // Set on the cell in the scene; a slot the cell does not have stays empty and is skipped.
    Handle<Image> FlagImage;
    Handle<Image> EyeImage;
    Handle<Image> MouthImage;
    Handle<Image> HatImage;
};

} // namespace fb
