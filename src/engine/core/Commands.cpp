#include "engine/core/Commands.hpp"

#include <charconv>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
struct Entry {
    CommandInfo Info;
    Commands::Handler Fn;
};
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

void Commands::Register(const std::string& name, const std::string& description, CommandArg arg,
                        Handler handler) {
    Registry()[name] = Entry{CommandInfo{name, description, arg}, std::move(handler)};
}

void Commands::Unregister(const std::string& name) {
    Registry().erase(name);
}

bool Commands::Has(const std::string& name) {
    return Registry().count(name) != 0;
}

std::vector<CommandInfo> Commands::List() {
    std::vector<CommandInfo> out;
    for (auto& [name, entry] : Registry()) {
        out.push_back(entry.Info);
    }
    return out;
}

void Commands::Clear() {
    Registry().clear();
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
        auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), intArg);
        if (arg.empty() || ec != std::errc() || p != arg.data() + arg.size()) {
            return fail("Command " + name + " needs an integer argument");
        }
        break;
    }
    case CommandArg::Bool:
        if (arg == "true" || arg == "1")
            boolArg = true;
        else if (arg == "false" || arg == "0")
            boolArg = false;
        else
            return fail("Command " + name + " needs true or false");
        break;
    }
    auto fn = it->second.Fn; // the handler may re-register commands
    fn(intArg, boolArg);
    return true;
}

} // namespace fb
