#pragma once
// An ad request's continuation: an ordered list of parameterless steps. Running it runs every step in
// order; steps added while it runs wait for the next run.

#include <functional>
#include <utility>
#include <vector>

namespace fb {

class AdAction {
public:
    using Step = std::function<void()>;

    void Append(Step step) { _steps.push_back(std::move(step)); }
    void Clear() { _steps.clear(); }
    bool Empty() const { return _steps.empty(); }
    int Count() const { return int(_steps.size()); }
    void Run() const {
        // A step may append to or clear this very action (a re-call of the broker does both).
        std::vector<Step> steps = _steps;
        for (const Step& step : steps) {
            if (step) {
                step();
            }
        }
    }

private:
    std::vector<Step> _steps;
};

} // namespace fb
