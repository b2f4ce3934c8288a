#include "engine/scenario/Scenario.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Commands.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scenario/SceneQuery.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/UiPointer.hpp"

namespace fb {

namespace {

// Seconds that wait-scene and wait-log allow when their line names no timeout.
constexpr double DefaultTimeout = 30.0;
// Moves sent between the down and the up of a drag. With those two events a drag takes 14 calls of
// Update.
constexpr int DragMoveFrames = 12;

// A function-local static is built on first use, so a resolver can be registered during static
// initialisation of another source file without depending on link order.
std::vector<ScenarioRunner::Resolver>& Resolvers() {
    static std::vector<ScenarioRunner::Resolver> resolvers;
    return resolvers;
}
// Empty until SetScreenshotHandler is called; a screenshot step tests for that and fails instead
// of calling an empty function.
ScenarioRunner::ScreenshotFn& ScreenshotHandler() {
    static ScenarioRunner::ScreenshotFn fn;
    return fn;
}
// The three layout checks as registered from outside. An empty one makes its step fail rather than
// pass unchecked.
struct LayoutCheckFns {
    ScenarioRunner::LayoutFaultsFn TextsFit;
    ScenarioRunner::UncoveredFn Uncovered;
    ScenarioRunner::LayoutFaultsFn ButtonsApart;
};
LayoutCheckFns& LayoutChecks() {
    static LayoutCheckFns fns;
    return fns;
}
// What a layout check step found, all of it, one fault a line; empty when it passes.
std::string LayoutFailure(const ScenarioStep& step) {
    const LayoutCheckFns& checks = LayoutChecks();
    std::vector<std::string> faults;
    std::string what;
    if (step.Kind == StepKind::ExpectUncovered) {
        SceneObject* panel = World::Current().FindObject(step.Text);
        // One branch serves both causes. When the check and the panel are both missing, the
        // message names the missing renderer.
        if (!checks.Uncovered || !panel) {
            return checks.Uncovered ? "expect-uncovered: no active object named '" + step.Text + "'"
                                    : "expect-uncovered: no renderer in this build";
        }
        faults = checks.Uncovered(*panel);
        what = "'" + step.Text + "' covers buttons it does not own";
    } else {
        const bool texts = step.Kind == StepKind::ExpectTextsFit;
        const ScenarioRunner::LayoutFaultsFn& check = texts ? checks.TextsFit : checks.ButtonsApart;
        if (!check) {
            return std::string(texts ? "expect-texts-fit" : "expect-buttons-apart") +
                   ": no renderer in this build";
        }
        faults = check();
        what = texts ? "texts overflow their boxes" : "buttons overlap";
    }
    // The empty string is the pass result, and Update takes any other text as a failure.
    if (faults.empty()) {
        return {};
    }
    what += ":";
    for (const std::string& f : faults) {
        what += "\n  " + f;
    }
    return what;
}

// Quoted is kept beside the text so that ParseTarget can tell the name "12" from the coordinate
// 12.
struct Token {
    std::string Text;
    bool Quoted = false;
};

// Splits on blanks; "double quotes" keep blanks, with \" and \\ as escapes.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting the carriage return as a blank lets files with Windows line ends parse the same
        // way.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.Quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // The character after a backslash is taken as it is, so \n inside quotes gives the
                // letter n, not a line break.
                if (d == '\\' && i < line.size()) {
                    t.Text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.Text += d;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
        } else {
            // Only a blank ends an unquoted token, so a quote in the middle is ordinary text: ab"c
            // d" gives the two tokens ab"c and d".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                t.Text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts the text only if all of it is one finite number. "12px" fails because characters are
// left over, and "inf" or "nan" fail the isfinite test although from_chars can read them.
bool ParseNumber(const std::string& s, double& value) {
    if (s.empty()) {
        return false;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(value);
}

// A coordinate: a number of pixels, or of hundredths of the screen ("25%").
bool ParseCoordinate(const std::string& s, double& value, bool& percent) {
    percent = !s.empty() && s.back() == '%';
    return ParseNumber(percent ? s.substr(0, s.size() - 1) : s, value);
}

// Reads a target at tokens[i]: a name, or two coordinates (both pixels or both percentages).
bool ParseTarget(const std::vector<Token>& tokens, std::size_t& i, StepTarget& target, std::string& error) {
    if (i >= tokens.size()) {
        error = "missing target (an object name or x y)";
        return false;
    }
    double x;
    bool percentX;
    if (!tokens[i].Quoted && ParseCoordinate(tokens[i].Text, x, percentX)) {
        double y;
        bool percentY;
        if (i + 1 >= tokens.size() || !ParseCoordinate(tokens[i + 1].Text, y, percentY)) {
            error = "a point needs two numbers: x y";
            return false;
        }
        if (percentX != percentY) {
            error = "a point is in pixels or in percentages of the screen, not both";
            return false;
        }
        target.Fraction = percentX;
        target.Point = percentX ? Vec2{float(x / 100), float(y / 100)} : Vec2{float(x), float(y)};
        i += 2;
        return true;
    }
    target.Name = tokens[i].Text;
    ++i;
    return true;
}

// "#RRGGBB" as a colour.
bool ParseColour(const std::string& s, Color& colour) {
    if (s.size() != 7 || s[0] != '#') {
        return false;
    }
    float channels[3];
    for (int c = 0; c < 3; ++c) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + 2 * c, s.data() + 3 + 2 * c, value, 16);
        if (ec != std::errc() || p != s.data() + 3 + 2 * c) {
            return false;
        }
        channels[c] = float(value) / 255.0f;
    }
    colour = {channels[0], channels[1], channels[2], 1.0f};
    return true;
}

std::string Hex(Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

// Calls nest at most this deep: deeper is a file that calls itself, one way or another.
constexpr int MaxCallDepth = 8;

bool ParseInto(std::string_view text, const std::string& fileName, const ScenarioFileReader& read, int depth,
               std::vector<ScenarioStep>& steps, ScenarioError* error);

} // namespace

namespace {

bool ParseInto(std::string_view text, const std::string& fileName, const ScenarioFileReader& read, int depth,
               std::vector<ScenarioStep>& steps, ScenarioError* error) {
    int lineNo = 0;
    std::size_t pos = 0;
    auto fail = [&](const std::string& message) {
        if (error) {
            error->File = fileName;
            error->Line = lineNo;
            error->Message = message;
        }
        return false;
    };
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        if (line.find('\0') != std::string_view::npos) {
            return fail("unexpected NUL byte");
        }
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() &&
               (trimmed.back() == ' ' || trimmed.back() == '\t' || trimmed.back() == '\r')) {
            trimmed.remove_suffix(1);
        }
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        std::vector<Token> tokens;
        std::string why;
        if (!Tokenize(trimmed, tokens, why)) {
            return fail(why);
        }
        const std::string& verb = tokens[0].Text;
        ScenarioStep step{};
        step.File = fileName;
        step.Line = lineNo;
        std::size_t i = 1;
        auto timeoutAt = [&](std::size_t k) -> bool {
            step.Seconds = DefaultTimeout;
            if (k < tokens.size()) {
                if (!ParseNumber(tokens[k].Text, step.Seconds) || step.Seconds < 0) {
                    why = "timeout must be a number of seconds, got '" + tokens[k].Text + "'";
                    return false;
                }
                ++k;
            }
            if (k < tokens.size()) {
                why = "unexpected '" + tokens[k].Text + "'";
                return false;
            }
            return true;
        };
        auto exactly = [&](std::size_t n) -> bool {
            if (tokens.size() != n + 1) {
                why = verb + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
                      std::to_string(tokens.size() - 1);
                return false;
            }
            return true;
        };
        if (verb == "exec") {
            step.Kind = StepKind::Exec;
            std::string_view rest = trimmed.substr(4);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                rest.remove_prefix(1);
            if (rest.empty()) {
                return fail("exec needs a command line");
            }
            step.Text = std::string(rest);
        } else if (verb == "type") {
            // Typed as a keyboard would, into whatever text field has the keyboard.
            step.Kind = StepKind::Type;
            if (!exactly(1))
                return fail(why);
            step.Text = tokens[1].Text;
        } else if (verb == "wait") {
            step.Kind = StepKind::Wait;
            if (!exactly(1))
                return fail(why);
            if (!ParseNumber(tokens[1].Text, step.Seconds) || step.Seconds < 0) {
                return fail("wait needs a number of seconds, got '" + tokens[1].Text + "'");
            }
        } else if (verb == "wait-scene" || verb == "wait-log") {
            step.Kind = verb == "wait-scene" ? StepKind::WaitScene : StepKind::WaitLog;
            if (tokens.size() < 2)
                return fail(verb + " needs " + (verb == "wait-scene" ? "a scene name" : "a quoted text"));
            step.Text = tokens[1].Text;
            if (!timeoutAt(2))
                return fail(why);
        } else if (verb == "tap") {
            step.Kind = StepKind::Tap;
            if (!ParseTarget(tokens, i, step.From, why))
                return fail(why);
            if (i != tokens.size())
                return fail("unexpected '" + tokens[i].Text + "'");
        } else if (verb == "drag") {
            step.Kind = StepKind::Drag;
            if (!ParseTarget(tokens, i, step.From, why) || !ParseTarget(tokens, i, step.To, why))
                return fail(why);
            if (i != tokens.size())
                return fail("unexpected '" + tokens[i].Text + "'");
        } else if (verb == "press" || verb == "move" || verb == "release") {
            // A drag in parts, so a screenshot can catch it while the finger is down.
            step.Kind = verb == "press"  ? StepKind::Press
                        : verb == "move" ? StepKind::Move
                                         : StepKind::Release;
            if (!ParseTarget(tokens, i, step.From, why))
                return fail(why);
            if (i != tokens.size())
                return fail("unexpected '" + tokens[i].Text + "'");
        } else if (verb == "zoom") {
            // zoom TARGET FACTOR: the wheel or a pinch about a point (above 1: closer).
            step.Kind = StepKind::Zoom;
            if (!ParseTarget(tokens, i, step.From, why))
                return fail(why);
            if (i + 1 != tokens.size() || !ParseNumber(tokens[i].Text, step.Seconds) ||
                !(step.Seconds > 0.01) || !(step.Seconds < 100))
                return fail("zoom needs a place and a factor above 0.01 and below 100");
        } else if (verb == "key") {
            step.Kind = StepKind::Key;
            if (!exactly(1))
                return fail(why);
            if (KeyFromName(tokens[1].Text) == Key::None)
                return fail("unknown key '" + tokens[1].Text + "'");
            step.Text = tokens[1].Text;
        } else if (verb == "screenshot") {
            step.Kind = StepKind::Screenshot;
            if (!exactly(1))
                return fail(why);
            step.Text = tokens[1].Text;
        } else if (verb == "expect-log") {
            step.Kind = StepKind::ExpectLog;
            if (!exactly(1))
                return fail(why);
            step.Text = tokens[1].Text;
        } else if (verb == "expect-setting" || verb == "expect-save") {
            step.Kind = verb == "expect-setting" ? StepKind::ExpectSetting : StepKind::ExpectSave;
            if (!exactly(2))
                return fail(why);
            step.Text = tokens[1].Text;
            step.Value = tokens[2].Text;
        } else if (verb == "expect-texts-fit") {
            step.Kind = StepKind::ExpectTextsFit;
            if (!exactly(0))
                return fail(why);
        } else if (verb == "expect-buttons-apart") {
            step.Kind = StepKind::ExpectButtonsApart;
            if (!exactly(0))
                return fail(why);
        } else if (verb == "expect-uncovered") {
            step.Kind = StepKind::ExpectUncovered;
            if (!exactly(1))
                return fail(why);
            step.Text = tokens[1].Text;
        } else if (verb == "expect-visible" || verb == "expect-hidden") {
            step.Kind = verb == "expect-visible" ? StepKind::ExpectVisible : StepKind::ExpectHidden;
            if (!exactly(1))
                return fail(why);
            step.Text = tokens[1].Text;
        } else if (verb == "expect-text") {
            step.Kind = StepKind::ExpectText;
            if (!exactly(2))
                return fail(why);
            step.Text = tokens[1].Text;
            step.Value = tokens[2].Text;
        } else if (verb == "expect-pixel") {
            step.Kind = StepKind::ExpectPixel;
            if (!ParseTarget(tokens, i, step.From, why))
                return fail(why);
            if (i >= tokens.size() || !ParseColour(tokens[i].Text, step.Colour))
                return fail("expect-pixel needs a colour as #RRGGBB after the point");
            step.Value = tokens[i++].Text;
            step.Tolerance = 8;
            if (i < tokens.size()) {
                double tolerance;
                if (!ParseNumber(tokens[i].Text, tolerance) || tolerance < 0 || tolerance > 255)
                    return fail("tolerance must be a number from 0 to 255, got '" + tokens[i].Text + "'");
                step.Tolerance = int(tolerance);
                ++i;
            }
            if (i != tokens.size())
                return fail("unexpected '" + tokens[i].Text + "'");
        } else if (verb == "call") {
            if (!exactly(1))
                return fail(why);
            if (depth >= MaxCallDepth)
                return fail("calls nest deeper than " + std::to_string(MaxCallDepth) +
                            " files (a file calls itself?)");
            std::filesystem::path called = std::filesystem::path(fileName).parent_path() / tokens[1].Text;
            std::optional<std::string> calledText = read(called);
            if (!calledText)
                return fail("cannot read the called file " + called.string());
            if (!ParseInto(*calledText, called.string(), read, depth + 1, steps, error))
                return false;
            continue;
        } else if (verb == "quit") {
            step.Kind = StepKind::Quit;
            if (!exactly(0))
                return fail(why);
        } else {
            return fail("unknown step '" + verb + "'");
        }
        steps.push_back(std::move(step));
    }
    return true;
}

} // namespace

