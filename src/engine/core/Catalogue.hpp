#pragma once
// A message catalogue read from a gettext PO file: the translations of one language, looked up by the
// English text (and a context where one English text needs two translations). Plural forms follow the
// file's own "Plural-Forms" rule, so a language with three forms (Russian) or one (Japanese) picks the
// right one for a count without any knowledge of the language here.
//
// Nothing here touches the C library's locale: the file is parsed as UTF-8 text and the plural rule is
// evaluated by a small interpreter of the C expressions PO headers use.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

// The "plural=" expression of a PO header, compiled once. Evaluating it for a count gives the index of
// the form to use; an index past the last form reads as the last one.
class PluralRule {
public:
    PluralRule(); // English: one form for 1, another for everything else
    ~PluralRule();
    PluralRule(const PluralRule&);
    PluralRule& operator=(const PluralRule&);
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;

    // Parses "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);". Null with *error set when the
    // text is not a rule this interpreter can run.
    static std::optional<PluralRule> Parse(std::string_view header, std::string* error = nullptr);

    int Forms() const { return _forms; }
    int FormFor(std::uint64_t n) const;

    struct Node;

private:
    int _forms = 2;
    std::shared_ptr<const Node> _root; // null: n != 1
};

class Catalogue {
public:
    // Parses the text of a PO file. Problems (a malformed line, a broken plural rule, a plural entry
    // with the wrong number of forms) are appended to problems with the line number; the entries read
    // before and after a bad one are kept. Entries with an empty translation or marked fuzzy are left
    // out, so the English text shows instead of a guess.
    static Catalogue Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

    // The translation of msgid, or null when the catalogue has none.
    const std::string* Find(std::string_view msgid, std::string_view context = {}) const;
    // The form for count n of the plural entry keyed by its English singular; null when absent.
    const std::string* FindPlural(std::string_view msgid, std::uint64_t n,
                                  std::string_view context = {}) const;

    // The header's fields ("Language", "Plural-Forms", ...), empty when absent.
    std::string HeaderField(std::string_view name) const;
    const PluralRule& Plural() const { return _plural; }
    std::size_t Size() const { return _entries.size(); }

    struct Entry {
        std::string Context;
        std::string Id;
        std::string IdPlural;
        std::vector<std::string> Forms; // one for a plain entry, Plural().Forms() for a plural one
    };
    // Every kept entry, in key order (for the catalogue checks).
    std::vector<const Entry*> Entries() const;

private:
    static std::string Key(std::string_view context, std::string_view msgid);
    std::map<std::string, Entry, std::less<>> _entries;
    std::string _header;
    PluralRule _plural;
};

// Replaces each {name} in pattern by the value given for it; "{{" and "}}" stand for literal braces. A
// name with no value is left as it is, so a missing argument shows instead of vanishing.
struct FormatArg {
    std::string Name;
    std::string Value;
};
std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args);
std::string FormatText(std::string_view pattern, const std::vector<FormatArg>& args);
// The placeholder names of a pattern, sorted, each once (for checking translations against English).
std::vector<std::string> PlaceholderNames(std::string_view pattern);

} // namespace fb
