#pragma once
// Named commands with a description and an optional int or bool argument, run from the developer
// console and from scenario "exec" steps.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

enum class CommandArg { None, Int, Bool };

struct CommandInfo {
    std::string Name;
    std::string Description;
    CommandArg Arg = CommandArg::None;
};

class Commands {
public:
    using Handler = std::function<void(int intArg, bool boolArg)>;

    static void Register(const std::string& name, const std::string& description, CommandArg arg,
                         Handler handler);
    static bool Has(const std::string& name);
    // In order of first registration (registering a name again keeps its place).
    static std::vector<CommandInfo> List();
    // The registered names that start with prefix, in registration order.
    static std::vector<std::string> Complete(std::string_view prefix);
    // Parses "name [argument]" and runs it. Returns false (with the reason) for an unknown command or
    // a missing, malformed or out-of-range argument.
    static bool Execute(std::string_view line, std::string* error = nullptr);
    static void Clear();
    // Called with every line that runs (after its argument checks pass), before its handler; empty: none.
    static void SetExecutedListener(std::function<void(std::string_view line)> listener);
};

} // namespace fb
