#pragma once
// A body, a hat and a face sold together; any of the three may be missing.

#include <memory>
#include <string>

#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/HatSkin.hpp"

namespace fb {

struct SkinPack {
    std::shared_ptr<BodySkin> BodyPackSkin;
    std::shared_ptr<HatSkin> HatPackSkin;
    std::shared_ptr<FaceSkin> FacePackSkin;
    std::string AssetPath;
};

} // namespace fb
