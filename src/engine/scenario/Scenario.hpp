#pragma once
// Scenario files: a list of steps that a headless (or windowed) run plays one after another.
//
//   exec <console command line>      wait <seconds>             wait-scene <name> [timeout]
//   wait-log "<text>" [timeout]      tap <object | x y>         drag <from> <to>  (objects or x y points)
//   key <name>                       type "<text>"              screenshot <file>
//   expect-log "<text>"              expect-texts-fit           expect-uncovered <panel>
//   expect-buttons-apart             expect-visible <object>    expect-hidden <object>
//   expect-text <object> "<text>"    expect-pixel <object | x y> #RRGGBB [tolerance]
//   expect-setting <key> <value>     expect-save <key> <value>  call <file>     quit
//   press <at>   move <at>   release <at>   (a drag in parts, held between steps)
//
// An object is named as "Name" or by the tail of its path, "Panel/Name". A point is in screen pixels
// (origin bottom-left) or, written "50% 25%", in hundredths of the screen's width and height.
// `tap <object>` fails when the tap would not reach the object: another panel covers it (the step names
// the cover) or, for a UI object, nothing there takes taps. `expect-visible` holds while the object is
// drawn (active, not faded out, on screen); `expect-hidden` when it is not, or no such object exists.
// `expect-text` compares the object's shown text (its own UI or world text, else the texts shown below
// it joined by " | "). `expect-pixel` draws the frame as a screenshot would and compares one pixel's
// colour, each channel within the tolerance (0-255, default 8); a failure saves the frame beside the
// screenshots. `call <file>` plays the steps of another file there (a path relative to the calling file).
// A relative screenshot name is written into the run's output folder (Scenario::OutputDir).
//
// Blank lines and lines starting with '#' are skipped. Waits and timeouts count frame time that a paused game
// keeps counting (headless, the same as game time while the game runs; default timeout 30 s).
// Parse errors name file:line and stop the run before anything plays (exit code 2); a failed
// expectation or a timeout names file:line and what differed (exit code 1).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

class Renderer;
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
    Zoom,
    Key,
    Type,
    Screenshot,
    ExpectLog,
    ExpectSetting,
    ExpectSave,
    ExpectTextsFit,
    ExpectUncovered,
    ExpectButtonsApart,
    ExpectVisible,
    ExpectHidden,
    ExpectText,
    ExpectPixel,
    Quit
};

// A point of a tap or drag: an object's name, or screen pixels (origin bottom-left), or fractions of
// the screen's size.
struct StepTarget {
    std::string Name;
    std::optional<Vec2> Point;
    bool Fraction = false;
};

struct ScenarioStep {
    StepKind Kind;
    std::string File; // the file the step was written in (a called file's steps keep theirs)
    int Line = 0;
    std::string Text;   // command line, scene, log text, key name, file, setting or save key, object
    std::string Value;  // expected value or text
    double Seconds = 0; // wait length or timeout; a zoom's factor
    StepTarget From, To;
    Color Colour{};    // expect-pixel's colour
    int Tolerance = 0; // expect-pixel's tolerance per channel, 0-255
};

struct Scenario {
    std::string File;
    std::vector<ScenarioStep> Steps;
    // Where relative screenshot names go (made when first written to); empty: the current directory.
    std::filesystem::path OutputDir;
};

struct ScenarioError {
    std::string File; // the file at fault: the scenario itself or a file it calls
    int Line = 0;
    std::string Message;
};

// Reads a called file's text; nullopt when it cannot be read.
using ScenarioFileReader = std::function<std::optional<std::string>(const std::filesystem::path& file)>;
// Reads a plain file from disk (nothing else: a folder or a pipe is not a scenario).
std::optional<std::string> ReadScenarioFile(const std::filesystem::path& file);

// Parses scenario text, with the steps of the files it calls in their places; on failure returns
// nullopt and fills error (file, line and message).
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& fileName,
                                      ScenarioError* error,
                                      const ScenarioFileReader& read = ReadScenarioFile);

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
    // The colour of a screen pixel in a frame drawn now (one drawing serves every probe of a frame).
    std::optional<Color> Probe(Vec2 point, std::string* error);
    std::filesystem::path OutputPath(const std::string& file) const;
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
    // A tap on a named object, checked once a frame has handled its press (taps made on consecutive
    // frames queue up: one press a frame): where the UI says the press landed, against the object and
    // its parents (ids taken when the tap was made, as the tap may close the object's panel).
    struct TapCheck {
        std::size_t Step = 0;
        std::vector<std::uint64_t> TargetIds; // the object's, then its parents'
        bool Ui = false;
        Vec2 Point{};
    };
    std::deque<TapCheck> _tapChecks;
    std::uint64_t _pressesSeen = 0;
    bool CheckTaps();
    std::unique_ptr<Renderer> _probe;
    std::uint64_t _probeFrame = ~std::uint64_t(0);
};

} // namespace fb
