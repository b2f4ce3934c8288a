#include "platform/console/DeveloperConsoleView.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

namespace {
// Above every scene's canvases, fader and pop-ups included.
constexpr int ConsoleSortingOrder = 30000;
constexpr float FontSize = 34;
constexpr float Margin = 24;
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

SceneObject* UiObject(World& world, const char* name, SceneObject* parent) {
    SceneObject* o = world.CreateObject(name, parent);
    RectTransform::Ensure(*o);
    return o;
}

Text* AddText(SceneObject* o, TextVAlign valign) {
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(FontSize);
    text->SetBold(false);
    text->SetAlign(TextAlign::Left);
    text->SetVAlign(valign);
    text->SetColor({0.86f, 0.93f, 0.86f, 1});
    text->SetIgnoreTaps(true);
    return text;
}
} // namespace

void DeveloperConsoleView::AppendWrapped(std::vector<std::string>& rows, std::string_view line,
                                         std::size_t columns) {
    columns = std::max<std::size_t>(columns, 2);
    std::size_t start = 0;
    do {
        std::size_t end = start, chars = 0;
        while (end < line.size() && chars < columns) {
            ++end;
            while (end < line.size() && Continuation(line[end])) {
                ++end; // keep a character's bytes together
            }
            ++chars;
        }
        if (end < line.size()) {
            // Prefer to break after a space in the second half of the piece; the search stays inside
            // the piece, so a line without spaces costs its length once, not once per row.
            for (std::size_t space = end - 1; space > start + columns / 2; --space) {
                if (line[space] == ' ') {
                    end = space + 1;
                    break;
                }
            }
        }
        rows.emplace_back(line.substr(start, end - start));
        start = end;
    } while (start < line.size());
}

DeveloperConsoleView* DeveloperConsoleView::Create(World& world) {
    SceneObject* root = UiObject(world, "DeveloperConsole", nullptr);
    root->AddComponent<Canvas>()->SetSortingOrder(ConsoleSortingOrder);
    world.KeepAcrossLoads(root);
    return root->AddComponent<DeveloperConsoleView>();
}

void DeveloperConsoleView::OnCreate() {
    World& world = GetWorld();
    SceneObject* panel = UiObject(world, "ConsolePanel", &Object());
    auto* panelRect = panel->GetComponent<RectTransform>();
    // Below the top bar, so the coin display and the level stay in sight while commands change them.
    panelRect->SetAnchors({0, 0.52f}, {1, 0.93f});
    panelRect->SetOffsetMin({0, 0});
    panelRect->SetOffsetMax({0, 0});
    // Taps on the panel stop there instead of reaching the game below it.
    panel->AddComponent<Image>()->SetColor({0.04f, 0.05f, 0.08f, 0.94f});

    SceneObject* output = UiObject(world, "ConsoleOutput", panel);
    auto* outputRect = output->GetComponent<RectTransform>();
    outputRect->SetAnchors({0, 0}, {1, 1});
    outputRect->SetOffsetMin({Margin, FontSize * 2.2f});
    outputRect->SetOffsetMax({-Margin, -Margin});
    _output = AddText(output, TextVAlign::Bottom)->GetHandle<Text>();

    SceneObject* prompt = UiObject(world, "ConsoleInput", panel);
    auto* promptRect = prompt->GetComponent<RectTransform>();
    promptRect->SetAnchors({0, 0}, {1, 0});
    promptRect->SetOffsetMin({Margin, FontSize * 0.4f});
    promptRect->SetOffsetMax({-Margin, FontSize * 1.8f});
    Text* promptText = AddText(prompt, TextVAlign::Middle);
    promptText->SetColor({1, 0.9f, 0.45f, 1});
    _prompt = promptText->GetHandle<Text>();

    _panel = panel->GetHandle();
    panel->SetActive(false);
}

void DeveloperConsoleView::OnFrame() {
    if (Input::KeyDown(Key::Console)) {
        _console->SetOpen(!_console->IsOpen());
    } else if (_console->IsOpen()) {
        _console->Apply(Input::Typed());
    }
    Refresh();
}

void DeveloperConsoleView::Refresh() {
    bool open = _console->IsOpen();
    Input::SetKeyboardCaptured(open);
    SceneObject* panel = _panel.Get();
    if (!panel) {
        return;
    }
    if (panel->ActiveSelf() != open) {
        panel->SetActive(open);
    }
    if (!open) {
        return;
    }
    if (Text* output = _output.Get()) {
        // Only the newest lines that fill the panel are wrapped.
        std::vector<std::string> rows, lineRows;
        const auto& lines = _console->Output();
        for (auto line = lines.rbegin(); line != lines.rend() && rows.size() < VisibleRows; ++line) {
            lineRows.clear();
            AppendWrapped(lineRows, *line);
            rows.insert(rows.begin(), lineRows.begin(), lineRows.end());
        }
        std::size_t first = rows.size() > VisibleRows ? rows.size() - VisibleRows : 0;
        std::string text;
        for (std::size_t i = first; i < rows.size(); ++i) {
            text += (i == first ? "" : "\n") + rows[i];
        }
        output->SetText(std::move(text));
    }
    if (Text* prompt = _prompt.Get()) {
        // The caret blinks twice a second in real time, so it keeps blinking while the game is paused.
        bool caret = std::fmod(GetWorld().RealTime(), 1.0) < 0.5;
        // A line wider than the panel shows its end, where the typing is.
        std::string_view line = _console->Line();
        std::size_t start = line.size(), chars = 0;
        while (start > 0 && chars < WrapColumns - 4) {
            --start;
            if (!Continuation(line[start])) {
                ++chars;
            }
        }
        prompt->SetText((start > 0 ? "> \u2026" : "> ") + std::string(line.substr(start)) +
                        (caret ? "_" : " "));
    }
}

void DeveloperConsoleView::OnDestroyed() {
    Input::SetKeyboardCaptured(false);
}

} // namespace fb
