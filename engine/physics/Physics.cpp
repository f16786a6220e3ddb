#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightfieldShape.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <exception>
#include <utility>

namespace wr {

namespace {

// How far a body may sit below a top and still stand on it: rounding leaves a resting
// body a hair inside what carries it.
constexpr float kRestTolerance = 1e-3f;

bool anyNonZero(Vec3 v) { return v.x != 0 || v.y != 0 || v.z != 0; }

} // namespace

Physics::Physics(World& world) : world_(world) { touchesLayers_.fill(kAllLayers); }

Physics::~Physics() = default;

void Physics::addCollider(Collider& collider) {
    if (collider.slot_ >= 0) return;
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        synced_.emplace_back();
        changedFlag_.push_back(0);
        staleFlag_.push_back(0);
        contacts_.reserveSlots(entries_.size());
    }
    collider.slot_ = static_cast<std::int32_t>(slot);
    collider.id_ = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    entries_[slot] = {Ref<Collider>(&collider), &collider, collider.id_};
    Synced& s = synced_[slot];
    s.placed = false;
    s.linked = false;
    ++liveColliders_;
    watchTransformOf(slot);
    markStale(slot);
    markChanged(slot);
    dirty_ = true;
    const GameObject& object = collider.gameObject();
    if (layerBit(object.layer) == 0)
        world_.log().write(fmt::format("Collider on {} is on layer {}, outside 0..31: no ray cast or overlap finds it",
                                       object.path(), object.layer));
}

void Physics::removeCollider(Collider& collider) {
    if (collider.slot_ < 0) return;
    const auto slot = static_cast<std::uint32_t>(collider.slot_);
    unwatchTransformOf(slot);
    grids_[synced_[slot].grid].remove(slot);
    entries_[slot] = {};
    synced_[slot].body.reset(nullptr);
    freeSlots_.push_back(slot);
    --liveColliders_;
    collider.slot_ = -1;
    collider.id_ = 0;
    dirty_ = true;
    // Most colliders touch nothing; a scene's teardown costs nothing more for them.
    const auto touching = contacts_.of(slot);
    if (touching.empty()) return;

    // Out of the table before anyone hears of it, so a listener that switches off another
    // collider, or this one again, meets a consistent state. Heard in key order, as a
    // step reports them.
    std::vector<std::uint32_t> entries(touching.begin(), touching.end());
    std::sort(entries.begin(), entries.end(),
              [this](std::uint32_t x, std::uint32_t y) { return contacts_.at(x).key < contacts_.at(y).key; });
    std::vector<ContactTable::Contact> ended;
    ended.reserve(entries.size());
    for (const std::uint32_t entry : entries) ended.push_back(contacts_.remove(entry));
    for (const ContactTable::Contact& c : ended) report(c.a, c.b, false);
}

void Physics::colliderChanged(const Collider& collider) {
    markStale(static_cast<std::uint32_t>(collider.slot_));
    dirty_ = true;
}

void Physics::Watched::add(std::uint32_t slot) {
    if (first == kNone)
        first = slot;
    else
        more.push_back(slot);
}

bool Physics::Watched::drop(std::uint32_t slot) {
    if (first == slot) {
        first = kNone;
        if (!more.empty()) {
            first = more.back();
            more.pop_back();
        }
    } else {
        std::erase(more, slot);
    }
    return first == kNone;
}

void Physics::watchTransformOf(std::uint32_t slot) {
    Transform& t = entries_[slot].live->transform();
    std::uint32_t tag = 0;
    if (t.watcher() == this) {
        tag = t.watchTag();
    } else {
        assert(!t.watcher() && "a transform has one watcher");
        if (!freeWatched_.empty()) {
            tag = freeWatched_.back();
            freeWatched_.pop_back();
        } else {
            tag = static_cast<std::uint32_t>(watched_.size());
            watched_.emplace_back();
        }
        watched_[tag].transform = &t;
        t.watch(this, tag);
    }
    watched_[tag].add(slot);
    synced_[slot].watchTag = tag;
}

