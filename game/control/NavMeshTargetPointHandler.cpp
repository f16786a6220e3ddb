/*
 * Answers the animal AI's questions by measuring the distance from the asking animal to the
 * player. onEnable registers the handler with AnimalEvents as the provider, and the answers are
 * then a yes or no, a transform, or null for no target. The flee points are a cached list that
 * getPoints rebuilds and getRandomTransform draws from.
 */
#include "game/control/NavMeshTargetPointHandler.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <limits>

namespace wr {

namespace {

// The questions take the animal's transform; scripts name the animal's object.
template <typename R>
Operation transformQuery(std::string name, R (NavMeshTargetPointHandler::*query)(Transform&)) {
    // The query's result is dropped, so a script call has just its side effects, such as filling
    // points; an argument that resolves to no object skips the query.
    return Operation(std::move(name), {ValueKind::Object}, [query](Component& self, std::span<const Value> args) {
        if (GameObject* animal = detail::resolveObject(args[0]))
            (static_cast<NavMeshTargetPointHandler&>(self).*query)(animal->transform());
    });
}

} // namespace

WR_DEFINE_COMPONENT(NavMeshTargetPointHandler, transformQuery("needToFear", &NavMeshTargetPointHandler::needToFear),
                    transformQuery("getRandomTransform", &NavMeshTargetPointHandler::getRandomTransform),
                    transformQuery("getPlayerTransform", &NavMeshTargetPointHandler::getPlayerTransform),
                    op("getPoints", &NavMeshTargetPointHandler::getPoints),
                    op("togglePlayerMounted", &NavMeshTargetPointHandler::togglePlayerMounted))

SceneInstance<NavMeshTargetPointHandler> NavMeshTargetPointHandler::Instance;

void NavMeshTargetPointHandler::awake() { Instance.publish(this); }

void NavMeshTargetPointHandler::onDestroy() { Instance.withdraw(this); }

// Held by handle in the kit, so it reads as none once this scene is gone.
void NavMeshTargetPointHandler::onEnable() { world().module<AnimalEvents>().setTargetPointProvider(this); }

float NavMeshTargetPointHandler::distanceToPlayer(const Transform& animal) const {
    const GameObject* p = player.get();
    // Infinity exceeds both limits, so without a player no animal fears and none gets a target.
    if (!p) return std::numeric_limits<float>::infinity();
    return distance(animal.position(), p->transform().position());
}

bool NavMeshTargetPointHandler::needToFear(Transform& currentAnimalTransform) {
    return distanceToPlayer(currentAnimalTransform) <= static_cast<float>(minFearDistanceToStop);
}

Transform* NavMeshTargetPointHandler::getRandomTransform(Transform& currentAnimalTransform) {
    // Filled before the fear check, so even a call that returns null leaves the list ready.
    if (points.empty()) getPoints();
    if (!needToFear(currentAnimalTransform)) return nullptr;
    // Gone points are dropped before the draw, so the index lands on a live object; with three
    // live points it must be 0 to 2.
    std::vector<GameObject*> live;
    for (const Ref<GameObject>& point : points)
        if (GameObject* o = point.get()) live.push_back(o);
    if (live.empty()) return nullptr;
    return &live[static_cast<std::size_t>(random().range(0, static_cast<int>(live.size())))]->transform();
}

Transform* NavMeshTargetPointHandler::getPlayerTransform(Transform& currentAnimalTransform) {
    if (distanceToPlayer(currentAnimalTransform) > static_cast<float>(maxDistanceForHarmfulAttack)) return nullptr;
    // The player exists here, since a missing one gives infinity and has already returned.
    return &player->transform();
}

void NavMeshTargetPointHandler::getPoints() {
    GameObject* holder = levelBasedNavPointsTag.empty() ? nullptr : world().findWithTag(levelBasedNavPointsTag);
    if (!holder) holder = &gameObject();
    points.clear();
    for (const auto& child : holder->children()) points.emplace_back(child.get());
}

void NavMeshTargetPointHandler::togglePlayerMounted(bool status) { isPlayerMounted = status; }

} // namespace wr
