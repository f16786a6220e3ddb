/*
 * Moves an object along a path over the navigation mesh, a little with each step. Enabling
 * registers the agent and marks it for placement, which snaps it to the mesh; only then can a
 * destination become a list of corners. Each step walks those corners, takes the height from the
 * mesh and turns the object along its motion. Placement and warping move the object outright, so
 * both clear the footing that steps carry from one to the next.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Heading.h"
#include "engine/nav/Navigation.h"

#include <fmt/format.h>

#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(NavMeshAgent, op("resetPath", &NavMeshAgent::resetPath))

namespace {
// Half size of the box in which a moved agent looks for the mesh height under it.
constexpr Vec3 kGroundReach{0.5f, 1.0f, 0.5f};
} // namespace

Navigation& NavMeshAgent::navigation() const { return world().module<Navigation>(); }

void NavMeshAgent::onEnable() {
    // The scene's mesh may not be built yet while the scene loads, so the agent finds its
    // place by the module's next update, or when first asked to go somewhere.
    onMesh_ = false;
    needsPlacement_ = true;
    navigation().addAgent(*this);
}

void NavMeshAgent::onDisable() {
    navigation().removeAgent(*this);
    resetPath();
    onMesh_ = false;
    needsPlacement_ = false;
}

void NavMeshAgent::place() {
    // Cleared before the search, so a failed placement is logged once and not tried again until
    // the agent is enabled anew or the mesh changes.
    needsPlacement_ = false;
    onMesh_ = false;
    footing_ = {};
    Navigation& nav = navigation();
    if (!nav.hasMesh()) {
        log().write(fmt::format("NavMeshAgent on {} stays put: no navigation mesh in scene {}", gameObject().path(),
                                world().activeScene()));
        return;
    }
    const Vec3 at = transform().position();
    if (const auto found = nav.samplePosition(at, placementRadius)) {
        transform().setPosition(*found);
        onMesh_ = true;
        return;
    }
    log().write(
        fmt::format("NavMeshAgent on {} stays put: off the navigation mesh, nothing within {} m of ({}, {}, {})",
                    gameObject().path(), placementRadius, at.x, at.y, at.z));
}

void NavMeshAgent::meshChanged() {
    const bool hadPath = hasPath();
    place();
    if (hadPath && onMesh_) {
        // The old corners belong to the previous mesh, so the path is planned again from the newly
        // placed position.
        if (!setDestination(destination_)) resetPath();
    } else {
        resetPath();
    }
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled()) return false;
    if (needsPlacement_) place();
    resetPath();
    // Stored before the checks below, so destination() gives the last target asked for even when
    // no path comes of it.
    destination_ = target;
    if (!onMesh_) return false;
    NavPath path = navigation().findPath(transform().position(), target);
    if (path.status == NavPathStatus::Invalid) return false;
    path_ = std::move(path);
    // Corner 0 is the start of the path, where the agent already stands, so walking begins towards
    // corner 1.
    nextCorner_ = 1;
    measureRest();
    return true;
}

void NavMeshAgent::resetPath() {
    path_ = {};
    nextCorner_ = 0;
    restLength_ = 0;
    velocity_ = Vec3::zero();
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!isActiveAndEnabled()) return false;
    // Searched before anything is changed, so a failed warp keeps the current path and position.
    const auto found = navigation().samplePosition(position, placementRadius);
    if (!found) return false;
    resetPath();
    transform().setPosition(*found);
    onMesh_ = true;
    needsPlacement_ = false;
    footing_ = {};
    return true;
}

float NavMeshAgent::remainingDistance() const {
    // Covers both no path and a path walked to its end, whose corners stay in place until
    // resetPath.
    if (nextCorner_ >= path_.corners.size()) return 0;
    return distance(transform().position(), path_.corners[nextCorner_]) + restLength_;
}

void NavMeshAgent::measureRest() {
    restLength_ = 0;
    for (std::size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
        restLength_ += distance(path_.corners[i - 1], path_.corners[i]);
}

void NavMeshAgent::step(float deltaTime, const NavMesh* mesh) {
    velocity_ = Vec3::zero();
    if (deltaTime <= 0 || isStopped || !onMesh_ || !isActiveAndEnabled()) return;
    // The stopping distance is taken off here, so a step cannot overshoot it: with 2 m left and
    // 1.8 m to keep, a step of 0.35 m is cut to 0.2 m.
    float travel = std::min(speed * deltaTime, remainingDistance() - stoppingDistance);
    if (travel <= 0) return;

    const Vec3 from = transform().position();
    Vec3 at = from;
    while (travel > 0 && nextCorner_ < path_.corners.size()) {
        const Vec3 toCorner = path_.corners[nextCorner_] - at;
        const float length = toCorner.length();
        // Passing a corner uses up part of the step: with 0.35 m to travel and a corner 0.2 m
        // away, 0.15 m goes towards the next one.
        if (length <= travel) {
            at = path_.corners[nextCorner_++];
            measureRest();
            travel -= length;
        } else {
            at += toCorner * (travel / length);
            travel = 0;
        }
    }
    // Straight lines between corners cut through rises and dips; the mesh says the height.
    if (mesh)
        if (const auto ground = mesh->nearestPointFrom(footing_, at, kGroundReach)) at.y = ground->y;
    transform().setPosition(at);
    // Taken after the height is corrected, so it includes climbing and falling.
    velocity_ = (at - from) / deltaTime;
    face(at - from, deltaTime);
}

void NavMeshAgent::face(Vec3 motion, float deltaTime) {
    // Less than a hundredth of a millimetre of level motion gives no usable heading, as when
    // moving straight up.
    if (motion.x * motion.x + motion.z * motion.z < 1e-10f) return;
    const Quat current = transform().rotation();
    if (facesAlong(current, motion)) return;
    // The turn step is kept between calls and rebuilt only when the angle for this step differs.
    if (const float degrees = angularSpeed * deltaTime; !(degrees == turn_.degrees)) turn_ = TurnStep(degrees);
    transform().setRotation(turnTowards(current, motion, turn_));
}

} // namespace wr
