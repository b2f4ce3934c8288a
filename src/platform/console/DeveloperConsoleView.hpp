#pragma once
// The developer console overlay: the backquote key opens and closes it over whatever scene is loaded
// (the object is kept across scene loads). The top of the screen shows the last log lines and answers,
// with the line being typed below them.

#include <memory>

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

    DeveloperConsole& Console() { return *_console; }
    bool IsOpen() const { return _console->IsOpen(); }
    void SetOpen(bool open);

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