void Physics::unwatchTransformOf(std::uint32_t slot) {
    Watched& w = watched_[synced_[slot].watchTag];
    if (!w.drop(slot)) return;
    w.transform->watch(nullptr, 0);
    w.transform = nullptr;
    // A record still in moved_ is passed over there, or serves its next owner.
    freeWatched_.push_back(synced_[slot].watchTag);
}

void Physics::transformMoved(std::uint32_t tag, bool reparented) {
    Watched& w = watched_[tag];
    if (reparented) w.forEachSlot([this](std::uint32_t slot) { synced_[slot].linked = false; });
    if (w.queued) return;
    w.queued = true;
    moved_.push_back(tag);
}

void Physics::markStale(std::uint32_t slot) {
    if (staleFlag_[slot]) return;
    staleFlag_[slot] = 1;
    stale_.push_back(slot);
}

std::uint8_t Physics::gridOf(int layer, bool trigger) {
    const int pair = layerBit(layer) ? layer : static_cast<int>(kGrids / 2 - 1);
    return static_cast<std::uint8_t>(pair * 2 + (trigger ? 1 : 0));
}

template <typename F>
void Physics::forEachGrid(F&& visit) const {
    for (const SpatialGrid& grid : grids_)
        if (!grid.empty()) visit(grid);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!layerBit(a) || !layerBit(b)) {
        world_.log().write(fmt::format("Physics: layers {} and {} are not both within 0..31; nothing changes", a, b));
        return;
    }
    auto set = [ignore](LayerMask& mask, int layer) {
        if (ignore)
            mask &= ~layerBit(layer);
        else
            mask |= layerBit(layer);
    };
    set(touchesLayers_[static_cast<std::size_t>(a)], b);
    set(touchesLayers_[static_cast<std::size_t>(b)], a);
    // Every touch is looked at again, so those between the two layers end or may begin.
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].id != 0) markChanged(slot);
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
    return layerBit(a) && layerBit(b) && !inMask(b, touchesLayers_[static_cast<std::size_t>(a)]);
}

void Physics::markChanged(std::uint32_t slot) {
    if (changedFlag_[slot]) return;
    changedFlag_[slot] = 1;
    changed_.push_back(slot);
}

void Physics::bodiesChangedUnder(const GameObject& object) {
    std::vector<Collider*> below;
    object.getComponentsInChildren(below, true);
    for (Collider* c : below)
        if (c->slot_ >= 0) {
            synced_[static_cast<std::size_t>(c->slot_)].linked = false;
            markStale(static_cast<std::uint32_t>(c->slot_));
        }
}

Rigidbody* Physics::bodyOf(const Collider& collider) const {
    if (collider.slot_ >= 0)
        if (const Synced& s = synced_[static_cast<std::size_t>(collider.slot_)]; s.linked) return s.body.get();
    return collider.attachedRigidbody();
}

void Physics::addBody(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.emplace_back(&body);
}

void Physics::removeBody(Rigidbody& body) { std::erase(bodies_, &body); }

void Physics::syncTransforms() { sync(); }

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                           bool queryTriggers) {
    const Vec3 unit = direction.normalized();
    if (unit.lengthSquared() == 0 || !(maxDistance >= 0) || liveColliders_ == 0) return std::nullopt;
    syncIfStale();
    std::optional<ShapeHit> best;
    std::uint32_t bestItem = 0;
    // Every broad phase, each walked only as far as the nearest hit so far: the live layer
    // decides, which a collider may have changed since it was last placed.
    forEachGrid([&](const SpatialGrid& grid) {
        grid.forEachAlongRay(origin, unit, best ? best->distance : maxDistance, [&](std::uint32_t k, float limit) {
            const Synced& s = synced_[k];
            if (!inMask(entries_[k].live->gameObject().layer, layerMask) || (s.trigger && !queryTriggers)) return limit;
            const auto hit = s.shape.raycast(origin, unit, limit);
            if (!hit || (best && hit->distance >= best->distance)) return limit;
            best = hit;
            bestItem = k;
            return hit->distance;
        });
    });
    if (!best) return std::nullopt;
    return RaycastHit{origin + unit * best->distance, best->normal, best->distance, entries_[bestItem].live};
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, LayerMask layerMask, bool queryTriggers) {
    std::vector<Collider*> found;
    if (!(radius >= 0) || liveColliders_ == 0) return found;
    syncIfStale();
    const ColliderShape probe = ColliderShape::sphere(center, radius);
    forEachGrid([&](const SpatialGrid& grid) {
        grid.forEachTouching(probe.bounds(), [&](std::uint32_t k) {
            const Synced& s = synced_[k];
            if (!inMask(entries_[k].live->gameObject().layer, layerMask) || (s.trigger && !queryTriggers)) return;
            if (overlaps(probe, s.shape)) found.push_back(entries_[k].live);
        });
    });
    return found;
}

