#pragma once
// Gamepad rumble, where a game controller is connected; otherwise nothing.

namespace fb {
// Strengths 0..1; returns true when a controller took the request.
bool RumbleGamepad(float low, float high, int milliseconds);
} // namespace fb
