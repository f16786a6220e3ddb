#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/nav/Heading.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

#include <cstddef>
#include <cstdint>

namespace wr {

class Navigation;

// Walks its object along the navigation mesh to a destination: straight between the
// path's corners at `speed`, turning to face where it goes, stopping `stoppingDistance`
// short of the end. Paths are computed at once, so one is never pending. The agent
// finds its place on the mesh when it is enabled (by the next frame, or the first
// call that needs it) and whenever the mesh is rebuilt: within `placementRadius` it
// snaps onto the mesh, farther off it logs once and stays put.
class NavMeshAgent final : public Component {
public:
    WR_COMPONENT_TYPE

    float speed = 3.5f;          // metres per second of scaled time
    float angularSpeed = 120.0f; // degrees per second; 0 never turns the object
    float stoppingDistance = 0.0f;
    // Spawners drop animals a couple of metres above the ground, so this reaches further
    // than a step.
    float placementRadius = 3.0f;
    bool isStopped = false; // keeps the path but stands still

    // False, with no path, when the agent is disabled, off the mesh, or the destination
    // is out of the mesh's reach. A cut-off destination gives a partial path to the
    // nearest reachable point, and true.
    bool setDestination(Vec3 target);
    void resetPath();
    // Moves the agent to the mesh point nearest `position` within `placementRadius`,
    // dropping its path; false, and no move, when there is none or the agent is disabled.
    bool warp(Vec3 position);

    Vec3 destination() const { return destination_; }
    bool hasPath() const { return !path_.corners.empty(); }
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const { return path_.status; }
    const NavPath& path() const { return path_; }
    // Along the path from where the agent is; 0 without a path.
    float remainingDistance() const;
    bool isOnNavMesh() const { return onMesh_; }
    Vec3 velocity() const { return velocity_; }

private:
    friend class Navigation;

    void onEnable() override;
    void onDisable() override;

    // Called by the module, with its mesh (none while there is no mesh).
    void step(float deltaTime, const NavMesh* mesh);
    void place();
    void meshChanged();
    bool needsPlacement() const { return needsPlacement_; }

    Navigation& navigation() const;
    void face(Vec3 motion, float deltaTime);

    void measureRest();

    TurnStep turn_{0};
    NavPath path_;
    std::size_t nextCorner_ = 0;
    // Along the path from the next corner to the end, kept as corners are passed, since
    // every step and every AI decision asks how far is left.
    float restLength_ = 0;
    // The mesh polygon under the agent at its last step (0: not known), so a step that
    // stays on it reads the height without a search.
    NavFooting footing_;
    Vec3 destination_{};
    Vec3 velocity_{};
    bool onMesh_ = false;
    bool needsPlacement_ = false;
};

} // namespace wr