void Physics::sync() {
    if (grids_[0].cellSize() != cellSize) {
        // A new cell size sorts everything into new cells.
        for (SpatialGrid& grid : grids_) grid.reset(cellSize);
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
            synced_[slot].placed = false;
            if (entries_[slot].id != 0) markStale(slot);
        }
    }
    for (const std::uint32_t tag : moved_) {
        Watched& w = watched_[tag];
        w.queued = false;
        w.forEachSlot([this](std::uint32_t slot) { markStale(slot); });
    }
    moved_.clear();
    for (const std::uint32_t slot : stale_) {
        staleFlag_[slot] = 0;
        if (entries_[slot].id != 0) syncOne(slot);
    }
    stale_.clear();
    dirty_ = false;
    syncedFrame_ = world_.time().frameCount();
}

void Physics::syncOne(std::uint32_t slot) {
    // Colliders leave the list in onDisable, which runs before any is destroyed.
    assert(entries_[slot].collider);
    const Collider& c = *entries_[slot].live;
    Synced& s = synced_[slot];
    const GameObject* owner = s.owner;
    if (!s.linked) {
        Rigidbody* body = c.attachedRigidbody();
        s.body.reset(body);
        s.linked = true;
        owner = body ? &body->gameObject() : &c.gameObject();
    }
    const ColliderShape shape = c.worldShape();
    const bool moved = !s.placed || !(shape == s.shape);
    const int layer = c.gameObject().layer;
    const bool changed = moved || owner != s.owner || c.isTrigger() != s.trigger || layer != s.layer;
    s.owner = owner;
    s.trigger = c.isTrigger();
    s.layer = layer;
    if (const std::uint8_t grid = gridOf(layer, s.trigger); s.placed && grid != s.grid) {
        grids_[s.grid].remove(slot);
        s.grid = grid;
        grids_[grid].place(slot, s.bounds);
    }
    if (moved) {
        s.shape = shape;
        s.bounds = s.shape.bounds();
        s.grid = gridOf(layer, s.trigger);
        grids_[s.grid].place(slot, s.bounds);
        s.placed = true;
    }
    if (changed) markChanged(slot);
}

void Physics::syncIfStale() {
    if (dirty_ || syncedFrame_ != world_.time().frameCount()) sync();
}

void Physics::fixedStep() {
    if (!bodies_.empty()) moveBodies(world_.time().fixedDeltaTime());
    if (liveColliders_ == 0 && changed_.empty()) return;
    sync();
    updateContacts();
}

void Physics::moveBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) moveBody(*bodies_[i], dt);
}