std::optional<std::string> ReadScenarioFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<Scenario> ParseScenario(std::string_view text, const std::string& fileName,
                                      ScenarioError* error, const ScenarioFileReader& read) {
    Scenario scenario;
    scenario.File = fileName;
    if (!ParseInto(text, fileName, read, 0, scenario.Steps, error)) {
        return std::nullopt;
    }
    return scenario;
}

// --- runner ------------------------------------------------------------------------------------------

void ScenarioRunner::AddTargetResolver(Resolver resolver) {
    // Resolvers are asked in the order they were added, and the first that gives a point wins, so
    // a more specific one has to be added earlier.
    Resolvers().push_back(std::move(resolver));
}

// Replaces all three checks together; passing an empty function switches that check back to
// failing its step.
void ScenarioRunner::SetLayoutChecks(LayoutFaultsFn textsFit, UncoveredFn uncovered,
                                     LayoutFaultsFn buttonsApart) {
    LayoutChecks().TextsFit = std::move(textsFit);
    LayoutChecks().Uncovered = std::move(uncovered);
    LayoutChecks().ButtonsApart = std::move(buttonsApart);
}

void ScenarioRunner::SetScreenshotHandler(ScreenshotFn fn) {
    ScreenshotHandler() = std::move(fn);
}

ScenarioRunner::ScenarioRunner(Scenario scenario)
    : _scenario(std::move(scenario)), _pressesSeen(UiPointer::LastPress().Count) {
    _logSink = Log::AddSink([this](LogLevel, std::string_view line) { _log.emplace_back(line); });
}

