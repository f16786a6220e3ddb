/*
 * Runs the garage, where one animal at a time comes to the player and is mounted. A change starts
 * two routines: leaveAnimal dismounts the player and sends the old animal off, while showAnimal
 * waits, places the new one and gives its mount AI a target. Meanwhile update turns and walks the
 * player aside. When the mount AI reports its arrival, animalTargetPositionArrived starts the
 * mounting and turns the buttons back on. currentAnimalIndex is the choice, while
 * selectedAnimalWithProps is the record last shown, which the unlocking and the way to weapon
 * selection go by.
 */
#include "game/economy/AnimalSelectionManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Material.h"
#include "engine/visual/ParticleSystem.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/LocalizedText.h"
#include "game/audio_text/SoundsManager.h"
#include "game/economy/ChangeSkin.h"
#include "game/state/KeyPatterns.h"
#include "game/state/PrefsConstants.h"
#include "game/state/menu/MainMenuButtonHandler.h"
#include "game/ui/GameUi.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"

#include <algorithm>
#include <string>

namespace wr {

namespace {
using P = PrefsConstants;

// The index held to the list, which is not empty.
const GarageAnimal& animalAt(const std::vector<GarageAnimal>& animals, int index) {
    // The size is cast to int before 1 is taken off, so the clamp works on signed numbers: with 5
    // animals, 7 becomes 4 and -1 becomes 0.
    return animals[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(animals.size()) - 1))];
}

Transform* transformOf(const Ref<GameObject>& object) {
    // A missing object gives null, which callers treat as a place not set and skip the step that
    // needed it.
    GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
}
MountAI* mountAIOf(GameObject* animal) { return animal ? animal->getComponentInChildren<MountAI>(true) : nullptr; }
Mountable* mountOf(GameObject* animal) { return animal ? animal->getComponentInChildren<Mountable>(true) : nullptr; }
// The panel that holds a scroll view sits two levels above it (panel, frame, scroll view).
GameObject* panelAbove(GameObject* scrollView) {
    GameObject* frame = scrollView ? scrollView->parent() : nullptr;
    return frame ? frame->parent() : nullptr;
}
} // namespace

SceneInstance<AnimalSelectionManager> AnimalSelectionManager::Instance;

WR_DEFINE_COMPONENT(AnimalSelectionManager, op("showNextAnimal", &AnimalSelectionManager::showNextAnimal),
                    op("showPreviousAnimal", &AnimalSelectionManager::showPreviousAnimal),
                    op("showSelectedAnimal", &AnimalSelectionManager::showSelectedAnimal),
                    op("moveToWeaponSelection", &AnimalSelectionManager::moveToWeaponSelection),
                    op("backToModeSelection", &AnimalSelectionManager::backToModeSelection),
                    op("movePlayerAside", &AnimalSelectionManager::movePlayerAside),
                    op("buttonsInteractions", &AnimalSelectionManager::buttonsInteractions),
                    op("grantSelectedAnimalUnlock", &AnimalSelectionManager::grantSelectedAnimalUnlock),
                    op("wearClothes", &AnimalSelectionManager::wearClothes),
                    bindField("currentAnimal", &AnimalSelectionManager::currentAnimal),
                    bindField("nextAnimalBtn", &AnimalSelectionManager::nextAnimalBtn),
                    bindField("previousAnimalBtn", &AnimalSelectionManager::previousAnimalBtn),
                    bindField("nextSceneButton", &AnimalSelectionManager::nextSceneButton),
                    bindField("backSceneButton", &AnimalSelectionManager::backSceneButton),
                    bindField("unlockDialog", &AnimalSelectionManager::unlockDialog),
                    bindField("loadingImage", &AnimalSelectionManager::loadingImage))

void AnimalSelectionManager::awake() { Instance.publish(this); }

void AnimalSelectionManager::onDestroy() { Instance.withdraw(this); }

void AnimalSelectionManager::onEnable() { listenForArrivals(); }

// Arrivals are followed only while the component is enabled; onEnable connects them afresh.
void AnimalSelectionManager::onDisable() { arrivals_.clear(); }

