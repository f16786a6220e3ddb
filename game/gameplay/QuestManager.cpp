/*
 * Fills a panel of kill counters from one of two sources: the selected level's target list, or the
 * counts RoamingManager announces through its event. Both paths look up the row for a kind and
 * hand it to setQuestObject, which writes the texts and, on a building call, also places the row
 * and sizes the background. The building call has to come before refreshes, because it shows the
 * rows and, for roaming, stores the totals later counts are measured against.
 */
#include "game/gameplay/QuestManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/roaming/RoamingManager.h"

#include <string>

namespace wr {

namespace {
constexpr float kFirstRowY = -60;
constexpr float kRowStep = -40;
constexpr float kFirstBackgroundHeight = 80;
constexpr float kBackgroundStep = 50;

void setChildText(GameObject& row, std::size_t index, std::string words) {
    if (row.childCount() <= index) return;
    if (Text* text = row.child(index)->getComponent<Text>()) text->text = std::move(words);
}
} // namespace

SceneInstance<QuestManager> QuestManager::Instance;

// The cast picks the overload that takes only a bool; the bare name would be ambiguous between the
// two.
WR_DEFINE_COMPONENT(QuestManager,
                    op("setQuestInCanvas", static_cast<void (QuestManager::*)(bool)>(&QuestManager::setQuestInCanvas)))

void QuestManager::awake() { Instance.publish(this); }

void QuestManager::onDestroy() { Instance.withdraw(this); }

void QuestManager::start() {
    // The roaming waves sit below this folder, so they announce their targets and the panel
    // listens.
    if (auto* roaming = RoamingManager::Instance.get())
        roamingTargets_ = roaming->questTargetsChanged.connect(
            [this](const AnimalTargetCounts& targets, bool fromStart) { setQuestInCanvas(targets, fromStart); });
}

void QuestManager::hideRows() {
    for (auto& row : animalQuestObjects)
        if (GameObject* o = row.questObject.get()) o->setActive(false);
}

void QuestManager::setQuestInCanvas(bool isCallFromStart) {
    GameController* controller = GameController::Instance.get();
    LevelInfo* level = controller ? controller->selectedLevelInfo() : nullptr;
    if (isCallFromStart) {
        hideRows();
        // Switched off first and back on only when the level has targets, so building for an empty
        // list leaves no bare background.
        if (RectTransform* background = questBackground.get()) background->gameObject().setActive(false);
        if (!level || level->animalsToKill.empty()) return;
        if (RectTransform* background = questBackground.get()) background->gameObject().setActive(true);
    }
    if (!level || GameController::SELECTED_MODE(prefs()) != GameMode::LevelMode) return;
    // Stays at -1 on a refresh, which does no harm: setQuestObject returns before it uses the
    // index for layout.
    int rowIndex = -1;
    for (const AnimalsToKill& target : level->animalsToKill) {
        GameObject* row = getQuestObject(target.animalType);
        if (isCallFromStart) {
            if (row && target.totalAnimals > 0) row->setActive(true);
            ++rowIndex;
        }
        setQuestObject(row, target.totalAnimals, target.countOfAnimalsToKill, rowIndex, isCallFromStart);
    }
}

void QuestManager::setQuestInCanvas(const TargetCounts& targetCountForEachAnimal, bool isCallFromStart) {
    if (isCallFromStart) {
        hideRows();
        if (RectTransform* background = questBackground.get()) background->gameObject().setActive(true);
        // Stored only on a build. A refresh brings just the kills still needed, and the number
        // killed is this total minus that.
        originalTarget = targetCountForEachAnimal;
    }
    int rowIndex = -1;
    for (const auto& [kind, stillNeeded] : targetCountForEachAnimal) {
        GameObject* row = getQuestObject(kind);
        if (isCallFromStart) {
            if (row && stillNeeded > 0) row->setActive(true);
            ++rowIndex;
        }
        setQuestObject(row, originalCount(kind), stillNeeded, rowIndex, isCallFromStart);
    }
}

int QuestManager::originalCount(AnimalName kind) const {
    for (const auto& [k, count] : originalTarget)
        if (k == kind) return count;
    return 0;
}

GameObject* QuestManager::getQuestObject(AnimalName animalType) const {
    for (const auto& row : animalQuestObjects)
        if (row.animalType == animalType) return row.questObject.get();
    return nullptr;
}

void QuestManager::setQuestObject(GameObject* questObj, int totalAnimals, int countOfAnimalsToKill,
                                  int countOfAnimalType, bool isCallFromStart) {
    // Zero still needed is a finished kind and is written out; a negative count leaves the row's
    // texts as they were.
    if (!questObj || countOfAnimalsToKill < 0) return;
    // With 5 in total and 2 still needed, the first child reads "3" and the second "/ 5".
    setChildText(*questObj, 0, std::to_string(totalAnimals - countOfAnimalsToKill));
    setChildText(*questObj, 1, "/ " + std::to_string(totalAnimals));
    if (!isCallFromStart) return;
    // Index 0 sits at -60, index 1 at -100, index 2 at -140.
    if (auto* rect = questObj->getComponent<RectTransform>())
        rect->anchoredPosition.y = static_cast<float>(countOfAnimalType) * kRowStep + kFirstRowY;
    // Each row laid out overwrites the height, so the last one decides it: 80 for one row, 130 for
    // two, 180 for three.
    if (RectTransform* background = questBackground.get())
        background->sizeDelta.y = static_cast<float>(countOfAnimalType) * kBackgroundStep + kFirstBackgroundHeight;
}

} // namespace wr
