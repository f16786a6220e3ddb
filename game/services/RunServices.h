#pragma once

namespace wr {

class World;

// Adds the services that live for the whole run (the two ad managers and their overlay, the
// analytics manager) to the scene being built, unless they survive from an earlier scene.
// Every scene a run can start in calls it, so whichever comes first makes them.
void ensureRunServices(World& world);

} // namespace wr