// Each animal's mount AI reports where it arrived; the garage compares that with the point
// it sent the animal to.
void AnimalSelectionManager::listenForArrivals() {
    // Emptied first because both onEnable and start come through here, and old connections would
    // report an arrival again. A horse found in both lists is still connected twice; the second
    // report of an arrival is turned away by isPlayerRided.
    arrivals_.clear();
    for (const auto* list : {&animalsInOrder, &horsesArray})
        for (const GarageAnimal& record : *list)
            if (MountAI* ai = mountAIOf(record.animal.get()))
                arrivals_.push_back(ai->targetPositionArrived.connect(
                    [this](Vec3 position) { animalTargetPositionArrived(position); }));
}

void AnimalSelectionManager::start() {
    // Mode 0, also taken when nothing is saved, is the horses' mode.
    showHorsesOnly = prefs().getInt(P::SELECTED_MODE, 0) == 0;
    GameObject* shownView = (showHorsesOnly ? levelModeHorseScrollView : questModeAnimalScrollView).get();
    GameObject* hiddenView = (showHorsesOnly ? questModeAnimalScrollView : levelModeHorseScrollView).get();
    // The horses replace the full list, so every later index, and the saved choice's clamp, refers
    // to the list on show.
    if (showHorsesOnly) animalsInOrder = horsesArray;
    if (GameObject* panel = panelAbove(shownView)) panel->setActive(true);
    // Gathered before showAnimal starts, since the button lock it sets off covers these buttons
    // too.
    scrollViewButtons.clear();
    if (shownView) {
        std::vector<Button*> buttons;
        shownView->getComponentsInChildren(buttons, true);
        for (Button* b : buttons) scrollViewButtons.emplace_back(b);
    }
    if (GameObject* panel = panelAbove(hiddenView)) panel->setActive(false);
    // Connected again because the list may just have been replaced.
    listenForArrivals();

    animalSoundAudioSource.reset(gameObject().getComponent<AudioSource>());
    startRoutine(showAnimal(kFirstShowDelay));
    if (Rider* rider = player.get()) {
        playerAnimator.reset(rider->gameObject().getComponent<Animator>());
        playerNavMeshAgent.reset(rider->gameObject().getComponent<NavMeshAgent>());
    }

    if (MainMenuButtonHandler::isAnimalShowcase)
        if (Button* next = nextSceneButton.get())
            if (Text* label = next->gameObject().getComponentInChildren<Text>(true)) {
                // The label is worded by hand here, so its own LocalizedText is disabled first to
                // keep it from putting its key's words back.
                if (auto* localized = label->gameObject().getComponent<LocalizedText>()) localized->setEnabled(false);
                if (auto* words = LocalizationManager::Instance.get())
                    label->text = words->GetLocalizedValue(LocalizationKeys::QUEST_MODE);
            }
    dressPlayer();
}

void AnimalSelectionManager::dressPlayer() {
    if (playerClothesTexture.empty()) return;
    const int count = static_cast<int>(playerClothesTexture.size());
    // Clothes the player picked from the swatches are worn again; otherwise they are a surprise.
    const int chosen = prefs().getInt(ChangeSkin::SKIN_PLAYER_BODY, -1);
    // Nothing saved reads as -1 and draws at random; so does a saved index past the end, such as 6
    // with six textures.
    wearClothes(chosen >= 0 && chosen < count ? chosen : random().range(0, count));
}

void AnimalSelectionManager::wearClothes(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= playerClothesTexture.size()) return;
    if (Material* clothes = playerClothesMaterial.get()) {
        const auto& texture = playerClothesTexture[static_cast<std::size_t>(index)];
        clothes->setMainTexture(texture);
        // The emission map gets the same texture, or the glow of the previous clothes would stay
        // on the new ones.
        clothes->setTexture(Material::kEmissionMap, texture);
    }
    // Saved for random clothes as well as picked ones, and even when there is no material to
    // change.
    prefs().setInt(P::PLAYER_CLOTHES_INDEX, index);
}

bool AnimalSelectionManager::isUnlocked(const GarageAnimal& record) const {
    // Any non-zero value under the animal's key counts as unlocked; grantSelectedAnimalUnlock
    // writes 1 there.
    return record.isUnlockedByDefault || prefs().getInt(animalUnlockedKey(record.animalName), 0) != 0;
}

