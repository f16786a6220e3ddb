#include "game/economy/EconomyScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/economy/LevelSelectionManager.h"
#include "game/state/LevelAnimal.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

#include <string>
#include <vector>

namespace wr {

namespace {

using K = LocalizationKeys;
using P = PrefsConstants;

constexpr Color kBackground{0.2f, 0.35f, 0.25f, 1};
constexpr Color kDialogColor{0.08f, 0.1f, 0.14f, 0.94f};
constexpr Color kLockShade{0.05f, 0.05f, 0.08f, 0.6f};
constexpr Color kLockBadge{0.55f, 0.12f, 0.1f, 1};
constexpr int kLevelEntries = 10;
constexpr int kColumns = 5;
constexpr const char* kLevelsFile = "levels/levels";

void addCameraAndServices(World& world) {
    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    auto& camera = view.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    world.createObject("SoundsManager").addComponent<SoundsManager>().loadStandardClips();
}

GameObject& addTitle(World& world, GameObject& canvas, const char* words, const char* key) {
    GameObject& title = makePanel(world, canvas, "Title", {0.5f, 1}, {0, -90}, {900, 100}, Color::clear());
    makeLabel(world, title, "Text", words, 56, key);
    return title;
}

GameObject& loadingOverlay(World& world, GameObject& canvas) {
    GameObject& overlay = makeCover(world, canvas, "LoadingImage", kDialogColor);
    makeLabel(world, overlay, "Text", "Loading...", 48, K::LOADING);
    overlay.setActive(false);
    return overlay;
}

// Which levels are ridden on a horse, in level order, from the levels file; a level the
// file leaves out (or a file that cannot be read) plays its own animal.
std::vector<LevelAnimal::AnimalInCurrentLevel> levelAnimals(World& world) {
    std::vector<LevelAnimal::AnimalInCurrentLevel> animals;
    const auto document = world.resources().loadJson(kLevelsFile);
    if (!document) return animals;
    JsonReader reader(world.log(), kLevelsFile);
    const auto levels = reader.array(*document, "", "levels", true);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto animal = reader.string(levels[i], JsonReader::at("levels", i), "levelAnimal", "Other_Animal");
        animals.push_back(animal && *animal == "Horse" ? LevelAnimal::AnimalInCurrentLevel::Horse
                                                       : LevelAnimal::AnimalInCurrentLevel::Other_Animal);
    }
    return animals;
}

} // namespace

void buildLevelSelectionScene(World& world) {
    addCameraAndServices(world);
    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    addTitle(world, canvas, "Select level", K::SELECT_LEVEL);

    auto& manager = world.createObject("LevelSelectionManager").addComponent<LevelSelectionManager>();
    GameObject& levels = makePanel(world, canvas, "Levels", {0.5f, 0.5f}, {0, 10}, {1000, 380}, Color::clear());
    manager.levelParent.reset(&levels);
    const auto animals = levelAnimals(world);
    for (int i = 0; i < kLevelEntries; ++i) {
        const Vec2 at{-400.0f + 200.0f * static_cast<float>(i % kColumns), 95.0f - 190.0f * static_cast<float>(i / kColumns)};
        GameObject& entry = makePanel(world, levels, "Level" + std::to_string(i + 1), {0.5f, 0.5f}, at, {170, 160},
                                      Color::clear());
        auto& record = entry.addComponent<LevelAnimal>();
        if (static_cast<std::size_t>(i) < animals.size()) record.animalInCurrentLevel = animals[static_cast<std::size_t>(i)];

        Button& button = makeButton(world, entry, "Button", std::to_string(i + 1), {0, 0},
                                    bindTo(manager, &LevelSelectionManager::selectLevel, i));
        button.gameObject().getComponent<RectTransform>()->sizeDelta = {170, 160};
        if (auto* label = button.gameObject().find("Label")) label->getComponent<Text>()->fontSize = 64;
        GameObject& lock = makeCover(world, entry, "Lock", kLockShade);
        // The number stays readable through the shade, the badge says why it cannot be played.
        GameObject& badge = makePanel(world, lock, "Badge", {0.5f, 0}, {0, 26}, {150, 40}, kLockBadge);
        makeLabel(world, badge, "Text", "Locked", 24, K::LOCKED);
    }
    makeButton(world, canvas, "BackButton", "Back", {-470, -290},
               bindTo(manager, &LevelSelectionManager::backToModeSelection), K::BACK);
    manager.loadingImage.reset(&loadingOverlay(world, canvas));
}

void registerEconomyScenes(World& world) {
    world.registerScene(P::LEVEL_SELECTION_SCENE_NAME, buildLevelSelectionScene);
}

} // namespace wr
