#include "engine/core/Catalogue.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace fb {

// ---- Plural rules ---------------------------------------------------------------------------------

struct PluralRule::Node {
    enum class Kind { Number, N, Not, Binary, Choice } What = Kind::Number;
    std::uint64_t Value = 0;
    std::string Op; // for Binary
    std::shared_ptr<const Node> A, B, C;

    std::uint64_t Eval(std::uint64_t n) const {
        switch (What) {
        case Kind::Number:
            return Value;
        case Kind::N:
            return n;
        case Kind::Not:
            return A->Eval(n) == 0 ? 1 : 0;
        case Kind::Choice:
            return A->Eval(n) != 0 ? B->Eval(n) : C->Eval(n);
        case Kind::Binary:
            break;
        }
        const std::uint64_t a = A->Eval(n);
        if (Op == "&&") {
            return a != 0 && B->Eval(n) != 0;
        }
        if (Op == "||") {
            return a != 0 || B->Eval(n) != 0;
        }
        const std::uint64_t b = B->Eval(n);
        if (Op == "==")
            return a == b;
        if (Op == "!=")
            return a != b;
        if (Op == "<")
            return a < b;
        if (Op == "<=")
            return a <= b;
        if (Op == ">")
            return a > b;
        if (Op == ">=")
            return a >= b;
        if (Op == "+")
            return a + b;
        if (Op == "-")
            return a - b;
        if (Op == "*")
            return a * b;
        if (Op == "/")
            return b == 0 ? 0 : a / b;
        if (Op == "%")
            return b == 0 ? 0 : a % b;
        return 0;
    }
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;

// Recursive descent over C's precedence levels, as far as plural rules use them.
class RuleParser {
public:
    explicit RuleParser(std::string_view text) : _text(text) {}

    NodePtr Parse(std::string* error) {
        NodePtr root = Ternary();
        Skip();
        if (root && _pos < _text.size() && _text[_pos] == ';') {
            ++_pos;
            Skip();
        }
        if (!root || _pos != _text.size()) {
            if (error) {
                *error = _error.empty() ? "unexpected text at offset " + std::to_string(_pos) : _error;
            }
            return nullptr;
        }
        return root;
    }

private:
    void Skip() {
        while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos]))) {
            ++_pos;
        }
    }
    bool Take(std::string_view token) {
        Skip();
        if (_text.substr(_pos, token.size()) != token) {
            return false;
        }
        // "<" must not swallow the first half of "<=", "!" not that of "!=".
        if (token.size() == 1 && _pos + 1 < _text.size() && _text[_pos + 1] == '=' &&
            (token == "<" || token == ">" || token == "!" || token == "=")) {
            return false;
        }
        _pos += token.size();
        return true;
    }
    static NodePtr Make(std::string op, NodePtr a, NodePtr b) {
        auto node = std::make_shared<PluralRule::Node>();
        node->What = PluralRule::Node::Kind::Binary;
        node->Op = std::move(op);
        node->A = std::move(a);
        node->B = std::move(b);
        return node;
    }
    NodePtr Fail(std::string what) {
        if (_error.empty()) {
            _error = std::move(what) + " at offset " + std::to_string(_pos);
        }
        return nullptr;
    }

    NodePtr Ternary() {
        NodePtr condition = Level(0);
        if (!condition || !Take("?")) {
            return condition;
        }
        NodePtr yes = Ternary();
        if (!yes || !Take(":")) {
            return yes ? Fail("expected ':'") : nullptr;
        }
        NodePtr no = Ternary();
        if (!no) {
            return nullptr;
        }
        auto node = std::make_shared<Node>();
        node->What = Node::Kind::Choice;
        node->A = condition;
        node->B = yes;
        node->C = no;
        return node;
    }
    using Node = PluralRule::Node;

    // Binary levels from loosest to tightest.
    NodePtr Level(int level) {
        static const std::vector<std::vector<std::string_view>> levels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == static_cast<int>(levels.size())) {
            return Unary();
        }
        NodePtr left = Level(level + 1);
        while (left) {
            bool matched = false;
            for (std::string_view op : levels[level]) {
                if (Take(op)) {
                    NodePtr right = Level(level + 1);
                    if (!right) {
                        return nullptr;
                    }
                    left = Make(std::string(op), left, right);
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                break;
            }
        }
        return left;
    }
    NodePtr Unary() {
        if (Take("!")) {
            NodePtr inner = Unary();
            if (!inner) {
                return nullptr;
            }
            auto node = std::make_shared<Node>();
            node->What = Node::Kind::Not;
            node->A = inner;
            return node;
        }
        if (Take("(")) {
            NodePtr inner = Ternary();
            if (!inner) {
                return nullptr;
            }
            return Take(")") ? inner : Fail("expected ')'");
        }
        Skip();
        if (_pos < _text.size() && _text[_pos] == 'n') {
            ++_pos;
            auto node = std::make_shared<Node>();
            node->What = Node::Kind::N;
            return node;
        }
        std::uint64_t value = 0;
        const char* begin = _text.data() + _pos;
        const auto [end, ec] = std::from_chars(begin, _text.data() + _text.size(), value);
        if (ec != std::errc() || end == begin) {
            return Fail("expected a number, n or '('");
        }
        _pos += static_cast<std::size_t>(end - begin);
        auto node = std::make_shared<Node>();
        node->Value = value;
        return node;
    }

    std::string_view _text;
    std::size_t _pos = 0;
    std::string _error;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