const SettingsForAnimalSize* AnimalSelectionManager::settingsFor(AnimalSize size) const {
    if (settingsForAnimalSize.empty()) return nullptr;
    for (const SettingsForAnimalSize& s : settingsForAnimalSize)
        if (s.animalSize == size) return &s;
    // A size without settings of its own borrows the first entry, so null comes back only when the
    // list is empty.
    return &settingsForAnimalSize.front();
}

Routine AnimalSelectionManager::showAnimal(float delay) {
    if (animalsInOrder.empty()) co_return;
    // Saved before the animal shows, so a change cut short still leaves the last choice.
    prefs().setInt(P::SELECTED_ANIMAL_INDEX, static_cast<int>(animalAt(animalsInOrder, currentAnimalIndex).animalName));
    // The buttons stay locked while the animal is on its way; animalTargetPositionArrived unlocks
    // them.
    buttonsInteractions(false);
    co_await WaitSeconds{static_cast<float>(delay)};

    // Looked up after the wait, so if the choice changed meanwhile the latest animal is shown.
    const GarageAnimal record = animalAt(animalsInOrder, currentAnimalIndex);
    if (const SettingsForAnimalSize* s = settingsFor(record.animalSize)) currentSetting = *s;
    // The camera takes the spot's position but keeps its own rotation.
    if (Camera* camera = cameraObj.get())
        if (Transform* spot = transformOf(currentSetting.cameraTransform))
            camera->transform().setPosition(spot->position());

    // From here on the unlock button, the unlock grant and the check before weapon selection
    // concern this animal.
    selectedAnimalWithProps = record;
    if (!isUnlocked(record)) setActiveIfSet(record.unlockButton, true);
    if (AudioSource* source = animalSoundAudioSource.get(); source && record.animalSound)
        source->playOneShot(record.animalSound);

    GameObject* animal = record.animal.get();
    currentAnimal.reset(animal);
    if (!animal) co_return;
    // Placed before it is switched on, so it doesn't appear for a moment where it last stood.
    if (Transform* from = transformOf(animalStartingTransform))
        animal->transform().setPositionAndRotation(from->position(), from->rotation());
    animal->setActive(true);
    // Reaching this target is what later triggers the mounting, through the arrival report
    // connected in listenForArrivals.
    if (MountAI* ai = mountAIOf(animal)) ai->setTarget(transformOf(animalReachingTransform));
    isNewAnimalComingTowardsPlayer = true;
    // The player steps aside to the spot for this size while the animal comes.
    movePlayerAside();
}

Routine AnimalSelectionManager::leaveAnimal() {
    // Cleared so that the next animal's arrival is accepted; while it is set, arrivals are
    // ignored.
    isPlayerRided = false;
    if (Rider* rider = player.get()) rider->dismount();
    // Kept from being mounted while it leaves; the end of this routine makes it mountable again
    // for its next showing.
    if (Mountable* mount = mountOf(currentAnimal.get())) mount->active = false;
    GameObject* leaving = nullptr;
    // currentAnimalIndex must still name the old animal here, which is why changeTo starts this
    // routine before it sets the new index.
    if (currentAnimalIndex >= 0 && static_cast<std::size_t>(currentAnimalIndex) < animalsInOrder.size())
        leaving = animalsInOrder[static_cast<std::size_t>(currentAnimalIndex)].animal.get();
    previosAnimal.reset(leaving);
    if (leaving) leaving->setActive(false);
    setActiveIfSet(selectedAnimalWithProps.unlockButton, false);
    co_await WaitSeconds{currentAnimalMovingAwayTime};

    // The handle is read again after each wait, since the animal may have been destroyed in
    // between.
    if (GameObject* gone = previosAnimal.get()) {
        if (auto* agent = gone->getComponentInChildren<NavMeshAgent>(true)) agent->setEnabled(true);
        if (MountAI* ai = mountAIOf(gone)) ai->setTarget(transformOf(animalGoneTransform));
    }
    co_await WaitSeconds{0};
    if (ParticleSystem* particle = animalChangingParticle.get()) particle->play();
    co_await WaitSeconds{kParticleTime};
    if (GameObject* gone = previosAnimal.get()) {
        if (Mountable* mount = mountOf(gone)) mount->active = true;
        gone->setActive(false);
    }
}

