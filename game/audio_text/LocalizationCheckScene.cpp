/*
 * Builds a small scene for trying out languages: labels filled by key, a button for each of three
 * languages, and a settings panel that starts hidden. Pressing a language button loads that table
 * into the LocalizationManager and has it refresh the labels. The handlers run long after the
 * builder has returned, so they hold copies or a Ref and look the manager up when pressed.
 */
#include "game/audio_text/LocalizationCheckScene.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/LocalizedText.h"

#include <string>

namespace wr {

namespace {

// A label that fills its parent and is filled from `key`.
GameObject& localizedLabel(World& world, GameObject& parent, const std::string& name, const char* key, int size) {
    // Made with no text, since LocalizedText is to supply it from the key.
    GameObject& o = addLabel(world, parent, name, "", size).gameObject();
    o.addComponent<LocalizedText>().key = key;
    return o;
}

Button& button(World& world, GameObject& parent, const std::string& name, Vec2 position, Color colour) {
    GameObject& o = world.createObject(name, &parent);
    placeRect(o, {0.5f, 0.5f}, position, {240, 64});
    auto& image = o.addComponent<Image>();
    image.color = colour;
    auto& pressed = o.addComponent<Button>();
    // The button's own image is both its background and the graphic it acts on.
    pressed.targetGraphic = &image;
    return pressed;
}

void buildLocalizationCheckScene(World& world) {
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();

    GameObject& canvas = createScreenCanvas(world, "Canvas");

    GameObject& title = world.createObject("TitleArea", &canvas);
    placeRect(title, {0.5f, 1}, {0, -80}, {800, 80});
    localizedLabel(world, title, "Title", LocalizationKeys::PLAY, 48);
    GameObject& message = world.createObject("MessageArea", &canvas);
    placeRect(message, {0.5f, 1}, {0, -200}, {900, 120});
    localizedLabel(world, message, "Message", LocalizationKeys::WELCOME_BONUS, 28);

    GameObject& panel =
        createPanel(world, canvas, "SettingsPanel", {0.5f, 0.5f}, {0, 0}, {600, 300}, {0.1f, 0.1f, 0.15f, 0.9f});
    localizedLabel(world, panel, "Title", LocalizationKeys::LANGUAGE, 36);
    // Hidden only once its label is in place. The settings button below shows it, and nothing in
    // this scene hides it again.
    panel.setActive(false);

    // Bound as the settings dialog's language buttons are: the table first, then the labels.
    // Each caption is the language's own name, the same in every language.
    struct Choice {
        const char* table;
        const char* id;
        const char* name;
    };
    // `id` only makes the button's object name, such as Language_fr; the table is what gets
    // loaded.
    const Choice choices[] = {{LocalizationTables::ENGLISH, "en", "English"},
                              {LocalizationTables::FRENCH, "fr", "Français"},
                              {LocalizationTables::GERMAN, "de", "Deutsch"}};
    // Puts the buttons at -260, 0 and 260. They are 240 wide, which leaves a gap of 20.
    float x = -260;
    for (const Choice& c : choices) {
        Button& choice = button(world, canvas, std::string("Language_") + c.id, {x, -260}, {0.2f, 0.45f, 0.8f, 1});
        // The table name is copied into the handler, because `c` and `choices` are gone by the
        // time the button is pressed.
        choice.onClick.add([table = std::string(c.table)] {
            if (auto* manager = LocalizationManager::Instance.get()) {
                // Loading comes first; refreshed before it, the labels would take their texts from
                // the previous table.
                manager->LoadLocalizedText(table);
                manager->updateLocalizedTexts();
            }
        });
        GameObject& label = world.createObject("Label", &choice.gameObject());
        auto& rect = label.addComponent<RectTransform>();
        // Anchored to opposite corners, so the caption stretches over the whole button. It gets no
        // LocalizedText, so a refresh leaves it alone.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        auto& text = label.addComponent<Text>();
        text.text = c.name;
        text.fontSize = 24;
        text.alignment = TextAnchor::MiddleCenter;
        // Lets a press on the caption through to the button's image behind it.
        text.raycastTarget = false;
        x += 260;
    }

    Button& settings = button(world, canvas, "SettingsButton", {0, -180}, {0.3f, 0.3f, 0.35f, 1});
    // A Ref rather than a plain reference, so that the handler can test whether the panel is still
    // there.
    const Ref<GameObject> panelRef(&panel);
    settings.onClick.add([panelRef] {
        if (GameObject* p = panelRef.get()) p->setActive(true);
    });
    localizedLabel(world, settings.gameObject(), "Label", LocalizationKeys::SETTINGS, 24);
}

} // namespace

// Hands over the builder without running it; no object is made at this point.
void registerLocalizationCheckScene(World& world) {
    world.registerScene(kLocalizationCheckScene, buildLocalizationCheckScene);
}

} // namespace wr
