#include "engine/nav/Navigation.h"

#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/net/DataFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace wr {

namespace {
constexpr float kFirstSampleReach = 2.0f; // metres, growing fourfold
// Enough for the scenes a game goes back and forth between (menu, gameplay, end scene).
constexpr std::size_t kRecentMeshes = 4;

// The cache file of a scene: its name kept to letters, digits, '-' and '_', so any scene
// name makes a plain file name.
std::string cacheFileOf(const std::string& scene) {
    std::string name;
    for (char c : scene) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return "navmesh/" + (name.empty() ? std::string("_") : name) + ".bin";
}
} // namespace

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() = default;

void Navigation::sceneLoaded() { build(true); }

bool Navigation::rebuild() { return build(false); }

bool Navigation::build(bool quietWhenUnused) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<NavMeshSource*> sources = world_.findObjectsOfType<NavMeshSource>();
    std::vector<NavMeshSource*> used;
    bool mayWalk = false;
    for (NavMeshSource* source : sources)
        if (source->enabled()) {
            used.push_back(source);
            mayWalk = source->mayAddWalkable() || mayWalk; // every source, for its report
        }

    mesh_.reset();
    lastOrigin_ = MeshOrigin::None;
    reportedNoMesh_ = false;
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& agent) { return !agent; });

    // The triangles are gathered only for a build: a kept mesh is found by the sources'
    // key alone, and a large ground has tens of thousands of them.
    const std::uint64_t key = mayWalk ? NavMeshCache::keyOf(used, settings) : 0;
    const std::string file = cacheFileOf(sceneName());
    std::string error;
    bool walkable = mayWalk;
    if (mayWalk) {
        if ((mesh_ = reuse(key))) {
            lastOrigin_ = MeshOrigin::Memory;
        } else if ((mesh_ = readCacheFile(file, key))) {
            lastOrigin_ = MeshOrigin::File;
        } else {
            NavGeometry geometry;
            for (NavMeshSource* source : used) source->appendTo(geometry);
            walkable = geometry.hasWalkable();
            if (walkable) {
                NavMeshBuildResult result = NavMeshBuilder::build(geometry, settings);
                mesh_ = std::move(result.mesh);
                error = std::move(result.error);
                lastOrigin_ = mesh_ ? MeshOrigin::Built : MeshOrigin::None;
                if (mesh_ && !world_.dataDir().empty())
                    world_.module<DataFiles>().writeAtomically(file, NavMeshCache::encode(*mesh_, key));
            }
        }
    }

    if (!walkable) {
        // A scene that uses no navigation at all (a menu) needs no word about it.
        if (!quietWhenUnused || !sources.empty() || !agents_.empty()) {
            world_.log().write(fmt::format("Scene {} has no navigation mesh: no walkable geometry", sceneName()));
            reportedNoMesh_ = true;
        }
    } else {
        if (mesh_) remember(key, mesh_);
        lastBuildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (mesh_) {
            // The same line however the mesh was come by, and no time: replays compare logs,
            // and neither the cache's content nor the time is the same run to run.
            world_.log().write(fmt::format("Navigation mesh built for scene {}: {} tiles, {} polygons", sceneName(),
                                           mesh_->tileCount(), mesh_->polygonCount()));
        } else {
            world_.log().write(
                fmt::format("Navigation mesh build failed for scene {}: {}; no navigation mesh", sceneName(), error));
            reportedNoMesh_ = true;
        }
    }

    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->meshChanged();
    return mesh_ != nullptr;
}

std::shared_ptr<NavMesh> Navigation::reuse(std::uint64_t key) {
    for (const auto& [k, mesh] : recent_)
        if (k == key) return mesh;
    return nullptr;
}

std::shared_ptr<NavMesh> Navigation::readCacheFile(const std::string& file, std::uint64_t key) {
    if (world_.dataDir().empty()) return nullptr;
    DataFiles& files = world_.module<DataFiles>();
    const auto bytes = files.readBytes(file);
    if (!bytes) return nullptr;
    NavMeshCache::DecodeResult decoded = NavMeshCache::decode(*bytes, key);
    switch (decoded.outcome) {
    case NavMeshCache::Decoded::Mesh:
        return std::move(decoded.mesh);
    case NavMeshCache::Decoded::OtherKey:
        return nullptr; // made for other geometry or settings: built over
    case NavMeshCache::Decoded::Damaged:
        world_.log().write(
            fmt::format("Navigation mesh cache {} is damaged ({}); building the mesh afresh", file, decoded.problem));
        return nullptr;
    }
    return nullptr;
}

void Navigation::remember(std::uint64_t key, const std::shared_ptr<NavMesh>& mesh) {
    std::erase_if(recent_, [key](const auto& entry) { return entry.first == key; });
    recent_.emplace_back(key, mesh);
    if (recent_.size() > kRecentMeshes) recent_.erase(recent_.begin());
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
        agent->step(deltaTime, mesh());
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
