#pragma once
// UTF-8, the encoding of every text in the game, to and from code points.

#include <string>
#include <string_view>

namespace fb {

// Decodes UTF-8; malformed bytes (cut-short, overlong, surrogates, past U+10FFFF) become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

} // namespace fb
