#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "game/state/AnimalQuestObjects.h"
#include "game/state/AnimalTargetCounts.h"
#include "game/state/SharedEnums.h"

#include <utility>
#include <vector>

namespace wr {

class RectTransform;

// The kill-progress panel: a row per kind to kill with the number killed and the total, fed
// from the selected level's targets in level mode and from the roaming manager's waves in
// roaming mode. Rows are laid out from the top as they are built; the background grows
// with them.
class QuestManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<QuestManager> Instance;

    using TargetCounts = AnimalTargetCounts;

    Ref<RectTransform> questBackground;
    std::vector<AnimalQuestObjects> animalQuestObjects;
    // Roaming only: the targets as they were when the panel was built.
    TargetCounts originalTarget;

    // Level mode: builds (true) or refreshes (false) the panel from the selected level.
    void setQuestInCanvas(bool isCallFromStart);
    // Roaming mode: from the roaming manager's kills still needed per kind.
    void setQuestInCanvas(const TargetCounts& targetCountForEachAnimal, bool isCallFromStart);
    GameObject* getQuestObject(AnimalName animalType) const;
    void setQuestObject(GameObject* questObj, int totalAnimals, int countOfAnimalsToKill, int countOfAnimalType,
                        bool isCallFromStart);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void hideRows();
    int originalCount(AnimalName kind) const;

    Connection roamingTargets_;
};

} // namespace wr
