#pragma once
// A UI text (regular or bold, each script in its own font; see Fonts.hpp): size in canvas units, colour,
// alignment inside its rectangle, lines split at '\n', and inline icons from <sprite name=...> tags (see
// TextMarkup.hpp) looked up in a process-wide table that the game fills.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Catalogue.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace fb {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    // What the text shows (a message in the player's current language).
    const std::string& GetText() const;
    // Shows this text as it is: numbers, names, what the player typed.
    void SetText(std::string text);
    // Shows a message of the catalogues in the player's language, with its {placeholders} filled, and
    // looks it up again whenever the language changes (the English text is the message's key). A message
    // shrinks to fit its box, as its length in another language is not known in advance.
    void SetMessage(std::string message, std::vector<FormatArg> args = {});
    // The same for a message about a count, in the form the language uses for n ("{n} coin", "{n} coins").
    void SetCountMessage(std::string singular, std::string plural, std::uint64_t n,
                         std::vector<FormatArg> args = {});
    // The English message shown, empty for a text set as it is.
    const std::string& Message() const { return _message; }
    float FontSize() const { return _fontSize; }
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
    mutable std::string _text;
    std::string _message;
    std::string _plural; // empty for a message that is not about a count
    std::uint64_t _count = 0;
    std::vector<FormatArg> _args;
    mutable std::uint64_t _language = 0; // the language generation _text was looked up in
    float _fontSize = 48;
    bool _bold = false;
    TextAlign _align = TextAlign::Center;
    TextVAlign _valign = TextVAlign::Middle;
    bool _followsSizeScale = true;
    bool _shrinkToFit = false;
};

} // namespace fb
