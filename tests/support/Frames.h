#pragma once

#include <functional>

namespace wr {
class World;
} // namespace wr

namespace wr::test {

// The frame step most tests run at: a 60 Hz game.
inline constexpr double kFrame = 1.0 / 60;

// Runs `count` frames of `seconds` each.
void runFrames(World& world, int count, double seconds = kFrame);
// Runs frames of `step` until `seconds` of game time have passed; the last may end a
// little beyond, as a real frame would.
void runFor(World& world, double seconds, double step = kFrame);
// Runs frames until `done` holds, for at most `limit` seconds of game time; whether it held.
bool runUntil(World& world, const std::function<bool()>& done, double limit = 10, double seconds = kFrame);

} // namespace wr::test
