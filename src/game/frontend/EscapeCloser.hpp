#pragma once
// Escape (the desktop's back key) closes the panel on top: of the panels given, the last one added
// that is showing. Panels that must be answered (consent) are simply not added.

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class EscapeCloser : public Component {
public:
    // Later panels count as above earlier ones. close defaults to hiding the panel.
    void AddPanel(Handle<SceneObject> panel, std::function<void()> close = {});
    // Closes the top panel that is showing; false when none is.
    bool CloseTop();

protected:
    void OnFrame() override;

private:
    struct Entry {
        Handle<SceneObject> Panel;
        std::function<void()> Close;
    };
    std::vector<Entry> _panels;
};

} // namespace fb
