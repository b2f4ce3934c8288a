/*
 * Splits a UI text into literal runs and icon names in one left-to-right scan. ParseTextMarkup
 * pairs each '<' with the next '>', SpriteName decides whether the body between them names an
 * icon, and AppendText collects whatever stays literal. The runs own their strings, so the input
 * view need not outlive the call.
 */
#include "engine/ui/TextMarkup.hpp"

#include <cctype>

namespace fb {

namespace {
std::string_view Trim(std::string_view s) {
    // The cast is needed because std::isspace is undefined for negative values, which UTF-8 bytes
    // become where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Quotes are removed only as a matching pair; the size check keeps a lone quote from counting
    // as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// The sprite name of a tag body ("sprite name=coin"), or empty when the tag is not a sprite tag.
std::string_view SpriteName(std::string_view body) {
    body = Trim(body);
    if (body.substr(0, 6) != "sprite") {
        return {};
    }
    std::string_view rest = body.substr(6);
    // The short form is tested before trimming, so a body like "sprite =coin" stays text.
    if (!rest.empty() && rest.front() == '=') {
        return Unquote(rest.substr(1));
    }
    rest = Trim(rest);
    if (rest.substr(0, 4) != "name") {
        return {};
    }
    rest = Trim(rest.substr(4));
    if (rest.empty() || rest.front() != '=') {
        return {};
    }
    return Unquote(rest.substr(1));
}

void AppendText(std::vector<TextRun>& runs, std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && !runs.back().IsSprite) {
        runs.back().Text.append(text);
    } else {
        runs.push_back({false, std::string(text)});
    }
}
} // namespace

std::vector<TextRun> ParseTextMarkup(std::string_view text) {
    std::vector<TextRun> runs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos) {
            AppendText(runs, text.substr(pos));
            break;
        }
        std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            AppendText(runs, text.substr(pos));
            break;
        }
        // "1 < 2 <sprite ...>": a '<' that another '<' follows before the '>' is a plain character.
        if (std::size_t next = text.find('<', open + 1); next < close) {
            // With one '<' at index 2 and the next at 6, characters 0 to 5 become text and the
            // scan resumes at 6.
            AppendText(runs, text.substr(pos, next - pos));
            pos = next;
            continue;
        }
        std::string_view name = SpriteName(text.substr(open + 1, close - open - 1));
        // A sprite tag whose name is empty also lands here and is shown as typed.
        if (name.empty()) {
            AppendText(runs, text.substr(pos, close + 1 - pos));
        } else {
            AppendText(runs, text.substr(pos, open - pos));
            runs.push_back({true, std::string(name)});
        }
        pos = close + 1;
    }
    return runs;
}

} // namespace fb
