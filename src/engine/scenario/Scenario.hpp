#pragma once
// Scenario files: a list of steps that a headless (or windowed) run plays one after another.
//
//   exec <console command line>      wait <seconds>             wait-scene <name> [timeout]
//   wait-log "<text>" [timeout]      tap <object name | x y>    drag <from> <to>  (names or x y points)
//   key <name>                       type "<text>"              screenshot <file>
//   expect-log "<text>"              expect-texts-fit           expect-uncovered <panel>
//   expect-buttons-apart
//   expect-setting <key> <value>     expect-save <key> <value>  quit
//   press <at>   move <at>   release <at>   (a drag in parts, held between steps)
//
// Blank lines and lines starting with '#' are skipped. Waits and timeouts count frame time that a paused game
// keeps counting (headless, the same as game time while the game runs; default timeout 30 s).
// Parse errors name file:line and stop the run before anything plays (exit code 2); a failed
// expectation or a timeout names file:line and what differed (exit code 1).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

class SceneObject;

enum class StepKind {
    Exec,
    Wait,
    WaitScene,
    WaitLog,
    Tap,
    Drag,
    Press,
    Move,
    Release,
    Key,
    Type,
    Screenshot,
    ExpectLog,
    ExpectSetting,
    ExpectSave,
    ExpectTextsFit,
    ExpectUncovered,
    ExpectButtonsApart,
    Quit
};

// A point of a tap or drag: an object's name, or screen pixels (origin bottom-left).
struct StepTarget {
    std::string Name;
    std::optional<Vec2> Point;
};

struct ScenarioStep {
    StepKind Kind;
    int Line = 0;
    std::string Text;   // command line, scene, log text, key name, file, setting or save key
    std::string Value;  // expected value
    double Seconds = 0; // wait length or timeout
    StepTarget From, To;
};

struct Scenario {
    std::string File;
    std::vector<ScenarioStep> Steps;
};

struct ScenarioError {
    int Line = 0;
    std::string Message;
};

// Parses scenario text; on failure returns nullopt and fills error (line and message).
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& fileName,
                                      ScenarioError* error);

// Plays a scenario against the running engine, one call per frame before Engine::Frame.
class ScenarioRunner {
public:
    explicit ScenarioRunner(Scenario scenario);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Advances the current step; returns false once the run is over (see Finished/ExitCode).
    bool Update();
    bool Finished() const { return _finished; }
    int ExitCode() const { return _exitCode; }
    // "file:line: what went wrong", escaped for a terminal (Log::Escape).
    const std::string& FailureMessage() const { return _failure; }

    // Finds the screen point of a named object: the first resolver that answers wins (the UI registers
    // one for its rectangles); world objects fall back to the main camera's projection.
    using Resolver = std::function<std::optional<Vec2>(SceneObject&)>;
    static void AddTargetResolver(Resolver resolver);
    // Writes a PNG of the current frame; set by the renderer. Returns false with a reason on failure.
    using ScreenshotFn = std::function<bool(const std::string& file, std::string* error)>;
    static void SetScreenshotHandler(ScreenshotFn fn);
    // The layout checks, set by the renderer (they measure with the real fonts): every visible text
    // that overflows its rectangle, every visible button outside the named panel that it covers, and
    // every pair of visible buttons that partly overlap; each fault is one line naming the objects.
    using LayoutFaultsFn = std::function<std::vector<std::string>()>;
    using UncoveredFn = std::function<std::vector<std::string>(SceneObject& panel)>;
    static void SetLayoutChecks(LayoutFaultsFn textsFit, UncoveredFn uncovered, LayoutFaultsFn buttonsApart);

private:
    bool Fail(const ScenarioStep& step, const std::string& message);
    std::optional<Vec2> Resolve(const StepTarget& target, std::string* error) const;
    bool LogContains(const std::string& text) const;
    void Next();

    Scenario _scenario;
    std::size_t _index = 0;
    bool _stepStarted = false;
    double _stepStart = 0;
    int _dragFrame = 0;
    Vec2 _dragFrom{}, _dragTo{};
    bool _finished = false;
    int _exitCode = 0;
    std::string _failure;
    int _logSink = 0;
    std::vector<std::string> _log;
};

} // namespace fb
