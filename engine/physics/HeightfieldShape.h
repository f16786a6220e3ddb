#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

#include <optional>

namespace wr {

// The solid of a heightfield shape: the field's surface, two triangles a cell exactly as
// the ground is drawn and walked, shifted by the shape's offset, and everything under it
// down to the lowest post. Nothing lies beyond the grid's edge, whatever the field's own
// height reads there.

// Rays meet the surface from above only: a ray from under the ground (a camera sunk in a
// hill, a shot from below) goes out through it, as rays leave every other solid.
std::optional<ShapeHit> raycastHeightfield(const ColliderShape& ground, Vec3 origin, Vec3 direction, float maxDistance);
bool heightfieldContains(const ColliderShape& ground, Vec3 point);
// True when the other solid touches the surface or lies under it. Only the ends of a
// capsule are tested for lying under it: one that pokes in from beyond the grid's edge
// and under the ground there touches nothing.
bool heightfieldOverlaps(const ColliderShape& ground, const ColliderShape& other);
// The highest point of the surface over the footprint's x and z; none when the footprint
// is off the grid.
std::optional<float> heightfieldTopOver(const ColliderShape& ground, const Bounds& footprint);

} // namespace wr
