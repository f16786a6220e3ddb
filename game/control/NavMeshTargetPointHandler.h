#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "kit/animal/AnimalEvents.h"

#include <string>
#include <vector>

namespace wr {

class Transform;

// The game's answers to the navigation AI of every animal the player does not control:
// how near the player is, where a frightened animal may run, and whom a harmful one goes
// for. Straight-line distances in world units; a distance equal to the limit still counts
// as near.
class NavMeshTargetPointHandler final : public Component, public TargetPointProvider {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<NavMeshTargetPointHandler> Instance;

    // Tag of the object whose children are the current level's flee points; without an
    // active object so tagged, the handler's own children are.
    std::string levelBasedNavPointsTag;
    std::vector<Ref<GameObject>> points; // filled on first use when empty
    bool isPlayerMounted = false;
    int minFearDistanceToStop = 10;
    int maxDistanceForHarmfulAttack = 30;
    Ref<GameObject> player;

    bool needToFear(Transform& currentAnimalTransform) override;
    Transform* getRandomTransform(Transform& currentAnimalTransform) override;
    Transform* getPlayerTransform(Transform& currentAnimalTransform) override;
    void getPoints();
    void togglePlayerMounted(bool status);

private:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    // None without a player.
    float distanceToPlayer(const Transform& animal) const;
};

} // namespace wr
