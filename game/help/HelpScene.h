#pragma once

namespace wr {

class World;

// The gameplay scene's control lessons: the help screen on a canvas above the controls, its
// manager, and a lesson on each riding control of the control canvas (built before this);
// and the attack help's line with its manager, pointing at the weapon controls.
void buildHelp(World& world);

} // namespace wr
