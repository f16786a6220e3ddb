#pragma once

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavPath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr {

class NavMeshAgent;
class World;

// The world's navigation: builds the mesh from the active NavMeshSources when a scene has
// loaded (and on rebuild()), answers nearest-point and path queries, and moves the
// enabled NavMeshAgents each frame by scaled time. Reached as world.module<Navigation>().
//
// A build takes a tenth of a second on a large ground, so a mesh is made once per set of
// input geometry and build settings (NavMeshCache's key) and reused: from memory when a
// scene loads again, and from a file per scene in the data folder ("navmesh/NAME.bin") on
// later runs. A file made for other geometry, or damaged, is built over.
class Navigation final : public WorldModule {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    NavMeshBuildSettings settings;
    // Half size of the box in which a path's ends look for the mesh: ends farther off
    // than this have no path.
    Vec3 pathEndReach{2.0f, 3.0f, 2.0f};

    // Builds from the sources now; false when no mesh came of it (the reason is logged).
    bool rebuild();
    bool hasMesh() const { return mesh_ != nullptr; }
    const NavMesh* mesh() const { return mesh_.get(); }
    // How long the last build or reuse took, and where its mesh came from.
    double lastBuildSeconds() const { return lastBuildSeconds_; }
    enum class MeshOrigin { None, Built, Memory, File };
    MeshOrigin lastMeshOrigin() const { return lastOrigin_; }

    // The nearest mesh point at most `maxDistance` from `point`, if any.
    std::optional<Vec3> samplePosition(Vec3 point, float maxDistance);
    NavPath findPath(Vec3 from, Vec3 to);

private:
    friend class NavMeshAgent;

    void update() override;
    void sceneLoaded() override;

    // Agents are in while enabled; the module moves them.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);

    bool build(bool quietWhenUnused);
    std::shared_ptr<NavMesh> reuse(std::uint64_t key);
    std::shared_ptr<NavMesh> readCacheFile(const std::string& file, std::uint64_t key);
    void remember(std::uint64_t key, const std::shared_ptr<NavMesh>& mesh);
    void reportNoMesh(std::string_view query);
    std::string sceneName() const;

    World& world_;
    std::shared_ptr<NavMesh> mesh_;
    // The last few meshes by key, newest last: the scenes a game goes between.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<NavMesh>>> recent_;
    std::vector<Ref<NavMeshAgent>> agents_;
    double lastBuildSeconds_ = 0;
    MeshOrigin lastOrigin_ = MeshOrigin::None;
    bool reportedNoMesh_ = false;
};

} // namespace wr