void Physics::moveBody(Rigidbody& body, float dt) {
    Transform& t = body.transform();
    if (body.pendingPosition_) t.setPosition(*std::exchange(body.pendingPosition_, std::nullopt));
    if (body.pendingRotation_) t.setRotation(*std::exchange(body.pendingRotation_, std::nullopt));
    if (body.isKinematic) return;

    using C = RigidbodyConstraints;
    Vec3 v = body.velocity;
    if (body.useGravity) v += gravity * dt;
    if (hasAll(body.constraints, C::FreezePositionX)) v.x = 0;
    if (hasAll(body.constraints, C::FreezePositionY)) v.y = 0;
    if (hasAll(body.constraints, C::FreezePositionZ)) v.z = 0;
    Vec3 w = body.angularVelocity;
    if (hasAll(body.constraints, C::FreezeRotationX)) w.x = 0;
    if (hasAll(body.constraints, C::FreezeRotationY)) w.y = 0;
    if (hasAll(body.constraints, C::FreezeRotationZ)) w.z = 0;

    Vec3 move = v * dt;
    if (move.y < 0) {
        // Landings read the other colliders where the last sync left them, so a body
        // lands on a moving box where that box was at the start of the step.
        syncIfStale();
        // The body stands on what its solid colliders stand on; a body without any stands
        // on its origin.
        std::vector<Collider*> own;
        body.gameObject().getComponentsInChildren(own);
        std::optional<Bounds> footprint;
        for (Collider* c : own) {
            if (c->id_ == 0 || c->isTrigger() || bodyOf(*c) != &body) continue;
            if (footprint)
                footprint->encapsulate(c->bounds());
            else
                footprint = c->bounds();
        }
        if (!footprint) footprint = Bounds{t.position(), {}};
        if (const auto top = landingHeight(*footprint, move.y, body.gameObject())) {
            move.y = *top - footprint->min().y;
            v.y = 0;
        }
    }
    if (anyNonZero(move)) t.setPosition(t.position() + move);
    if (anyNonZero(w)) t.setRotation(Quat::angleAxis(w.length() * dt, w) * t.rotation());
    body.velocity = v;
    body.angularVelocity = w;
}

std::optional<float> Physics::landingHeight(const Bounds& footprint, float drop, const GameObject& owner) const {
    const float bottom = footprint.min().y;
    auto reachable = [&](float top) { return top <= bottom + kRestTolerance && top >= bottom + drop; };
    std::optional<float> best;
    if (groundPlaneHeight && reachable(*groundPlaneHeight)) best = groundPlaneHeight;
    const Vec3 lo = footprint.min(), hi = footprint.max();
    const Bounds below = Bounds::fromMinMax({lo.x, bottom + drop, lo.z}, {hi.x, bottom + kRestTolerance, hi.z});
    forEachGrid([&](const SpatialGrid& grid) {
        grid.forEachTouching(below, [&](std::uint32_t k) {
            const Synced& s = synced_[k];
            if (s.trigger || s.owner == &owner) return;
            if (s.shape.kind == ColliderShape::Kind::Heightfield) {
                // The ground is solid all the way down, so a body sunk into it (put down under a
                // hill) comes up onto it rather than falling through.
                const auto top = heightfieldTopOver(s.shape, footprint);
                if (top && *top >= bottom + drop && (!best || *top > *best)) best = top;
                return;
            }
            if (s.shape.kind != ColliderShape::Kind::Box) return;
            const float top = s.bounds.max().y;
            if (reachable(top) && (!best || top > *best)) best = top;
        });
    });
    return best;
}

