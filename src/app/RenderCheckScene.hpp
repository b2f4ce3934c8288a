#pragma once
// A hidden scene that shows every kind of drawable once, for checking a real window by eye
// (flagball --scene __render_check). The game never opens it.

namespace fb {
class World;
void RegisterRenderCheckScene(World& world);
} // namespace fb
