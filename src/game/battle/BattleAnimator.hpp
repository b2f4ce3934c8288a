#pragma once
// The animation state a battle character asks for: named triggers and integer parameters. The battle only
// records them; a presentation component may listen through OnTrigger.

#include <functional>
#include <map>
#include <string>

namespace fb {

class BattleAnimator {
public:
    void SetTrigger(const std::string& name) {
        ++_triggerCounts[name];
        if (OnTrigger) {
            OnTrigger(name);
        }
    }
    void SetInteger(const std::string& name, int value) { _integers[name] = value; }

    // How often a trigger was fired; 0 if never.
    int TriggerCount(const std::string& name) const {
        auto it = _triggerCounts.find(name);
        return it == _triggerCounts.end() ? 0 : it->second;
    }
    // The parameter's value, or fallback when it was never set.
    int GetInteger(const std::string& name, int fallback = 0) const {
        auto it = _integers.find(name);
        return it == _integers.end() ? fallback : it->second;
    }

    std::function<void(const std::string&)> OnTrigger;

private:
    std::map<std::string, int> _triggerCounts;
    std::map<std::string, int> _integers;
};

} // namespace fb
