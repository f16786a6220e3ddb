#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactTable.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SpatialGrid.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace wr {

class Collider;
class GameObject;
class Rigidbody;
class World;

// The world's colliders and bodies, reached as world.module<Physics>(). Each fixed step
// it moves the bodies, then reports trigger contacts: two enabled colliders touch when
// at least one is a trigger, with or without a Rigidbody on either (the game's animals
// walk into trigger volumes moved by their agents, not by bodies). Parts of one body
// never touch each other: colliders of the same object, or under the same Rigidbody.
// Each start and end of a touch is reported once, to every live component of both
// objects (switched-off ones too, as in the mainstream engines) with the other collider.
// A collider that is disabled, destroyed or deactivated while touching ends its touches
// at once, so every enter is matched by one exit.
//
// Queries see the colliders where the last sync found them. A sync happens at every fixed
// step, before the first query of a frame, after a collider came or went, and on
// syncTransforms(); a move made since then is seen from the next one.
//
// A sync costs what changed, not what there is: Physics watches each collider's transform,
// which tells it when the object or a parent moves or is put under another parent, and
// the collider's setters tell it when its shape values or trigger flag change, so a
// collider's solid, its place in the broad phase and its touches are worked out again
// only then, or when its body came or went. Scenery that stands still costs nothing.
class Physics final : public WorldModule, private TransformWatcher {
public:
    explicit Physics(World& world);
    ~Physics() override;

    Vec3 gravity{0, -9.81f, 0}; // metres per second squared
    // The height of an endless floor that falling bodies land on; none: no floor.
    std::optional<float> groundPlaneHeight;
    // Edge of the broad phase's cells in metres: about the size of the usual collider, so
    // each touches a few cells and a cell holds a few colliders.
    float cellSize = 4.0f;

    // Colliders on two layers that ignore each other never touch (either way round); every
    // pair of layers touches unless told. A collider's layer is its object's, read when the
    // collider is next worked out (it moves or changes). Touches already made between two
    // layers told to ignore each other end at the next step. Layers outside 0..31 are
    // refused with a log line.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;

    // The nearest collider that a ray meets within maxDistance on the layers of the mask.
    // Triggers are hit unless queryTriggers is false (the mainstream engines' default); a
    // ray starting inside a collider does not hit that one.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kAllLayers, bool queryTriggers = true);
    // The colliders that share a point with the sphere, in no particular order; the
    // pointers are valid for this frame.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask layerMask = kAllLayers,
                                         bool queryTriggers = true);
    void syncTransforms();

    std::size_t colliderCount() const { return liveColliders_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Pairs touching now, with at least one trigger.
    std::size_t contactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Entry {
        Ref<Collider> collider;
        // The same, read without the handle's indirection on every sync and query: a collider
        // leaves its slot in onDisable, before it can be destroyed.
        Collider* live = nullptr;
        std::uint32_t id = 0; // 0: a free slot
    };
    // A watched transform and the colliders on its object. Nearly every object has one
    // collider, kept in the record itself: a move then reads no list elsewhere in memory.
    struct Watched {
        static constexpr std::uint32_t kNone = ~std::uint32_t{0};
        Transform* transform = nullptr; // null: a free record
        std::uint32_t first = kNone;
        std::vector<std::uint32_t> more;
        bool queued = false; // in moved_

        void add(std::uint32_t slot);
        // True when no collider is left.
        bool drop(std::uint32_t slot);
        template <typename F>
        void forEachSlot(F&& visit) const {
            if (first != kNone) visit(first);
            for (const std::uint32_t slot : more) visit(slot);
        }
    };
    // A collider as the last sync found it, by slot.
    struct Synced {
        ColliderShape shape;
        Bounds bounds;
        const GameObject* owner = nullptr; // its body's object, else its own
        std::uint32_t watchTag = 0;        // its transform's record in watched_
        int layer = 0;                     // its object's, when last worked out
        std::uint8_t grid = 0;             // the broad phase it is in, when placed
        bool trigger = false;
        bool placed = false; // shape and bounds worked out since it came
        // Body looked up since the hierarchy or the bodies changed: a Rigidbody tells when it
        // wakes or is destroyed, so a still link needs no look at the body each sync.
        bool linked = false;
        Ref<Rigidbody> body;
    };
    struct Found {
        std::uint64_t key;
        std::uint32_t a, b; // slots
    };

    void fixedStep() override;
    void transformMoved(std::uint32_t tag, bool reparented) override;
    void watchTransformOf(std::uint32_t slot);
    void unwatchTransformOf(std::uint32_t slot);

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // One of its shape values or its trigger flag was set.
    void colliderChanged(const Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // A Rigidbody came or is going on `object`: the colliders at and below it look their
    // body up again at the next sync.
    void bodiesChangedUnder(const GameObject& object);

    void sync();
    void syncIfStale();
    void syncOne(std::uint32_t slot);
    void markChanged(std::uint32_t slot);
    void markStale(std::uint32_t slot);
    Rigidbody* bodyOf(const Collider& collider) const;
    void moveBodies(float dt);
    void moveBody(Rigidbody& body, float dt);
    std::optional<float> landingHeight(const Bounds& footprint, float drop, const GameObject& owner) const;
    void updateContacts();
    void report(const Ref<Collider>& a, const Ref<Collider>& b, bool enter);
    void reportTo(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);

    World& world_;
    std::vector<Entry> entries_;              // by slot
    std::array<LayerMask, 32> touchesLayers_; // per layer, the layers it touches
    std::vector<Synced> synced_;              // by slot
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveColliders_ = 0;
    // Enabled bodies. Each leaves in its onDisable, before it can be destroyed, so the step
    // reads them without a handle's indirection.
    std::vector<Rigidbody*> bodies_;
    // Two broad phases per layer, one of its triggers and one of its solids, and a last pair
    // for layers outside 0..31: a collider looks for touches only among the layers its own
    // touches, and a solid only among triggers, since two solids never touch. Most of what
    // moves is solid (the animals' bodies), so it passes over the crowd it walks in.
    // Queries look in all.
    static constexpr std::size_t kGrids = 66;
    static std::uint8_t gridOf(int layer, bool trigger);
    template <typename F>
    void forEachGrid(F&& visit) const;
    std::array<SpatialGrid, kGrids> grids_;
    bool dirty_ = true;
    std::int64_t syncedFrame_ = -1;
    std::uint32_t nextId_ = 1;
    ContactTable contacts_;
    // Slots whose touches may have changed since the last contact update.
    std::vector<std::uint32_t> changed_;
    std::vector<std::uint8_t> changedFlag_; // by slot
    // Slots to work out again at the next sync.
    std::vector<std::uint32_t> stale_;
    std::vector<std::uint8_t> staleFlag_; // by slot
    std::vector<Watched> watched_;        // by tag
    std::vector<std::uint32_t> freeWatched_;
    std::vector<std::uint32_t> moved_; // tags heard of since the last sync
    std::vector<Found> found_;
};

} // namespace wr
