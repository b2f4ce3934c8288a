/*
 * Draws a plain ball pixel by pixel in the look's neutral colours, then wraps it as a body skin
 * and joins it with a hat and a face picked from the catalogue by the look's indices. Each
 * complect built draws its ball anew.
 */
#include "game/scenes/NeutralLook.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

namespace {
constexpr int Size = 256;
constexpr float Radius = 116;
constexpr float Outline = 7;

// Clamps before scaling, since the shading can push a channel past 1: 1.02 would round to 260 and
// wrap to 4 in a byte.
std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// An index outside the list, such as -1, gives null instead of a read out of bounds.
template <class T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}
} // namespace

SpritePtr NeutralBallSprite(const SceneLook& look) {
    std::vector<std::uint8_t> rgba(std::size_t(Size * Size * 4), 0);
    const float c = Size / 2.0f;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            float dx = float(x) + 0.5f - c;
            float dy = float(y) + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            // Skipped pixels keep the buffer's zeros, so they stay fully transparent.
            if (d > Radius + 1) {
                continue;
            }
            // Light from the upper left, as on the flag balls.
            float light = 1.0f + 0.12f * (-(dx + dy) / (Radius * 1.41f)) - 0.1f * (d / Radius) * (d / Radius);
            Color fill = look.NeutralBall;
            Color col = d > Radius - Outline ? look.NeutralBallOutline
                                             : Color{fill.r * light, fill.g * light, fill.b * light, 1};
            // Fades the rim over one pixel: opaque up to 116 from the centre, half at 116.5, gone
            // at 117.
            float alpha = std::clamp(Radius + 1 - d, 0.0f, 1.0f);
            std::size_t i = std::size_t((y * Size + x) * 4);
            rgba[i] = Byte(col.r);
            rgba[i + 1] = Byte(col.g);
            rgba[i + 2] = Byte(col.b);
            rgba[i + 3] = Byte(alpha);
        }
    }
    return Sprite::FromRgba("neutral_ball", Size, Size, rgba);
}

std::shared_ptr<FractionComplect> NeutralComplect(const SkinArray& catalogue, const SceneLook& look) {
    auto body =
        std::make_shared<BodySkin>(look.NeutralRegion, std::vector<SpritePtr>{NeutralBallSprite(look)});
    return std::make_shared<FractionComplect>(body, At(catalogue.AllHats, look.NeutralHat),
                                              At(catalogue.AllFaces, look.NeutralFace));
}

} // namespace fb
