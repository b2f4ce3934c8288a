/*
 * Writes a battle order as a line of words and reads it back strictly. Parse walks the text with
 * one position that NextWord advances, and ReadNumber admits a single spelling per number, so a
 * text that Parse accepts is the one ToText writes for the result.
 */
#include "game/battle/BattleCommand.hpp"

#include <charconv>

namespace fb {

namespace {
constexpr int MaxNodePlace = 9999;
constexpr std::size_t MaxSenders = 256;

// The next space-separated word of text from at (advanced past it); empty at the end.
std::string_view NextWord(std::string_view text, std::size_t& at) {
    if (at >= text.size()) {
        return {};
    }
    std::size_t space = text.find(' ', at);
    std::string_view word = text.substr(at, space == text.npos ? text.npos : space - at);
    at = space == text.npos ? text.size() : space + 1;
    return word;
}

template <class T> bool ReadNumber(std::string_view word, T& out) {
    // Refuses signs and leading zeros, which from_chars would partly let through: "-5" and "007"
    // fail, "0" passes.
    if (word.empty() || word[0] < '0' || word[0] > '9' || (word.size() > 1 && word[0] == '0')) {
        return false;
    }
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // Overflow sets the error, and a rest such as the x in "12x" leaves end short of the word.
    return error == std::errc() && end == word.data() + word.size();
}
} // namespace

std::string BattleCommand::ToText() const {
    std::string text = "send";
    for (int node : From) {
        text += " " + std::to_string(node);
    }
    return text + " to " + std::to_string(Target) + " at " + std::to_string(Step);
}

std::optional<BattleCommand> BattleCommand::Parse(std::string_view text) {
    std::size_t at = 0;
    if (NextWord(text, at) != "send") {
        return std::nullopt;
    }
    BattleCommand command;
    // A text that ends before "to" yields an empty word, which ReadNumber refuses, so the loop
    // cannot run on.
    for (std::string_view word = NextWord(text, at); word != "to"; word = NextWord(text, at)) {
        int node = 0;
        if (!ReadNumber(word, node) || node > MaxNodePlace || command.From.size() == MaxSenders) {
            return std::nullopt;
        }
        command.From.push_back(node);
    }
    // NextWord also steps over the space after the step number, so a single trailing space leaves
    // nothing unread and needs its own check.
    if (command.From.empty() || !ReadNumber(NextWord(text, at), command.Target) ||
        command.Target > MaxNodePlace || NextWord(text, at) != "at" ||
        !ReadNumber(NextWord(text, at), command.Step) || at < text.size() || text.back() == ' ') {
        return std::nullopt;
    }
    return command;
}

} // namespace fb
