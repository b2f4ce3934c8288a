#pragma once
// Shows the application's version as "v" and the version string: VersionDisplayer on a text it is
// given, on its first frame; VersionToText on the text of its own object, on creation.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class VersionDisplayer : public Component {
public:
    static std::string VersionText();
    void SetVersionText(Handle<Text> text) { _versionText = text; }

protected:
    void OnFirstFrame() override;

private:
    Handle<Text> _versionText;
};

class VersionToText : public Component {
protected:
    void OnCreate() override;
};

} // namespace fb
