/*
 * Keeps the rider's life, shows it as a scaled bar and shares it with the animal being ridden.
 * Direct hits and, while mounted, the animal's damageTaken signal both end in
 * decreasePlayerHealth, which either flags a hit for the Animator or fires the death event.
 * Mounting lends the rider's life to the animal, and dismounting gives the animal its own health
 * back.
 */
#include "game/gameplay/PlayerHealthManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/gameplay/GameController.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/Mountable.h"

#include <algorithm>

namespace wr {

namespace {
constexpr const char* kDamagedParameter = "Damaged";

// Guards against a zero total and keeps the bar in range: 50 of 200 gives 0.25, and a life of -10
// gives 0.
float fraction(float life, float total) { return total > 0 ? std::clamp(life / total, 0.0f, 1.0f) : 0.0f; }

void scaleX(GameObject& bar, float x) {
    Vec3 s = bar.transform().localScale();
    s.x = x;
    bar.transform().setLocalScale(s);
}
} // namespace

SceneInstance<PlayerHealthManager> PlayerHealthManager::Instance;

WR_DEFINE_COMPONENT(PlayerHealthManager, op("decreasePlayerHealth", &PlayerHealthManager::decreasePlayerHealth),
                    op("increasePlayerHealth", &PlayerHealthManager::increasePlayerHealth),
                    op("onPlayerDeath", &PlayerHealthManager::onPlayerDeath))

void PlayerHealthManager::awake() { Instance.publish(this); }

void PlayerHealthManager::onDestroy() { Instance.withdraw(this); }

// Paired with onDisable, so mounts are followed only while this component is enabled.
void PlayerHealthManager::onEnable() {
    AnimalEvents& events = world().module<AnimalEvents>();
    mountingEnded_ =
        events.mountingEnded.connect([this](Mountable& mount) { toggleAttachingHealthWithAnimal(&mount, true); });
    dismountingEnded_ =
        events.dismountingEnded.connect([this](Mountable& mount) { toggleAttachingHealthWithAnimal(&mount, false); });
}

void PlayerHealthManager::onDisable() {
    mountingEnded_.disconnect();
    dismountingEnded_.disconnect();
}

void PlayerHealthManager::start() {
    // The field arrives holding the bar's frame. Moving it to the first child makes the fill
    // shrink while the frame keeps its size.
    if (GameObject* bar = healthBar.get(); bar && bar->childCount() > 0) healthBar.reset(bar->child(0));
    if (GameController::SELECTED_MODE(prefs()) == GameMode::FreeMode) {
        life = kFreeModeHealth;
        totalHealth = kFreeModeHealth;
    } else {
        // Outside free mode the starting life is also the maximum, so life has to be set before
        // start runs.
        totalHealth = life;
    }
    deathListener_ = onPlayerDeathEvent.connect([this] { onPlayerDeath(); });
    playerAnimator.reset(gameObject().getComponent<Animator>());
    updateBar();
}

void PlayerHealthManager::updateBar() {
    if (GameObject* bar = healthBar.get()) scaleX(*bar, fraction(life, totalHealth));
}

// Life may drop below zero: 30 less 40 leaves -10, an empty bar and the death event. Further hits
// fire the event again, so its listeners must bear repeats.
void PlayerHealthManager::decreasePlayerHealth(float healthDecreasedAmount) {
    life -= healthDecreasedAmount;
    updateBar();
    if (life > 0)
        damaged = true;
    else
        onPlayerDeathEvent();
}

void PlayerHealthManager::increasePlayerHealth(float healthIncreasedAmount) {
    life = std::clamp(life + healthIncreasedAmount, 0.0f, totalHealth);
    updateBar();
    // Riding, the animal's health is the rider's: keep the two the same.
    if (auto* animal = gameObject().getComponentInParent<AnimalController>()) {
        animal->health = life;
        if (GameObject* bar = animal->healthBar.get()) scaleX(*bar, fraction(life, totalHealth));
    }
}

void PlayerHealthManager::getDamaged(const DamageValues& damage) { decreasePlayerHealth(damage.amount); }

// Does nothing for a mount without an AnimalController.
void PlayerHealthManager::toggleAttachingHealthWithAnimal(Mountable* mountable, bool isRiding) {
    if (!mountable) return;
    auto* animal = mountable->gameObject().getComponentInChildren<AnimalController>(true);
    if (!animal) return;
    if (isRiding) {
        animalDamage_ = animal->damageTaken.connect([this, ridden = Ref<AnimalController>(animal)](float amount) {
            decreasePlayerHealth(amount);
            // The rider's death stands for both and the revive undoes it; were the animal to
            // die of the same hit, the revived rider would sit on a dead mount that can
            // neither fight nor be hurt again. Heard before the animal's death test.
            if (AnimalController* a = ridden.get(); a && a->health <= 0) a->health = kRiddenAnimalLeastHealth;
        });
        // Must be saved before the next line overwrites it. An animal at 80 under a rider at 100
        // gets 100 now and 80 back on dismounting.
        animalHealthAtMountingTime = animal->health;
        animal->health = life;
        animal->totalHealth = totalHealth;
    } else {
        // From here on, damage to the animal no longer reaches the rider.
        animalDamage_.disconnect();
        animal->health = animalHealthAtMountingTime;
    }
    // The animal's own bar would repeat the rider's while riding, so its frame is hidden until
    // dismounting.
    if (GameObject* frame = animal->healthBarFrame()) frame->setActive(!isRiding);
}

void PlayerHealthManager::onPlayerDeath() {}

void PlayerHealthManager::lateUpdate() {
    // Sent every frame; the flag stays up until PlayerDamagedBehaviour clears it, so a hit is not
    // lost while the Animator is busy.
    if (Animator* animator = playerAnimator.get()) animator->setBool(kDamagedParameter, damaged);
}

} // namespace wr