// Without this the log would go on calling into a destroyed runner.
ScenarioRunner::~ScenarioRunner() {
    Log::RemoveSink(_logSink);
}

// Searches everything logged since construction, not just since the current step began. A wait-log
// therefore passes at once if its text was logged earlier. The text must lie within a single
// entry.
bool ScenarioRunner::LogContains(const std::string& text) const {
    for (const auto& line : _log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool ScenarioRunner::Fail(const ScenarioStep& step, const std::string& message) {
    const std::string failure = step.File + ":" + std::to_string(step.Line) + ": " + message;
    Log::Error(failure);
    // It quotes the scenario and what the game showed: escaped like a log line for the terminal.
    _failure = Log::Escape(failure);
    _finished = true;
    _exitCode = 1;
    return false;
}

// Moves on and clears the state that belongs to one step. A step left without this would hand its
// start time and drag frame to the next one.
void ScenarioRunner::Next() {
    ++_index;
    _stepStarted = false;
    _dragFrame = 0;
}

std::optional<Vec2> ScenarioRunner::Resolve(const StepTarget& target, std::string* error) const {
    if (target.Point) {
        if (target.Fraction) {
            return Vec2{target.Point->x * float(Screen::Width()), target.Point->y * float(Screen::Height())};
        }
        return target.Point;
    }
    SceneObject* object = SceneQuery::Find(World::Current(), target.Name);
    if (!object) {
        *error = "no active object named '" + target.Name + "'";
        return std::nullopt;
    }
    for (const auto& resolver : Resolvers()) {
        if (auto p = resolver(*object)) {
            return p;
        }
    }
    if (Camera* camera = Camera::Main()) {
        return camera->WorldToScreen(object->Position()).XY();
    }
    *error = "no camera to find '" + target.Name + "' on screen";
    return std::nullopt;
}

std::filesystem::path ScenarioRunner::OutputPath(const std::string& file) const {
    std::filesystem::path path(file);
    if (!path.is_relative() || _scenario.OutputDir.empty()) {
        return path;
    }
    // The run's output folder (and a folder the name asks for inside it) is made on first use; a folder
    // named by an absolute path is the caller's to make.
    path = _scenario.OutputDir / path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

std::optional<Color> ScenarioRunner::Probe(Vec2 point, std::string* error) {
    const int x = int(std::floor(point.x)), y = int(std::floor(point.y));
    if (x < 0 || y < 0 || x >= Screen::Width() || y >= Screen::Height()) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "(%d, %d) is off the %dx%d screen", x, y, Screen::Width(),
                      Screen::Height());
        *error = buffer;
        return std::nullopt;
    }
    if (!_probe || _probe->Width() != Screen::Width() || _probe->Height() != Screen::Height()) {
        _probe = Renderer::Offscreen(Screen::Width(), Screen::Height());
        _probeFrame = ~std::uint64_t(0);
    }
    if (!_probe) {
        *error = "no off-screen renderer";
        return std::nullopt;
    }
    if (_probeFrame != Time::FrameCount()) {
        _probe->SetOverlay(Services::Current().Get<ScreenOverlay>().Text);
        _probe->DrawFrame(World::Current());
        _probeFrame = Time::FrameCount();
    }
    return _probe->PixelAt(x, y);
}

// Drops blanks and square brackets so that lists compare by content: "[1, 2]" and "1,2" both
// become "1,2".
static std::string Normalise(std::string s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '[' && c != ']')
            out += c;
    }
    return out;
}