PluralRule::PluralRule() = default;
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(const PluralRule&) = default;
PluralRule& PluralRule::operator=(const PluralRule&) = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

std::optional<PluralRule> PluralRule::Parse(std::string_view header, std::string* error) {
    const auto fail = [&](std::string what) -> std::optional<PluralRule> {
        if (error) {
            *error = std::move(what);
        }
        return std::nullopt;
    };
    const std::size_t formsAt = header.find("nplurals");
    const std::size_t ruleAt = header.find("plural", formsAt == std::string_view::npos ? 0 : formsAt + 8);
    if (formsAt == std::string_view::npos || ruleAt == std::string_view::npos) {
        return fail("expected \"nplurals=N; plural=EXPRESSION;\"");
    }
    std::string_view forms = header.substr(formsAt + 8);
    forms = Trim(forms.substr(0, forms.find(';')));
    if (forms.empty() || forms.front() != '=') {
        return fail("expected '=' after nplurals");
    }
    forms = Trim(forms.substr(1));
    int count = 0;
    const auto [end, ec] = std::from_chars(forms.data(), forms.data() + forms.size(), count);
    if (ec != std::errc() || end != forms.data() + forms.size() || count < 1 || count > 6) {
        return fail("nplurals must be a whole number from 1 to 6");
    }
    std::string_view expression = Trim(header.substr(ruleAt + 6));
    if (expression.empty() || expression.front() != '=') {
        return fail("expected '=' after plural");
    }
    expression = Trim(expression.substr(1));
    std::string parseError;
    NodePtr root = RuleParser(expression).Parse(&parseError);
    if (!root) {
        return fail("plural expression: " + parseError);
    }
    PluralRule rule;
    rule._forms = count;
    rule._root = std::move(root);
    return rule;
}

int PluralRule::FormFor(std::uint64_t n) const {
    const std::uint64_t form = _root ? _root->Eval(n) : (n == 1 ? 0 : 1);
    return static_cast<int>(std::min<std::uint64_t>(form, static_cast<std::uint64_t>(_forms - 1)));
}

// ---- PO files ---------------------------------------------------------------------------------------

namespace {

// The text of a quoted PO string ("a\"b\n"), with its escapes undone. False when not a whole string.
bool Unquote(std::string_view text, std::string& out) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return false;
    }
    text = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            return false; // an unescaped quote inside
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

std::string Catalogue::Key(std::string_view context, std::string_view msgid) {
    std::string key(context);
    key += '\x04'; // gettext's own separator of context and id
    key += msgid;
    return key;
}