void AnimalSelectionManager::changeTo(int index) {
    // The order matters: leaveAnimal finds the leaving animal by the old index, up to its first
    // wait, and showAnimal saves and shows the new one.
    startRoutine(leaveAnimal());
    currentAnimalIndex = index;
    startRoutine(showAnimal(newAnimalIntanstiatingTime));
}

void AnimalSelectionManager::showNextAnimal() {
    const int count = static_cast<int>(animalsInOrder.size());
    if (count == 0) return;
    // Wraps past the end: with 4 animals, 3 is followed by 0.
    changeTo(currentAnimalIndex + 1 >= count ? 0 : currentAnimalIndex + 1);
}

void AnimalSelectionManager::showPreviousAnimal() {
    const int count = static_cast<int>(animalsInOrder.size());
    if (count == 0) return;
    // Wraps the other way: with 4 animals, 0 is followed by 3.
    changeTo(currentAnimalIndex - 1 < 0 ? count - 1 : currentAnimalIndex - 1);
}

void AnimalSelectionManager::showSelectedAnimal(int index) {
    // Picking the animal already chosen is ignored; otherwise it would be sent away only to come
    // back.
    if (index < 0 || index >= static_cast<int>(animalsInOrder.size()) || index == currentAnimalIndex) return;
    changeTo(index);
}

void AnimalSelectionManager::movePlayerAside() {
    if (currentAnimalIndex < 0 || static_cast<std::size_t>(currentAnimalIndex) >= animalsInOrder.size()) return;
    const SettingsForAnimalSize* s =
        settingsFor(animalsInOrder[static_cast<std::size_t>(currentAnimalIndex)].animalSize);
    // Without a spot for this size the earlier target position stays in force.
    if (Transform* spot = s ? transformOf(s->playerTransform) : nullptr) playerTargetPosition = spot->position();
    // Both flags go up together, but update works on the turn first and starts the walk once the
    // turn is done.
    isPlayerChangingRotation = true;
    isPlayerChangingPosition = true;
}

void AnimalSelectionManager::update() {
    Rider* rider = player.get();
    // Once on the animal (or climbing on) the rider moves with it, not on its own.
    if (!rider || rider->isMounted() || rider->isMounting()) return;
    const float deltaTime = static_cast<float>(time().deltaTime());
    // The whole move is turn, walk, turn: on reaching the spot walkPlayer asks for a second turn,
    // so the player ends up facing where the animal will stand.
    if (isPlayerChangingRotation)
        turnPlayer(deltaTime);
    else if (isPlayerChangingPosition)
        walkPlayer();
}

void AnimalSelectionManager::turnPlayer(float deltaTime) {
    Transform* reach = transformOf(animalReachingTransform);
    Rider* rider = player.get();
    if (!reach || !rider) {
        isPlayerChangingRotation = false;
        return;
    }
    Transform& body = rider->gameObject().transform();
    const Vec3 towards = reach->position() - body.position();
    // A vector this short gives no direction to look in, so the turn counts as finished.
    if (towards.length() < 1e-4f) {
        isPlayerChangingRotation = false;
        return;
    }
    playerTargetRotation = Quat::lookRotation(towards);
    // The share of the remaining turn made this frame: a strength of 5 at 0.02 seconds gives 0.1.
    // The cap of 1 keeps a long frame from overshooting.
    const float t = std::min(playerRotationStrength * deltaTime, 1.0f);
    const Quat from = body.rotation();
    // Linear interpolation of the components along the shorter way round, then normalised.
    const float dot = from.x * playerTargetRotation.x + from.y * playerTargetRotation.y +
                      from.z * playerTargetRotation.z + from.w * playerTargetRotation.w;
    // A quaternion and its negative are the same rotation; a negative dot means the target is
    // written the long way round, so its sign is flipped.
    const float sign = dot < 0 ? -1.0f : 1.0f;
    const Quat& to = playerTargetRotation;
    const Quat turned = Quat{from.x + (sign * to.x - from.x) * t, from.y + (sign * to.y - from.y) * t,
                             from.z + (sign * to.z - from.z) * t, from.w + (sign * to.w - from.w) * t}
                            .normalized();
    body.setRotation(turned);
    // Each frame covers just a part of what is left, so the turn creeps up on the target and needs
    // a tolerance to end.
    if (angleBetween(turned, playerTargetRotation) <= kTurnDoneDegrees) isPlayerChangingRotation = false;
}

