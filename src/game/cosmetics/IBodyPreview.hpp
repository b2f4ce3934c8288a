#pragma once
// A menu preview that can step its shown body (the menu skin chooser implements it).

namespace fb {

class IBodyPreview {
public:
    virtual ~IBodyPreview() = default;
    // Moves the shown body by step positions; 0 redraws the current one.
    virtual void ChangeBody(int step) = 0;
};

} // namespace fb
