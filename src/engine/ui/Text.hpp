#pragma once
// A UI text in DejaVu Sans (regular or bold): size in canvas units, colour, alignment inside its
// rectangle, lines split at '\n', and inline icons from <sprite name=...> tags (see TextMarkup.hpp)
// looked up in a process-wide table that the game fills.

#include <string>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace fb {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    void SetFontSize(float size) { _fontSize = size; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) { _align = align; }
    TextVAlign VAlign() const { return _valign; }
    void SetVAlign(TextVAlign align) { _valign = align; }

    // The icon drawn for <sprite name=...> (e.g. "coin" -> UI/coin.png); nullptr removes it.
    static void SetInlineSprite(const std::string& name, SpritePtr sprite);
    static SpritePtr InlineSprite(const std::string& name);

    // The player's text size for every text (1: as authored). A text drawn larger grows only as far as
    // its rectangle allows and never below its own size, so a text that fits keeps fitting.
    static void SetSizeScale(float scale);
    static float SizeScale();
    // Texts follow the player's size unless told not to (debug overlays, fixed art).
    void SetFollowsSizeScale(bool follows) { _followsSizeScale = follows; }
    // A text whose length is not known in advance (a coin count, a status line) is drawn smaller when
    // it would not fit its rectangle at its own size.
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

    void Draw(RenderContext& context, float scale, float alpha) const override;
    // The font size in pixels at this canvas scale (the panel's own scale applied).
    int PixelSize(float scale) const;
    // How big the text is drawn at this canvas scale, in pixels: its widest line, and its lines' height
    // with the last one counted to the font size (the spacing under it is not ink).
    Vec2 DrawnSize(RenderContext& context, float scale) const;

private:
    std::string _text;
    float _fontSize = 48;
    bool _bold = false;
    TextAlign _align = TextAlign::Center;
    TextVAlign _valign = TextVAlign::Middle;
    bool _followsSizeScale = true;
    bool _shrinkToFit = false;
};

} // namespace fb
