#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "kit/animal/Damageable.h"

namespace wr {

class AnimalController;
class Animator;
class Mountable;

// The rider's health: hurt on foot by attacks, and while riding by every hit on the ridden
// animal, whose own health stands aside until the rider climbs off. Shown on a bar; the
// damage animation plays once per frame of hits; the death event is raised whenever a hit
// leaves no health. Practically endless in free mode.
class PlayerHealthManager final : public Component, public Damageable {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<PlayerHealthManager> Instance;

    Event<> onPlayerDeathEvent;
    // Authored as the whole bar; from the scene's start, its first child, the scaled fill.
    Ref<GameObject> healthBar;
    float life = 150;
    float totalHealth = 100;
    Ref<Animator> playerAnimator;
    float animalHealthAtMountingTime = 100;
    bool damaged = false;
    bool playerDied = false; // not read

    static constexpr float kFreeModeHealth = 1e9f;
    // What the ridden animal keeps when a hit takes the rider to 0 or below.
    static constexpr float kRiddenAnimalLeastHealth = 0.01f;

    void decreasePlayerHealth(float healthDecreasedAmount);
    void increasePlayerHealth(float healthIncreasedAmount);
    void getDamaged(const DamageValues& damage) override;
    void toggleAttachingHealthWithAnimal(Mountable* mountable, bool isRiding);
    void onPlayerDeath();

private:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;
    void updateBar();

    Connection deathListener_;
    Connection mountingEnded_;
    Connection dismountingEnded_;
    Connection animalDamage_;
};

} // namespace wr
