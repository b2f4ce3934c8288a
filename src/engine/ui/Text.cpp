#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Translation.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextMarkup.hpp"

namespace fb {

namespace {
// The sprites texts may show inline, by name; they belong to the running engine.
struct InlineSprites {
    std::map<std::string, SpritePtr> Table;
};

// The player's text size, for every text of the running engine.
struct TextSizing {
    float Scale = 1;
};

std::map<std::string, SpritePtr>& Sprites() {
    return Services::Current().Get<InlineSprites>().Table;
}

// One run of a line with its width in pixels; for a sprite, Text holds its name and Icon is null
// when that name is unknown.
struct Piece {
    bool IsSprite;
    std::string Text;
    SpritePtr Icon;
    float Width;
};
} // namespace

const std::string& Text::GetText() const {
    if (!_message.empty()) {
        const std::uint64_t language = Translations::Generation();
        if (language != _language) {
            _language = language;
            _text = FormatText(_plural.empty() ? Tr(_message) : TrCount(_message, _plural, _count), _args);
        }
    }
    return _text;
}

void Text::SetText(std::string text) {
    _text = std::move(text);
    _message.clear();
    _plural.clear();
    _args.clear();
}

void Text::SetMessage(std::string message, std::vector<FormatArg> args) {
    // How long a message reads in another language is not known here: it shrinks to its box when it
    // would not fit (the layout checks fail where it would have to shrink too far).
    _shrinkToFit = true;
    _message = std::move(message);
    _plural.clear();
    _args = std::move(args);
    _language = Translations::Generation();
    _text = FormatText(Tr(_message), _args);
}

void Text::SetCountMessage(std::string singular, std::string plural, std::uint64_t n,
                           std::vector<FormatArg> args) {
    _message = std::move(singular);
    _plural = std::move(plural);
    _count = n;
    _args = std::move(args);
    _language = Translations::Generation();
    _text = FormatText(TrCount(_message, _plural, _count), _args);
}

// Passing a null sprite removes the name.
void Text::SetInlineSprite(const std::string& name, SpritePtr sprite) {
    if (sprite) {
        Sprites()[name] = std::move(sprite);
    } else {
        Sprites().erase(name);
    }
}

SpritePtr Text::InlineSprite(const std::string& name) {
    // Looks up with find, since operator[] would add an empty entry for each unknown name.
    auto it = Sprites().find(name);
    return it == Sprites().end() ? nullptr : it->second;
}

namespace {
// One text laid out at one pixel size: its lines of pieces and their widths.
struct Layout {
    std::vector<std::vector<Piece>> Lines;
    // Runs parallel to Lines, one width for each line; Draw reads both by the same index.
    std::vector<float> Widths;
    float LineHeight = 0;
    float Widest() const {
        float w = 0;
        for (float x : Widths) {
            w = std::max(w, x);
        }
        return w;
    }
    float Height() const { return LineHeight * float(Lines.size()); }
};

Layout LayOut(RenderContext& context, const std::string& text, int pixelSize, bool bold) {
    Layout layout;
    layout.LineHeight = float(context.LineHeight(pixelSize, bold));
    const float iconSize = float(pixelSize);
    std::size_t start = 0;
    // The equal case keeps a last empty line: "a\n" gives two lines, the second starting at 2, the
    // text's size.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<Piece> pieces;
        float width = 0;
        for (TextRun& run : ParseTextMarkup(line)) {
            if (run.IsSprite) {
                SpritePtr icon = Text::InlineSprite(run.Text);
                // Icons are as tall as the pixel size and keep their aspect: a 64 by 32 sprite at
                // size 20 is 40 wide. An unknown sprite takes no room.
                float w =
                    icon && icon->Height() > 0 ? iconSize * float(icon->Width()) / float(icon->Height()) : 0;
                pieces.push_back({true, run.Text, icon, w});
                width += w;
            } else {
                // Measured before the next line moves the string away.
                float w = float(context.TextWidth(run.Text, pixelSize, bold));
                pieces.push_back({false, std::move(run.Text), nullptr, w});
                width += w;
            }
        }
        layout.Lines.push_back(std::move(pieces));
        layout.Widths.push_back(width);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return layout;
}

// A shrunk text stops at the smallest size drawn at all (a squeezed panel on a strip of a window).
constexpr int MinShrunkPixels = 4;

// The layout a text is drawn with in its box (canvas units) at this canvas scale: at its own pixel size,
// or larger by the player's text size (`grow`) as far as the box allows, or, for a text that shrinks to
// fit, smaller until it fits; pixelSize becomes the size used.
Layout LayOutInBox(RenderContext& context, const std::string& text, bool bold, float grow, bool shrink,
                   Rect box, float scale, int& pixelSize) {
    Layout layout = LayOut(context, text, pixelSize, bold);
    // A larger text size grows the text only as far as its box allows, less a little air at the sides,
    // and never below its own size: what fitted still fits.
    if (grow > 1) {
        const float boxWidth = box.width * scale * 0.92f, boxHeight = box.height * scale;
        int larger = int(std::lround(float(pixelSize) * grow));
        Layout grown = LayOut(context, text, larger, bold);
        while (larger > pixelSize && (grown.Widest() > boxWidth || grown.Height() > boxHeight)) {
            // Widths grow about in step with the size: jump close to the fit, then step down.
            float fit = std::min(grown.Widest() > 0 ? boxWidth / grown.Widest() : 1.0f,
                                 grown.Height() > 0 ? boxHeight / grown.Height() : 1.0f);
            int next = std::min(larger - 1, int(std::floor(float(larger) * fit)));
            larger = std::max(next, pixelSize);
            grown = LayOut(context, text, larger, bold);
        }
        if (larger > pixelSize) {
            pixelSize = larger;
            layout = std::move(grown);
        }
    }
    if (shrink) {
        // Ink height as the layout check measures it: the last line counts to the font size only.
        auto inkHeight = [](const Layout& l, int size) {
            return l.LineHeight * float(l.Lines.size() - 1) + float(size);
        };
        const float boxWidth = box.width * scale, boxHeight = box.height * scale;
        while (pixelSize > MinShrunkPixels &&
               (layout.Widest() > boxWidth || inkHeight(layout, pixelSize) > boxHeight)) {
            float fit = std::min(layout.Widest() > 0 ? boxWidth / layout.Widest() : 1.0f,
                                 boxHeight / inkHeight(layout, pixelSize));
            pixelSize =
                std::max(MinShrunkPixels, std::min(pixelSize - 1, int(std::floor(float(pixelSize) * fit))));
            layout = LayOut(context, text, pixelSize, bold);
        }
    }
    return layout;
}
} // namespace

void Text::SetSizeScale(float scale) {
    // Values below 1 are kept but shrink no text, as LayOutInBox acts only on those above 1.
    Services::Current().Get<TextSizing>().Scale = std::max(scale, 0.1f);
}

float Text::SizeScale() {
    return Services::Current().Get<TextSizing>().Scale;
}

int Text::PixelSize(float scale) const {
    RectTransform* rt = GetRectTransform();
    // A font size of 24 at canvas scale 1.5 in a panel scaled to 0.5 gives 18 pixels. The absolute
    // value keeps a flipped text's size positive, and 0 stands for a missing rectangle.
    return rt ? int(std::lround(_fontSize * scale * std::fabs(rt->CanvasScale().y))) : 0;
}

Vec2 Text::DrawnSize(RenderContext& context, float scale) const {
    int pixelSize = PixelSize(scale);
    if (GetText().empty() || pixelSize < 4) {
        return {};
    }
    Layout layout = LayOutInBox(context, GetText(), _bold, _followsSizeScale ? SizeScale() : 1.0f,
                                _shrinkToFit, GetRectTransform()->CanvasRect(), scale, pixelSize);
    return {layout.Widest(), layout.LineHeight * float(layout.Lines.size() - 1) + float(pixelSize)};
}

void Text::Draw(RenderContext& context, float scale, float alpha) const {
    RectTransform* rt = GetRectTransform();
    Color color = DrawColor(alpha);
    if (!rt || GetText().empty() || color.a <= 0) {
        return;
    }
    Rect box = rt->CanvasRect();
    int pixelSize = PixelSize(scale);
    if (pixelSize < 4) {
        return;
    }
    Layout layout = LayOutInBox(context, GetText(), _bold, _followsSizeScale ? SizeScale() : 1.0f,
                                _shrinkToFit, box, scale, pixelSize);
    const float lineHeight = layout.LineHeight;
    const float iconSize = float(pixelSize);
    const auto& lines = layout.Lines;
    const auto& widths = layout.Widths;

    float left = box.x * scale, right = (box.x + box.width) * scale;
    float bottom = box.y * scale, top = (box.y + box.height) * scale;
    float blockHeight = lineHeight * float(lines.size());
    float y = _valign == TextVAlign::Top      ? top
              : _valign == TextVAlign::Bottom ? bottom + blockHeight
                                              : (top + bottom + blockHeight) * 0.5f;
    // A right-to-left layout mirrors the alignment with the rectangles, and a line's inline icons
    // follow its words in reading order (an icon after a word stands to its left).
    const bool mirrored = RectTransform::MirroredLayout();
    const TextAlign align = !mirrored                    ? _align
                            : _align == TextAlign::Left  ? TextAlign::Right
                            : _align == TextAlign::Right ? TextAlign::Left
                                                         : _align;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = align == TextAlign::Left    ? left
                  : align == TextAlign::Right ? right - widths[i]
                                              : (left + right - widths[i]) * 0.5f;
        float lineBottom = y - lineHeight;
        std::vector<const Piece*> pieces;
        for (const Piece& piece : lines[i]) {
            pieces.push_back(&piece);
        }
        if (mirrored) {
            std::reverse(pieces.begin(), pieces.end());
        }
        for (const Piece* shown : pieces) {
            const Piece& piece = *shown;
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