Catalogue Catalogue::Parse(std::string_view text, std::vector<std::string>* problems) {
    Catalogue catalogue;
    const auto problem = [&](int line, const std::string& what) {
        if (problems) {
            problems->push_back("line " + std::to_string(line) + ": " + what);
        }
    };

    struct Pending {
        Entry Item;
        std::map<int, std::string> Forms;
        bool Fuzzy = false;
        bool HasId = false;
        bool Broken = false;
        int Line = 0;
    } pending;
    std::string* target = nullptr; // the string continuation lines add to
    std::vector<Pending> read;

    const auto finish = [&] {
        if (pending.HasId && !pending.Broken) {
            read.push_back(std::move(pending));
        }
        pending = Pending{};
        target = nullptr;
    };

    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
            line.remove_prefix(3); // a byte-order mark some editors write
        }
        line = Trim(line);
        if (line.empty()) {
            if (pending.HasId) {
                finish();
            }
            continue;
        }
        if (line.front() == '#') {
            if (pending.HasId) {
                finish(); // comments begin the next entry
            }
            if (line.substr(0, 2) == "#,") {
                pending.Fuzzy = pending.Fuzzy || line.find("fuzzy") != std::string_view::npos;
            }
            continue; // translator and extracted comments, references, obsolete entries (#~)
        }
        if (line.front() == '"') {
            std::string piece;
            if (!target || !Unquote(line, piece)) {
                problem(lineNumber, target ? "malformed string" : "a string with no keyword before it");
                pending.Broken = pending.Broken || target;
                continue;
            }
            *target += piece;
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : line.substr(space);
        const bool startsEntry =
            keyword == "msgctxt" || (keyword == "msgid" && !target) || (keyword == "msgid" && pending.HasId);
        if (startsEntry && (pending.HasId || pending.Broken)) {
            finish();
        } else if (pending.Broken) {
            continue; // the rest of an entry already reported
        }
        std::string value;
        if (!Unquote(rest, value)) {
            problem(lineNumber, "malformed string after " + std::string(keyword));
            pending.Broken = true;
            target = nullptr;
            continue;
        }
        if (keyword == "msgctxt") {
            pending.Item.Context = std::move(value);
            pending.Line = lineNumber;
            target = &pending.Item.Context;
        } else if (keyword == "msgid") {
            pending.Item.Id = std::move(value);
            pending.HasId = true;
            if (pending.Line == 0) {
                pending.Line = lineNumber;
            }
            target = &pending.Item.Id;
        } else if (keyword == "msgid_plural" && pending.HasId) {
            pending.Item.IdPlural = std::move(value);
            target = &pending.Item.IdPlural;
        } else if (keyword == "msgstr" && pending.HasId) {
            std::string& form = pending.Forms[0];
            form = std::move(value);
            target = &form;
        } else if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']' && pending.HasId) {
            int index = -1;
            const std::string_view digits = keyword.substr(7, keyword.size() - 8);
            const auto [end2, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || end2 != digits.data() + digits.size() || index < 0 || index > 5) {
                problem(lineNumber, "bad plural index " + std::string(keyword));
                pending.Broken = true;
                target = nullptr;
                continue;
            }
            std::string& form = pending.Forms[index];
            form = std::move(value);
            target = &form;
        } else {
            problem(lineNumber, "unexpected " + std::string(keyword));
            pending.Broken = true;
            target = nullptr;
        }
    }
    finish();

    // The header (the entry with an empty id) gives the plural rule the others are checked against.
    for (const Pending& entry : read) {
        if (entry.Item.Id.empty() && entry.Item.Context.empty() && entry.Forms.count(0)) {
            catalogue._header = entry.Forms.at(0);
        }
    }
    if (const std::string rule = catalogue.HeaderField("Plural-Forms"); !rule.empty()) {
        std::string error;
        if (auto parsed = PluralRule::Parse(rule, &error)) {
            catalogue._plural = std::move(*parsed);
        } else {
            problem(1, "Plural-Forms: " + error);
        }
    }
    for (Pending& entry : read) {
        if (entry.Item.Id.empty()) {
            continue;
        }
        const bool plural = !entry.Item.IdPlural.empty();
        const int forms = plural ? catalogue._plural.Forms() : 1;
        bool complete = static_cast<int>(entry.Forms.size()) == forms;
        for (const auto& [index, form] : entry.Forms) {
            complete = complete && index < forms && !form.empty();
        }
        if (plural && !entry.Forms.empty() && static_cast<int>(entry.Forms.size()) != forms) {
            problem(entry.Line, "\"" + entry.Item.Id + "\" has " + std::to_string(entry.Forms.size()) +
                                    " plural forms where the header says " + std::to_string(forms));
        }
        if (!complete || entry.Fuzzy) {
            continue; // untranslated or unsure: English shows
        }
        for (auto& [index, form] : entry.Forms) {
            entry.Item.Forms.push_back(std::move(form));
        }
        std::string key = Key(entry.Item.Context, entry.Item.Id);
        catalogue._entries.insert_or_assign(std::move(key), std::move(entry.Item));
    }
    return catalogue;
}

const std::string* Catalogue::Find(std::string_view msgid, std::string_view context) const {
    const auto found = _entries.find(Key(context, msgid));
    return found == _entries.end() ? nullptr : &found->second.Forms.front();
}

const std::string* Catalogue::FindPlural(std::string_view msgid, std::uint64_t n,
                                         std::string_view context) const {
    const auto found = _entries.find(Key(context, msgid));
    if (found == _entries.end() || found->second.IdPlural.empty()) {
        return nullptr;
    }
    const auto& forms = found->second.Forms;
    return &forms[std::min<std::size_t>(static_cast<std::size_t>(_plural.FormFor(n)), forms.size() - 1)];
}

std::string Catalogue::HeaderField(std::string_view name) const {
    std::string_view header = _header;
    while (!header.empty()) {
        const std::size_t end = header.find('\n');
        const std::string_view line = header.substr(0, end);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == name) {
            return std::string(Trim(line.substr(colon + 1)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        header.remove_prefix(end + 1);
    }
    return {};
}

std::vector<const Catalogue::Entry*> Catalogue::Entries() const {
    std::vector<const Entry*> entries;
    entries.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) {
        entries.push_back(&entry);
    }
    return entries;
}

// ---- Placeholders -----------------------------------------------------------------------------------

std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return FormatText(pattern, std::vector<FormatArg>(args));
}

std::string FormatText(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                const auto arg = std::find_if(args.begin(), args.end(),
                                              [&](const FormatArg& a) { return a.Name == name; });
                if (arg != args.end()) {
                    out += arg->Value;
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::vector<std::string> PlaceholderNames(std::string_view pattern) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if ((pattern[i] == '{' || pattern[i] == '}') && i + 1 < pattern.size() &&
            pattern[i + 1] == pattern[i]) {
            ++i;
            continue;
        }
        if (pattern[i] != '{') {
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            break;
        }
        names.insert(std::string(pattern.substr(i + 1, close - i - 1)));
        i = close;
    }
    return {names.begin(), names.end()};
}

} // namespace fb