void Physics::updateContacts() {
    // Only pairs with a changed side can start or end touching; the rest stay as they were.
    found_.clear();
    // Bit p: the pair of broad phases p (layer p, or the layers outside 0..31 for the last)
    // holds solids, or triggers. Asked once a step rather than per collider and phase.
    constexpr std::size_t kOutside = kGrids / 2 - 1;
    std::uint64_t solidGrids = 0, triggerGrids = 0;
    for (std::size_t p = 0; p <= kOutside; ++p) {
        if (!grids_[p * 2].empty()) solidGrids |= std::uint64_t{1} << p;
        if (!grids_[p * 2 + 1].empty()) triggerGrids |= std::uint64_t{1} << p;
    }
    for (const std::uint32_t i : changed_) {
        if (entries_[i].id == 0) continue; // gone since: its touches ended with it
        const Synced& s = synced_[i];
        // Only the broad phases of the layers it touches: the others cannot hold a touch.
        const std::uint64_t layers =
            (layerBit(s.layer) ? touchesLayers_[static_cast<std::size_t>(s.layer)] : kAllLayers) | std::uint64_t{1}
                                                                                                       << kOutside;
        auto lookIn = [&](std::uint64_t pairs, bool triggers) {
            for (; pairs != 0; pairs &= pairs - 1) {
                const auto pair = static_cast<std::size_t>(std::countr_zero(pairs));
                grids_[pair * 2 + (triggers ? 1 : 0)].forEachTouching(s.bounds, [&](std::uint32_t j) {
                    // A pair of two changed colliders is looked at from the lower slot only.
                    if (j == i || (changedFlag_[j] && j < i)) return;
                    const Synced& t = synced_[j];
                    if (!(s.trigger || t.trigger) || s.owner == t.owner || !overlaps(s.shape, t.shape)) return;
                    found_.push_back({ContactTable::keyOf(entries_[i].id, entries_[j].id), i, j});
                });
            }
        };
        lookIn(layers & triggerGrids, true);
        if (s.trigger) lookIn(layers & solidGrids, false);
    }
    auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
    std::sort(found_.begin(), found_.end(), byKey);
    auto isFound = [&](std::uint64_t key) {
        return std::binary_search(found_.begin(), found_.end(), Found{key, 0, 0}, byKey);
    };

    // Every change is worked out before anyone hears of one, since listeners may switch
    // colliders on and off; each is then checked against the state it meets.
    struct Change {
        std::uint64_t key;
        Ref<Collider> a, b;
        std::uint32_t slotA, slotB;
        bool enter;
    };
    std::vector<Change> changes;
    for (const std::uint32_t i : changed_) {
        if (entries_[i].id == 0) continue;
        for (const std::uint32_t entry : contacts_.of(i)) {
            const ContactTable::Contact& c = contacts_.at(entry);
            if (!isFound(c.key)) changes.push_back({c.key, c.a, c.b, c.slotA, c.slotB, false});
        }
    }
    // A pair whose sides both changed is listed under each.
    std::sort(changes.begin(), changes.end(), byKey);
    changes.erase(
        std::unique(changes.begin(), changes.end(), [](const Change& x, const Change& y) { return x.key == y.key; }),
        changes.end());
    for (const Found& x : found_) {
        if (contacts_.find(x.key, x.a, x.b)) continue;
        Ref<Collider> a = entries_[x.a].collider, b = entries_[x.b].collider;
        std::uint32_t slotA = x.a, slotB = x.b;
        if (entries_[x.a].id > entries_[x.b].id) {
            std::swap(a, b);
            std::swap(slotA, slotB);
        }
        changes.push_back({x.key, std::move(a), std::move(b), slotA, slotB, true});
    }
    for (const std::uint32_t i : changed_) changedFlag_[i] = 0;
    changed_.clear();

    // Exits first, so a collider that jumped from one trigger into another leaves before
    // it arrives.
    for (Change& ch : changes) {
        if (!ch.enter) {
            // Already ended when one side was switched off, if it is not there.
            if (const auto entry = contacts_.find(ch.key, ch.slotA, ch.slotB)) {
                const ContactTable::Contact gone = contacts_.remove(*entry);
                report(gone.a, gone.b, false);
            }
            continue;
        }
        const Collider* a = ch.a.get();
        const Collider* b = ch.b.get();
        // Either side may have been switched off, or off and on again as a new
        // registration, by an earlier listener.
        if (!a || !b || ContactTable::keyOf(a->id_, b->id_) != ch.key) continue;
        const auto slotA = static_cast<std::uint32_t>(a->slot_), slotB = static_cast<std::uint32_t>(b->slot_);
        if (contacts_.find(ch.key, slotA, slotB)) continue;
        contacts_.add({ch.key, ch.a, ch.b, slotA, slotB});
        report(ch.a, ch.b, true);
    }
}

void Physics::report(const Ref<Collider>& a, const Ref<Collider>& b, bool enter) {
    reportTo(a, b, enter);
    reportTo(b, a, enter);
}

void Physics::reportTo(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    // Listeners may add components or switch colliders off, so the list is read afresh
    // and both colliders are resolved again for each component.
    for (std::size_t k = 0;; ++k) {
        Collider* mine = self.get();
        Collider* theirs = other.get();
        if (!mine || !theirs) return;
        const auto components = mine->gameObject().components();
        if (k >= components.size()) return;
        Component& listener = *components[k];
        if (!listener.alive()) continue;
        try {
            if (enter)
                listener.onTriggerEnter(*theirs);
            else
                listener.onTriggerExit(*theirs);
        } catch (const std::exception& e) {
            world_.log().write(fmt::format("Exception in {}.{} on {}: {}", listener.type().name(),
                                           enter ? "onTriggerEnter" : "onTriggerExit", mine->gameObject().path(),
                                           e.what()));
        }
    }
}

} // namespace wr
