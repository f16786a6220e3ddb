/*
 * Registers a simple screen in the animal selection scene's place. It is built from a title and
 * the name of the next scene, and its two buttons lead on to that scene or back to mode selection.
 * No choice is written to the prefs.
 */
#include "game/state/menu/SelectionPlaceholders.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"

#include <string>

namespace wr {

namespace {

using K = LocalizationKeys;
constexpr Color kBackground{0.2f, 0.35f, 0.25f, 1};

void buildPassThrough(World& world, const char* title, const char* titleKey, const char* next) {
    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    auto& camera = view.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    // The next button looks for this manager through SoundsManager::Instance when it is pressed.
    world.createObject("SoundsManager").addComponent<SoundsManager>().loadStandardClips();

    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    GameObject& titleBox = makePanel(world, canvas, "Title", {0.5f, 1}, {0, -90}, {900, 100}, Color::clear());
    makeLabel(world, titleBox, "Text", title, 56, titleKey);
    // The callbacks run after this function has returned, so they hold the world's address and
    // their own copy of the scene name, and capture no parameter by reference.
    World* owner = &world;
    const std::string nextScene = next;
    makeButton(
        world, canvas, "NextButton", "Next", {0, 0},
        [owner, nextScene] {
            if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
            owner->loadScene(nextScene);
        },
        K::NEXT);
    makeButton(
        world, canvas, "BackButton", "Back", {-470, -290},
        [owner] { owner->loadScene(PrefsConstants::MODE_SELECTION_SCENE_NAME); }, K::BACK);
}

} // namespace

void registerSelectionPlaceholders(World& world) {
    using P = PrefsConstants;
    // The title is passed both as plain text and as a localization key, and the last argument is
    // where the next button leads.
    world.registerScene(P::ANIMAL_SELECTION_SCENE_NAME, [](World& w) {
        buildPassThrough(w, "Select animal", K::SELECT_ANIMAL, P::WEAPON_SELECTION_SCENE_NAME);
    });
}

} // namespace wr
