#pragma once
// The developer console overlay: the backquote key opens and closes it over whatever scene is loaded
// (the object is kept across scene loads). The top of the screen shows the last log lines and answers,
// with the line being typed below them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "platform/console/DeveloperConsole.hpp"

namespace fb {

class SceneObject;
class Text;
class World;

class DeveloperConsoleView : public Component {
public:
    // Creates the overlay's object, kept across scene loads; its name is "DeveloperConsole".
    static DeveloperConsoleView* Create(World& world);

    // The text has no wrapping of its own: a long line is cut into rows of this many characters, which
    // fit the canvas width at the console's font size, and only the newest rows that fit are shown.
    static constexpr std::size_t WrapColumns = 52;
    static constexpr std::size_t VisibleRows = 16;
    // Appends the rows of one line: pieces of at most columns characters (a character's bytes kept
    // together), each broken after its last space when that space is in the piece's second half.
    static void AppendWrapped(std::vector<std::string>& rows, std::string_view line,
                              std::size_t columns = WrapColumns);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Refresh();
    std::unique_ptr<DeveloperConsole> _console = std::make_unique<DeveloperConsole>();
    Handle<SceneObject> _panel;
    Handle<Text> _output;
    Handle<Text> _prompt;
};

} // namespace fb