bool ScenarioRunner::CheckTaps() {
    const UiPress& press = UiPointer::LastPress();
    if (press.Count == _pressesSeen) {
        return true;
    }
    _pressesSeen = press.Count;
    // Taps the UI never saw (a frame without canvases) go unchecked; nothing of the UI covered them.
    auto same = [&](const TapCheck& c) {
        return std::fabs(c.Point.x - press.Position.x) < 0.01f &&
               std::fabs(c.Point.y - press.Position.y) < 0.01f;
    };
    auto match = std::find_if(_tapChecks.begin(), _tapChecks.end(), same);
    if (match == _tapChecks.end()) {
        return true; // a drag's or a press step's press
    }
    TapCheck check = std::move(*match);
    _tapChecks.erase(_tapChecks.begin(), match + 1);
    const ScenarioStep& step = _scenario.Steps[check.Step];
    char at[64];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", double(check.Point.x), double(check.Point.y));
    std::string miss = "tap: the tap misses '" + step.From.Name + "': ";
    if (press.TakerIds.empty()) {
        return !check.Ui || Fail(step, miss + "nothing takes a tap" + at);
    }
    if (!check.Ui) {
        return Fail(step, miss + "it lies under '" + press.TakerPath + "'" + at);
    }
    auto holds = [](const std::vector<std::uint64_t>& ids, std::uint64_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // The object itself, a part of it (its label) or what it is part of (a button whose label it is).
    const bool reached =
        holds(press.TakerIds, check.TargetIds.front()) || holds(check.TargetIds, press.TakerIds.front());
    return reached || Fail(step, miss + "it is covered by '" + press.TakerPath + "'" + at);
}

bool ScenarioRunner::Update() {
    if (!_finished && !CheckTaps()) {
        return false;
    }
    while (!_finished) {
        if (_index >= _scenario.Steps.size()) {
            _finished = true;
            return false;
        }
        const ScenarioStep& step = _scenario.Steps[_index];
        if (!_stepStarted) {
            _stepStarted = true;
            _stepStart = Time::RealTimeSinceStartup();
        }
        double elapsed = Time::RealTimeSinceStartup() - _stepStart;
        std::string error;
        switch (step.Kind) {
        case StepKind::Exec:
            if (!Commands::Execute(step.Text, &error)) {
                return Fail(step, "exec failed: " + error);
            }
            Next();
            break;
        case StepKind::Wait:
            if (elapsed + 1e-9 < step.Seconds) {
                return true;
            }
            Next();
            break;
        case StepKind::WaitScene:
            if (World::Current().ActiveScene() == step.Text) {
                Next();
                break;
            }
            if (elapsed > step.Seconds) {
                return Fail(step, "timed out after " + std::to_string(int(step.Seconds)) +
                                      " s waiting for scene '" + step.Text + "' (active scene: '" +
                                      World::Current().ActiveScene() + "')");
            }
            return true;
        case StepKind::WaitLog:
            if (LogContains(step.Text)) {
                Next();
                break;
            }
            if (elapsed > step.Seconds) {
                return Fail(step, "timed out after " + std::to_string(int(step.Seconds)) +
                                      " s waiting for log \"" + step.Text + "\"");
            }
            return true;
        case StepKind::Tap: {
            auto p = Resolve(step.From, &error);
            if (!p)
                return Fail(step, "tap: " + error);
            if (!step.From.Point) {
                SceneObject* target = SceneQuery::Find(World::Current(), step.From.Name);
                TapCheck check{_index, {}, SceneQuery::IsUi(*target), *p};
                for (SceneObject* o = target; o; o = o->Parent()) {
                    check.TargetIds.push_back(o->Id());
                }
                _tapChecks.push_back(std::move(check));
            }
            Input::InjectPointerDown(*p);
            Input::InjectPointerUp(*p);
            Next();
            return true;
        }
        case StepKind::Drag: {
            if (_dragFrame == 0) {
                auto from = Resolve(step.From, &error);
                if (!from)
                    return Fail(step, "drag from: " + error);
                auto to = Resolve(step.To, &error);
                if (!to)
                    return Fail(step, "drag to: " + error);
                _dragFrom = *from;
                _dragTo = *to;
                Input::InjectPointerDown(_dragFrom);
            } else if (_dragFrame <= DragMoveFrames) {
                float t = float(_dragFrame) / float(DragMoveFrames);
                Input::InjectPointerMove(_dragFrom + (_dragTo - _dragFrom) * t);
            } else {
                Input::InjectPointerUp(_dragTo);
                Next();
                return true;
            }
            ++_dragFrame;
            return true;
        }
        case StepKind::Press:
        case StepKind::Move:
        case StepKind::Release: {
            auto p = Resolve(step.From, &error);
            if (!p)
                return Fail(step, "pointer: " + error);
            if (step.Kind == StepKind::Press) {
                Input::InjectPointerDown(*p);
            } else if (step.Kind == StepKind::Move) {
                Input::InjectPointerMove(*p);
            } else {
                Input::InjectPointerUp(*p);
            }
            Next();
            return true;
        }
        case StepKind::Zoom: {
            auto p = Resolve(step.From, &error);
            if (!p)
                return Fail(step, "zoom: " + error);
            Input::InjectZoom(*p, float(step.Seconds));
            Next();
            return true;
        }
        case StepKind::Key:
            Input::InjectKey(KeyFromName(step.Text));
            Next();
            return true;
        case StepKind::Type:
            Input::InjectText(step.Text);
            Next();
            return true;
        case StepKind::Screenshot:
            if (!ScreenshotHandler()) {
                return Fail(step, "screenshot: no renderer in this build");
            }
            if (!ScreenshotHandler()(OutputPath(step.Text).string(), &error)) {
                return Fail(step, "screenshot: " + error);
            }
            Next();
            break;
        case StepKind::ExpectTextsFit:
        case StepKind::ExpectButtonsApart:
        case StepKind::ExpectUncovered: {
            std::string failure = LayoutFailure(step);
            if (!failure.empty()) {
                return Fail(step, failure);
            }
            Next();
            break;
        }
        case StepKind::ExpectVisible:
        case StepKind::ExpectHidden: {
            const bool wanted = step.Kind == StepKind::ExpectVisible;
            SceneObject* object = SceneQuery::Find(World::Current(), step.Text, true);
            const bool shown = object && SceneQuery::Shown(*object);
            if (shown != wanted) {
                return Fail(step, !object  ? "no object named '" + step.Text + "'"
                                  : wanted ? "'" + SceneQuery::PathOf(*object) + "' is not shown" +
                                                 (object->ActiveInHierarchy() ? " (faded out or off screen)"
                                                                              : " (inactive)")
                                           : "'" + SceneQuery::PathOf(*object) + "' is shown");
            }
            Next();
            break;
        }
        case StepKind::ExpectText: {
            SceneObject* object = SceneQuery::Find(World::Current(), step.Text);
            if (!object) {
                return Fail(step, "expect-text: no active object named '" + step.Text + "'");
            }
            std::optional<std::string> shown = SceneQuery::ShownText(*object);
            if (shown != step.Value) {
                return Fail(step, "'" + SceneQuery::PathOf(*object) + "' shows " +
                                      (shown ? "\"" + *shown + "\"" : std::string("no text")) +
                                      ", expected \"" + step.Value + "\"");
            }
            Next();
            break;
        }
        case StepKind::ExpectPixel: {
            auto p = Resolve(step.From, &error);
            std::optional<Color> colour = p ? Probe(*p, &error) : std::nullopt;
            if (!colour) {
                return Fail(step, "expect-pixel: " + error);
            }
            auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            const int diff = std::max({std::abs(channel(colour->r) - channel(step.Colour.r)),
                                       std::abs(channel(colour->g) - channel(step.Colour.g)),
                                       std::abs(channel(colour->b) - channel(step.Colour.b))});
            if (diff > step.Tolerance) {
                // The frame the probe read, to look at beside the screenshots.
                std::string frame = std::filesystem::path(step.File).stem().string() + "_line" +
                                    std::to_string(step.Line) + ".png";
                std::string saved, why;
                if (_probe->SavePng(OutputPath(frame).string(), &why)) {
                    saved = " (the frame: " + OutputPath(frame).string() + ")";
                }
                char at[48];
                std::snprintf(at, sizeof at, "(%.0f, %.0f)", double(p->x), double(p->y));
                return Fail(step, std::string("pixel at ") + at +
                                      (step.From.Name.empty() ? "" : " ('" + step.From.Name + "')") + " is " +
                                      Hex(*colour) + ", expected " + step.Value + " within " +
                                      std::to_string(step.Tolerance) + saved);
            }
            Next();
            break;
        }
        case StepKind::ExpectLog:
            if (!LogContains(step.Text)) {
                return Fail(step, "expected a log line containing \"" + step.Text + "\"");
            }
            Next();
            break;
        case StepKind::ExpectSetting:
        case StepKind::ExpectSave: {
            Stores* stores = Stores::Current();
            if (!stores) {
                return Fail(step, "no stores in this run");
            }
            bool isSetting = step.Kind == StepKind::ExpectSetting;
            KeyValueStore& store = isSetting ? stores->SettingsStore() : stores->Save();
            const char* what = isSetting ? "setting" : "save key";
            auto kind = store.KindOf(step.Text);
            if (!kind) {
                return Fail(step,
                            std::string(what) + " '" + step.Text + "' is not set, expected " + step.Value);
            }
            std::string actual;
            bool same = false;
            switch (*kind) {
            case KeyValueStore::Kind::Int:
                actual = std::to_string(store.GetInt(step.Text, 0));
                same = actual == step.Value;
                break;
            case KeyValueStore::Kind::Bool:
                actual = store.GetBool(step.Text, false) ? "true" : "false";
                same = actual == step.Value;
                break;
            case KeyValueStore::Kind::Float: {
                float f = store.GetFloat(step.Text, 0);
                std::ostringstream os;
                os << f;
                actual = os.str();
                double expected;
                same = ParseNumber(step.Value, expected) && std::fabs(expected - f) < 1e-4;
                break;
            }
            case KeyValueStore::Kind::String:
                actual = store.GetString(step.Text, "");
                same = actual == step.Value;
                break;
            case KeyValueStore::Kind::DateTime:
                // A date alone matches any time of that day.
                actual = store.GetDateTime(step.Text, {}).ToIso();
                same = actual.rfind(step.Value, 0) == 0;
                break;
            case KeyValueStore::Kind::IntList: {
                std::string list;
                for (int v : store.GetIntList(step.Text, {})) {
                    if (!list.empty()) {
                        list += ',';
                    }
                    list += std::to_string(v);
                }
                actual = "[" + list + "]";
                same = Normalise(actual) == Normalise(step.Value);
                break;
            }
            }
            if (!same) {
                return Fail(step, std::string(what) + " '" + step.Text + "' is " + actual + ", expected " +
                                      step.Value);
            }
            Next();
            break;
        }
        case StepKind::Quit:
            _finished = true;
            _exitCode = 0;
            return false;
        }
    }
    return false;
}

} // namespace fb
