#pragma once
// Keeps a graphic invisible and untappable for a while after activation, then fades it in over about
// a second. Starts over on every activation.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Graphic;

class SmoothAppearance : public Component {
public:
    void SetGraphic(Handle<Graphic> graphic) { _graphic = graphic; }
    void SetTimer(float seconds) { _timer = seconds; }

protected:
    void OnActivate() override;

private:
    Routine FadeIn();
    float _timer = 2;
    Handle<Graphic> _graphic;
};

} // namespace fb
