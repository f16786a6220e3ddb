#include "engine/nav/Navigation.h"

#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace wr {

namespace {
constexpr float kFirstSampleReach = 2.0f; // metres, growing fourfold
} // namespace

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() = default;

void Navigation::sceneLoaded() { build(true); }

bool Navigation::rebuild() { return build(false); }

bool Navigation::build(bool quietWhenUnused) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<NavMeshSource*> sources = world_.findObjectsOfType<NavMeshSource>();
    NavGeometry geometry;
    for (NavMeshSource* source : sources)
        if (source->enabled()) source->appendTo(geometry);

    mesh_.reset();
    reportedNoMesh_ = false;
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& agent) { return !agent; });

    if (!geometry.hasWalkable()) {
        // A scene that uses no navigation at all (a menu) needs no word about it.
        if (!quietWhenUnused || !sources.empty() || !agents_.empty()) {
            world_.log().write(fmt::format("Scene {} has no navigation mesh: no walkable geometry", sceneName()));
            reportedNoMesh_ = true;
        }
    } else {
        NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings);
        mesh_ = std::move(result.mesh);
        lastBuildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (mesh_) {
            // No build time here: replays compare logs, and the time differs run to run.
            world_.log().write(fmt::format("Navigation mesh built for scene {}: {} tiles, {} polygons", sceneName(),
                                           mesh_->tileCount(), mesh_->polygonCount()));
        } else {
            world_.log().write(fmt::format("Navigation mesh build failed for scene {}: {}; no navigation mesh",
                                           sceneName(), result.error));
            reportedNoMesh_ = true;
        }
    }

    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->meshChanged();
    return mesh_ != nullptr;
}

std::optional<Vec3> Navigation::samplePosition(Vec3 point, float maxDistance) {
    if (!(maxDistance >= 0)) return std::nullopt;
    if (!mesh_) {
        reportNoMesh("samplePosition");
        return std::nullopt;
    }
    // Most points lie close to the mesh, and a small box holds far fewer polygons to test:
    // a hit within the small box's own reach is the nearest, as anything nearer would lie
    // in that box too. The box can return points out in its corners; the distance is a
    // sphere's.
    for (float reach = std::min(maxDistance, kFirstSampleReach);; reach = std::min(maxDistance, reach * 4)) {
        const auto found = mesh_->nearestPoint(point, {reach, reach, reach});
        if (found && distance(*found, point) <= reach) return found;
        if (reach >= maxDistance) return std::nullopt;
    }
}

NavPath Navigation::findPath(Vec3 from, Vec3 to) {
    if (!mesh_) {
        reportNoMesh("findPath");
        return {};
    }
    return mesh_->findPath(from, to, pathEndReach);
}

void Navigation::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
}

void Navigation::removeAgent(NavMeshAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a == &agent; });
}

void Navigation::update() {
    const float deltaTime = world_.time().deltaTime();
    // By index: placing an agent can log, and a log listener may enable or disable agents.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* agent = agents_[i].get();
        if (!agent) continue;
        if (agent->needsPlacement()) agent->place();
        agent->step(deltaTime);
    }
}

void Navigation::reportNoMesh(std::string_view query) {
    if (reportedNoMesh_) return;
    reportedNoMesh_ = true;
    world_.log().write(fmt::format("{} found nothing: no navigation mesh in scene {}", query, sceneName()));
}

std::string Navigation::sceneName() const {
    return world_.activeScene().empty() ? std::string("(none)") : world_.activeScene();
}

} // namespace wr
