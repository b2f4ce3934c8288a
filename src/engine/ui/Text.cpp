#include "engine/ui/Text.hpp"

#include <cmath>
#include <map>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextMarkup.hpp"

namespace fb {

namespace {
// The sprites texts may show inline, by name; they belong to the running engine.
struct InlineSprites {
    std::map<std::string, SpritePtr> Table;
};

std::map<std::string, SpritePtr>& Sprites() {
    return Services::Current().Get<InlineSprites>().Table;
}

struct Piece {
    bool IsSprite;
    std::string Text;
    SpritePtr Icon;
    float Width;
};
} // namespace

void Text::SetInlineSprite(const std::string& name, SpritePtr sprite) {
    if (sprite) {
        Sprites()[name] = std::move(sprite);
    } else {
        Sprites().erase(name);
    }
}

SpritePtr Text::InlineSprite(const std::string& name) {
    auto it = Sprites().find(name);
    return it == Sprites().end() ? nullptr : it->second;
}

void Text::Draw(RenderContext& context, float scale, float alpha) const {
    RectTransform* rt = GetRectTransform();
    Color color = DrawColor(alpha);
    if (!rt || _text.empty() || color.a <= 0) {
        return;
    }
    Rect box = rt->CanvasRect();
    int pixelSize = int(std::lround(_fontSize * scale * std::fabs(rt->CanvasScale().y)));
    if (pixelSize < 4) {
        return;
    }
    float lineHeight = float(context.LineHeight(pixelSize, _bold));
    float iconSize = float(pixelSize);

    // Lay the lines out first, so the block can be aligned as a whole.
    std::vector<std::vector<Piece>> lines;
    std::vector<float> widths;
    std::size_t start = 0;
    while (start <= _text.size()) {
        std::size_t end = _text.find('\n', start);
        std::string_view line =
            std::string_view(_text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<Piece> pieces;
        float width = 0;
        for (TextRun& run : ParseTextMarkup(line)) {
            if (run.IsSprite) {
                SpritePtr icon = InlineSprite(run.Text);
                float w =
                    icon && icon->Height() > 0 ? iconSize * float(icon->Width()) / float(icon->Height()) : 0;
                pieces.push_back({true, run.Text, icon, w});
                width += w;
            } else {
                float w = float(context.TextWidth(run.Text, pixelSize, _bold));
                pieces.push_back({false, std::move(run.Text), nullptr, w});
                width += w;
            }
        }
        lines.push_back(std::move(pieces));
        widths.push_back(width);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }

    float left = box.x * scale, right = (box.x + box.width) * scale;
    float bottom = box.y * scale, top = (box.y + box.height) * scale;
    float blockHeight = lineHeight * float(lines.size());
    float y = _valign == TextVAlign::Top      ? top
              : _valign == TextVAlign::Bottom ? bottom + blockHeight
                                              : (top + bottom + blockHeight) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = _align == TextAlign::Left    ? left
                  : _align == TextAlign::Right ? right - widths[i]
                                               : (left + right - widths[i]) * 0.5f;
        float lineBottom = y - lineHeight;
        for (const Piece& piece : lines[i]) {
            if (piece.IsSprite) {
                if (piece.Icon) {
                    if (SDL_Texture* tex = context.TextureOf(piece.Icon->Data())) {
                        float iy = lineBottom + (lineHeight - iconSize) * 0.5f;
                        SDL_FPoint c[4] = {context.FromScreen({x, iy}),
                                           context.FromScreen({x + piece.Width, iy}),
                                           context.FromScreen({x + piece.Width, iy + iconSize}),
                                           context.FromScreen({x, iy + iconSize})};
                        // Icons keep their own colours; only the fade applies.
                        context.Quad(tex, c, {1, 1, 1, color.a});
                    }
                }
            } else {
                TextImage image = context.TextOf(piece.Text, pixelSize, _bold);
                if (image.Texture) {
                    float w = float(image.Width), h = float(image.Height);
                    SDL_FPoint c[4] = {context.FromScreen({x, y - h}), context.FromScreen({x + w, y - h}),
                                       context.FromScreen({x + w, y}), context.FromScreen({x, y})};
                    context.Quad(image.Texture, c, color);
                }
            }
            x += piece.Width;
        }
        y = lineBottom;
    }
}

} // namespace fb
