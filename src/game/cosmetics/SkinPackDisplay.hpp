#pragma once
// Draws one pack's body, hat and face on four images.

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Image;
struct SkinPack;

class SkinPackDisplay : public Component {
public:
    std::shared_ptr<const SkinPack> Pack;

    // Scene-set.
    void SetImages(Handle<Image> hat, Handle<Image> flag, Handle<Image> faceEye, Handle<Image> faceMouth) {
        _hat = hat;
        _flag = flag;
        _faceEye = faceEye;
        _faceMouth = faceMouth;
    }
    void Paint();

private:
    Handle<Image> _hat;
    Handle<Image> _flag;
    Handle<Image> _faceEye;
    Handle<Image> _faceMouth;
};

} // namespace fb