void AnimalSelectionManager::walkPlayer() {
    // Not checked for null here: update calls this only after finding the rider.
    Rider* rider = player.get();
    Transform& body = rider->gameObject().transform();
    NavMeshAgent* agent = playerNavMeshAgent.get();
    Animator* animator = playerAnimator.get();
    if (distance(body.position(), playerTargetPosition) < kSpotReach) {
        isPlayerChangingPosition = false;
        // The target moves on to the animal's point, though the walk is over and no longer uses
        // it.
        if (Transform* reach = transformOf(animalReachingTransform)) playerTargetPosition = reach->position();
        isPlayerChangingRotation = true;
        if (agent) agent->setEnabled(false);
        if (animator) animator->setBool(kWalkBackParameter, false);
        return;
    }
    // Enabled before it gets a destination, since reaching the last spot switched it off. The
    // agent does the moving; nothing here sets the position.
    if (agent) agent->setEnabled(true);
    if (animator) animator->setBool(kWalkBackParameter, true);
    if (agent) agent->setDestination(playerTargetPosition);
}

void AnimalSelectionManager::animalTargetPositionArrived(Vec3 position) {
    Transform* reach = transformOf(animalReachingTransform);
    // Animals also report arriving elsewhere, such as a leaving one at animalGoneTransform. Those
    // are told apart by distance alone, so that point must lie farther than kArrivalReach from the
    // reaching point.
    if (isPlayerRided || !reach || distance(position, reach->position()) > kArrivalReach) return;
    // Any turn still under way stops, so it doesn't pull against the mounting that begins here.
    isPlayerChangingRotation = false;
    isPlayerRided = true;
    isNewAnimalComingTowardsPlayer = false;
    if (Rider* rider = player.get())
        if (Mountable* mount = mountOf(currentAnimal.get())) rider->startMounting(*mount);
    buttonsInteractions(true);
}

void AnimalSelectionManager::buttonsInteractions(bool interactable) { startRoutine(setButtonsLater(interactable)); }

Routine AnimalSelectionManager::setButtonsLater(bool interactable) {
    // The buttons are switched after the wait, so a lock and an unlock take effect in the order
    // their routines resume.
    co_await WaitSeconds{0};
    for (const Ref<Button>* b : {&nextAnimalBtn, &previousAnimalBtn, &nextSceneButton, &backSceneButton})
        if (Button* button = b->get()) button->interactable = interactable;
    for (const Ref<Button>& b : scrollViewButtons)
        if (Button* button = b.get()) button->interactable = interactable;
}

void AnimalSelectionManager::grantSelectedAnimalUnlock() {
    // The key is built as in isUnlocked, so moveToWeaponSelection lets this animal through from
    // now on.
    const std::string key = animalUnlockedKey(selectedAnimalWithProps.animalName);
    prefs().setInt(key, 1);
    setActiveIfSet(selectedAnimalWithProps.unlockButton, false);
    if (auto* sounds = SoundsManager::Instance.get()) sounds->UnlockAllSound();
    log().write(std::string("aanimals----") + key);
}

void AnimalSelectionManager::moveToWeaponSelection() {
    // Tests the animal last shown, not the index, which may already point at one still to come.
    if (isUnlocked(selectedAnimalWithProps)) {
        world().loadScene(P::WEAPON_SELECTION_SCENE_NAME);
        return;
    }
    setActiveIfSet(unlockDialog, true);
}

void AnimalSelectionManager::backToModeSelection() {
    // Put up before the load is requested, so it can cover the change of scene.
    setActiveIfSet(loadingImage, true);
    if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
    world().loadScene(MainMenuButtonHandler::isAnimalShowcase ? P::MAIN_MENU_SCENE_NAME : P::MODE_SELECTION_SCENE_NAME);
}

} // namespace wr
