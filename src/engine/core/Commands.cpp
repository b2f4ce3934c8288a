/*
 * Keeps one process-wide table of named commands and runs text lines against it. Execute trims a
 * line, takes its first word as the name, checks the rest against the argument kind given at
 * registration, tells the listener, then calls the handler with the parsed int or bool. A line
 * that fails a check reaches neither listener nor handler. The table is shared by all these calls
 * without a lock, so they must not overlap between threads.
 */
#include "engine/core/Commands.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
struct Entry {
    CommandInfo Info;
    Commands::Handler Fn;
    // Drawn from NextOrder once per name, so no two entries share a value and List needs no
    // tie-break.
    std::uint64_t Order = 0;
};
struct CommandTable {
    std::map<std::string, Entry> Entries;
    std::uint64_t NextOrder = 0;
    std::function<void(std::string_view)> Executed;
};
CommandTable& Table() {
    static CommandTable table;
    return table;
}
std::map<std::string, Entry>& Registry() {
    return Table().Entries;
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return at the end goes too, so a line from a file with CRLF endings still matches
    // its command.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

void Commands::Register(const std::string& name, const std::string& description, CommandArg arg,
                        Handler handler) {
    auto& table = Table();
    auto it = table.Entries.find(name);
    // NextOrder advances only for a new name: registering a, b and then a again leaves a at 0 and
    // b at 1.
    std::uint64_t order = it != table.Entries.end() ? it->second.Order : table.NextOrder++;
    table.Entries[name] = Entry{CommandInfo{name, description, arg}, std::move(handler), order};
}

bool Commands::Has(const std::string& name) {
    return Registry().count(name) != 0;
}

std::vector<CommandInfo> Commands::List() {
    std::vector<const Entry*> entries;
    for (auto& [name, entry] : Registry()) {
        entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry* a, const Entry* b) { return a->Order < b->Order; });
    std::vector<CommandInfo> out;
    for (const Entry* entry : entries) {
        out.push_back(entry->Info);
    }
    return out;
}

std::vector<std::string> Commands::Complete(std::string_view prefix) {
    std::vector<std::string> out;
    for (const CommandInfo& info : List()) {
        // substr stops at the end of the name, so a name shorter than prefix compares unequal. An
        // empty prefix matches every name.
        if (std::string_view(info.Name).substr(0, prefix.size()) == prefix) {
            out.push_back(info.Name);
        }
    }
    return out;
}

void Commands::Clear() {
    // The listener is carried across the reset; the commands go and the numbering starts again at
    // 0.
    auto executed = std::move(Table().Executed);
    Table() = CommandTable{};
    Table().Executed = std::move(executed);
}

void Commands::SetExecutedListener(std::function<void(std::string_view line)> listener) {
    Table().Executed = std::move(listener);
}

bool Commands::Execute(std::string_view line, std::string* error) {
    auto fail = [&](std::string why) {
        Log::Warning(why);
        if (error)
            *error = std::move(why);
        return false;
    };
    line = Trim(line);
    auto space = line.find_first_of(" \t");
    // Without a space or tab the position is npos, and substr takes the whole line as the name.
    std::string name(line.substr(0, space));
    std::string_view arg = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        return fail("Unknown command: " + name);
    }
    int intArg = 0;
    bool boolArg = false;
    switch (it->second.Info.Arg) {
    case CommandArg::None:
        if (!arg.empty())
            return fail("Command " + name + " takes no argument");
        break;
    case CommandArg::Int: {
        if (arg.empty()) {
            return fail("Command " + name + " needs an integer argument");
        }
        auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), intArg);
        if (ec == std::errc::result_out_of_range) {
            return fail("Command " + name + ": " + std::string(arg) + " is out of range (" +
                        std::to_string(std::numeric_limits<int>::min()) + " to " +
                        std::to_string(std::numeric_limits<int>::max()) + ")");
        }
        // The number must fill the whole argument: "12x" parses as 12 but stops at the x, so it is
        // refused. from_chars accepts no leading plus sign either.
        if (ec != std::errc() || p != arg.data() + arg.size()) {
            return fail("Command " + name + " needs an integer argument, not \"" + std::string(arg) + "\"");
        }
        break;
    }
    case CommandArg::Bool:
        if (arg == "true" || arg == "1")
            boolArg = true;
        else if (arg == "false" || arg == "0")
            boolArg = false;
        else if (arg.empty())
            return fail("Command " + name + " needs true or false");
        else
            return fail("Command " + name + " needs true or false, not \"" + std::string(arg) + "\"");
        break;
    }
    if (Table().Executed) {
        Table().Executed(line);
    }
    auto fn = it->second.Fn; // the handler may re-register commands
    fn(intArg, boolArg);
    return true;
}

} // namespace fb
