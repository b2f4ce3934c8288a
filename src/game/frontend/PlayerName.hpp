#pragma once
// The name a player goes by in online matches: typed on the online screen, kept in the settings on this
// device only, and sent to nobody but the match the player joins, whose players see it over the
// player's balls. What a player types is cleaned to a name every client can show.

#include <functional>
#include <string>
#include <string_view>

namespace fb {

class PlayerName {
public:
    static constexpr const char* Key = "PlayerName";
    // At most this many characters (not bytes), so a name fits over a ball.
    static constexpr std::size_t MaxLength = 16;

    // The typed text as a name: control characters (line breaks, tabs, the invisible marks that turn
    // the writing direction) and characters `draws` refuses are left out, spaces at either end
    // dropped and runs of spaces made one, and the rest cut to MaxLength characters. Text that is not
    // UTF-8 loses its broken bytes.
    static std::string Clean(std::string_view typed, const std::function<bool(char32_t)>& draws);
    // Clean with the shipped fonts as the judge of what can be drawn.
    static std::string Clean(std::string_view typed);

    // The stored name, empty when the player has given none.
    static std::string Load();
    // Stores the name as cleaned, and returns it.
    static std::string Save(std::string_view typed);
};

} // namespace fb
