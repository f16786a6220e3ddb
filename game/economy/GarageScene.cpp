/*
 * Builds the garage, where an animal walks in beside the player and can be chosen, unlocked by
 * video and combined with clothes. Readers turn two JSON files into a roster and a clothes list;
 * builders turn those into scene objects and hand references to the AnimalSelectionManager, which
 * runs the screen afterwards. Buttons carry list positions rather than pointers, so the order of
 * each list is shared between its buttons and the manager. The player is built before the clothes
 * swatches because it fills the texture list they are made from.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Sprite.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/SoundRecords.h"
#include "game/audio_text/SoundsManager.h"
#include "game/economy/AnimalSelectionManager.h"
#include "game/economy/ChangeSkin.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/VideoUnlockPanel.h"
#include "game/services/AdmobManager.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "game/ui/ScreenParts.h"
#include "kit/animal/AnimalKinds.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/Rider.h"
#include "kit/animal/RiderPose.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace wr {

namespace {

using K = LocalizationKeys;

// The same file that readEconomyContent reads for the weapon screen; the garage takes other
// members from it.
constexpr const char* kGarageEconomyFile = "economy/economy";
constexpr const char* kGameplayFile = "levels/gameplay";
constexpr Color kSky{0.55f, 0.72f, 0.85f, 1};
constexpr Color kGround{0.42f, 0.55f, 0.25f, 1};
constexpr Color kGarageDialogColor{0.08f, 0.1f, 0.14f, 0.94f};
constexpr Color kLockedColor{0.55f, 0.12f, 0.1f, 1};

// The showcase: animals come in from the right to the reaching point in front of the
// camera, and leave to the left. The camera keeps its turn and backs away along its line of
// sight for bigger animals.
constexpr Vec3 kReachPoint{0, 0, 0};
constexpr Vec3 kStartPoint{8, 0, 5};
constexpr Vec3 kGonePoint{-12, 0, 5};
constexpr Vec3 kLookAt{0, 1.2f, 0};
// Not of unit length (about 1.07), so buildShowcase normalizes it before multiplying by a
// distance; otherwise the distances in the table would not be metres.
constexpr Vec3 kViewLine{0.3f, 0.22f, 1}; // from the look-at point towards the camera

struct SizeSpot {
    AnimalSize size;
    // Serves as the spelling accepted in the economy file's "size" and as the name of the camera
    // and player spot objects.
    const char* name;
    float cameraDistance; // metres from the look-at point
    float cameraLift;     // metres up, so a tall animal and its rider sit below the buttons
    Vec3 player;          // where the player stands aside
};
// The entry at index 1 also gives the camera and the player their first positions, so Normal has
// to stay second unless those two uses change as well.
constexpr std::array<SizeSpot, 5> kSizeSpots{{
    {AnimalSize::Small, "Small", 5.5f, 0, {-1.8f, 0, -0.6f}},
    {AnimalSize::Normal, "Normal", 8, 0.3f, {-2.4f, 0, -0.8f}},
    {AnimalSize::Big, "Big", 9.5f, 0.8f, {-2.9f, 0, -1}},
    {AnimalSize::Huge, "Huge", 11, 1.6f, {-3.4f, 0, -1.2f}},
    {AnimalSize::ExtraLarge, "ExtraLarge", 10.5f, 1.8f, {-3, 0, -1}},
}};

struct RosterEntry {
    AnimalName animal;
    AnimalSize size;
    bool unlockedByDefault;
};

// The garage's animals from the economy file: "garageHorses" for level mode, "garageAnimals"
// for the others. An entry names an animal, its size class and whether it is free.
std::vector<RosterEntry> readRoster(World& world, const char* list) {
    // Positions in this list, not in the file, become the indices of the garage's buttons and
    // records.
    std::vector<RosterEntry> roster;
    const auto document = world.resources().loadJson(kGarageEconomyFile);
    if (!document) return roster;
    JsonReader reader(world.log(), kGarageEconomyFile);
    const auto entries = reader.array(*document, "", list, false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = JsonReader::at(list, i);
        const auto name = reader.string(entries[i], where, "animal");
        // A missing name and an unknown one both end as an empty optional, so a single check
        // covers them.
        const auto animal = name ? animalNameFromString(*name) : std::nullopt;
        if (!animal) {
            reader.fail(where, "names no animal");
            // The entry is dropped and those after it move up by one: if the second of three
            // entries is bad, the third becomes index 1.
            continue;
        }
        AnimalSize size = AnimalSize::Normal;
        const auto sizeName = reader.string(entries[i], where, "size", std::string("Normal"));
        bool known = false;
        for (const SizeSpot& spot : kSizeSpots)
            if (sizeName && *sizeName == spot.name) {
                size = spot.size;
                known = true;
            }
        // An unknown size is reported but the animal stays in the roster. An absent "size" reads
        // as "Normal", which is in the table, so it causes no report.
        if (!known) reader.fail(JsonReader::at(where, "size"), "is no size class; Normal is used");
        // A flag that cannot be read counts as false, so in doubt the animal is locked.
        const bool free = reader.boolean(entries[i], where, "unlockedByDefault", false).value_or(false);
        roster.push_back({*animal, size, free});
    }
    return roster;
}

std::vector<std::string> readClothes(World& world) {
    std::vector<std::string> clothes;
    const auto document = world.resources().loadJson(kGameplayFile);
    if (!document) return clothes;
    JsonReader reader(world.log(), kGameplayFile);
    const auto names = reader.array(*document, "", "clothes", false);
    // Entries that are not strings are skipped without a report, so a clothes index counts the
    // accepted names.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].is_string()) clothes.push_back(names[i].get<std::string>());
    return clothes;
}

// The position is the middle of the box and the size is applied as scale. The name is shared by
// the object and its material.
GameObject& box(World& world, const std::string& name, Vec3 position, Vec3 size, Color c) {
    GameObject& o = world.createObject(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(size);
    auto& renderer = o.addComponent<MeshRenderer>();
    renderer.shape = PrimitiveShape::Box;
    renderer.material = makeMaterial(name, c);
    return o;
}

// An empty marker object that carries a place. The position is relative to the parent; the parents
// used here are left where they were created.
GameObject& point(World& world, GameObject& parent, const std::string& name, Vec3 at) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// The rider's animator only carries the flag the garage sets while the player steps back.
std::shared_ptr<const AnimatorController> riderController() {
    // Built by hand instead of loaded, so the name and hash fields have to be filled in here as
    // well.
    auto c = std::make_shared<AnimatorController>();
    c->name = "GarageRider";
    AnimatorParameter walkBack;
    walkBack.name = AnimalSelectionManager::kWalkBackParameter;
    // The hash has to come from the same string as the name, here the manager's own constant, so
    // that the flag set by the manager and the one declared here are the same.
    walkBack.nameHash = animatorHash(walkBack.name);
    walkBack.type = AnimatorParameterType::Bool;
    c->parameters.push_back(walkBack);
    c->machines.push_back({std::string(AnimatorController::kRootName), "", animatorHash(""), std::nullopt, 0});
    // The single state gets no motion and no transitions, so the walk-back flag changes no
    // animation in this controller.
    AnimatorState idle;
    idle.name = idle.path = "Idle";
    // The full path puts the root machine's name in front of the state's path, and each of the
    // three hashes below is taken from its own string.
    idle.fullPath = std::string(AnimatorController::kRootName) + ".Idle";
    idle.nameHash = animatorHash(idle.name);
    idle.pathHash = animatorHash(idle.path);
    idle.fullPathHash = animatorHash(idle.fullPath);
    c->states.push_back(std::move(idle));
    return c;
}

// Sets up the still parts of the scene and fills the manager's start, reach and gone points,
// camera, size settings and particle. It returns the camera object, which the present caller does
// not use.
GameObject& buildShowcase(World& world, AnimalSelectionManager& manager) {
    // One unit thick and centred at -0.5, so its top lies at y = 0, the height of the reach point
    // and the player spots.
    GameObject& ground = box(world, "Ground", {0, -0.5f, 0}, {80, 1, 80}, kGround);
    auto& walk = ground.addComponent<NavMeshSource>();
    walk.shape = NavMeshSource::Shape::Plane;
    // Lifts the walkable plane from the box's middle to its upper face: -0.5 + 0.5 = 0. Without
    // it, the plane would lie half a unit below the visible ground.
    walk.center = {0, 0.5f, 0};
    ground.addComponent<BoxCollider>();
    // A stable wall behind the showcase, so the animals stand out against something.
    box(world, "StableWall", {0, 2, -9}, {30, 4, 0.5f}, Color{0.5f, 0.33f, 0.2f, 1});
    box(world, "StableRoof", {0, 4.2f, -8}, {31, 0.4f, 3}, Color{0.35f, 0.2f, 0.12f, 1});
    box(world, "Hay", {6, 0.5f, -7}, {2, 1, 1.2f}, Color{0.85f, 0.75f, 0.35f, 1});
    GameObject& sun = world.createObject("Sun");
    // From over the camera's shoulder, as the camera looks back towards the stable.
    sun.transform().setLocalEulerAngles({50, 160, 0});
    sun.addComponent<Light>();

    GameObject& points = world.createObject("ShowcasePoints");
    GameObject& start = point(world, points, "AnimalStart", kStartPoint);
    // The start point is turned to face the reaching point, along (-8, 0, -5).
    start.transform().setLocalRotation(Quat::lookRotation(kReachPoint - kStartPoint));
    manager.animalStartingTransform.reset(&start);
    manager.animalReachingTransform.reset(&point(world, points, "AnimalReach", kReachPoint));
    manager.animalGoneTransform.reset(&point(world, points, "AnimalGone", kGonePoint));

    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    auto& camera = view.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kSky;
    const Vec3 line = kViewLine.normalized();
    // Goes from the look-at point along the view line, then straight up. For Normal: 8 along the
    // line gives about (2.25, 1.65, 7.5); adding the height 1.2 and the lift 0.3 gives about
    // (2.25, 3.15, 7.5).
    const auto cameraSpot = [&](const SizeSpot& spot) {
        return kLookAt + line * spot.cameraDistance + Vec3{0, spot.cameraLift, 0};
    };
    view.transform().setLocalPosition(cameraSpot(kSizeSpots[1]));
    // One rotation serves every size. As the lift does not tilt the camera, raising it moves the
    // subject lower in the picture.
    view.transform().setLocalRotation(Quat::lookRotation(line * -1.0f));
    manager.cameraObj.reset(&camera);

    GameObject& cameraSpots = world.createObject("CameraSpots");
    GameObject& playerSpots = world.createObject("PlayerSpots");
    for (const SizeSpot& spot : kSizeSpots) {
        // playerWalkingTime is not set, so each size keeps the struct's 0.3.
        SettingsForAnimalSize settings;
        settings.animalSize = spot.size;
        settings.cameraTransform.reset(&point(world, cameraSpots, spot.name, cameraSpot(spot)));
        settings.playerTransform.reset(&point(world, playerSpots, spot.name, spot.player));
        // The setting is a whole number, so a fraction in the camera's field of view is cut off.
        // It is equal for the five sizes; distance and lift make the difference.
        settings.cameraFov = static_cast<int>(camera.fieldOfView);
        manager.settingsForAnimalSize.push_back(settings);
    }

    GameObject& sparkle = world.createObject("ChangeParticle");
    sparkle.transform().setLocalPosition(kReachPoint);
    auto& particle = sparkle.addComponent<ParticleSystem>();
    // A single burst that waits to be played: one second at 60 per second is about 60 particles,
    // and with a lifetime of one second the last are gone about two seconds after the start.
    particle.playOnAwake = false;
    particle.loop = false;
    particle.duration = 1;
    particle.startLifetime = 1;
    particle.rateOverTime = 60;
    manager.animalChangingParticle.reset(&particle);
    return view;
}

// Makes the player at the Normal spot, facing the reaching point, and gives the manager the rider,
// the clothes material and the textures. buildClothesSwatches relies on that texture list.
Rider& buildPlayer(World& world, AnimalSelectionManager& manager) {
    GameObject& rider = world.createObject("Player");
    rider.tag = "Player";
    const Vec3 at = kSizeSpots[1].player;
    rider.transform().setLocalPosition(at);
    rider.transform().setLocalRotation(Quat::lookRotation(kReachPoint - at));
    auto& riding = rider.addComponent<Rider>();
    riding.walkOnFoot = false; // the garage moves the player, not a stick
    riding.mountReach = 8;
    auto& agent = rider.addComponent<NavMeshAgent>();
    agent.speed = 1.6f;
    // Starts switched off, so that the agent does not steer the player before something enables
    // it.
    agent.setEnabled(false);
    rider.addComponent<Animator>().setController(riderController());
    auto clothes = makeMaterial("PlayerClothes", Color::white());
    addRiderBody(world, rider, clothes);

    manager.player.reset(&riding);
    // The body is built with this same material and the manager keeps hold of it, so the clothes
    // can be changed later without looking for the body's parts.
    manager.playerClothesMaterial = clothes;
    // The name gives the path, so "red" becomes textures/red.png. The order of the file is kept,
    // since wearClothes is given a position in this list.
    for (const std::string& name : readClothes(world))
        manager.playerClothesTexture.push_back(
            std::make_shared<Texture>(Texture{name, "textures/" + name + ".png", 0, 0}));
    return riding;
}

// One roster: its animals in the scene (hidden) with their unlock buttons, and a panel of
// buttons, one per animal, laid out in rows (panel, frame, scroll view, buttons).
std::vector<GarageAnimal> buildRoster(World& world, GameObject& canvas, GameObject& animals,
                                      AnimalSelectionManager& manager, VideoUnlockPanel& videoPanel,
                                      const std::vector<RosterEntry>& roster, const std::string& panelName,
                                      Ref<GameObject>& scrollViewField) {
    std::vector<GarageAnimal> records;
    // Both rosters put their panel at this same spot, so their buttons overlap if both scroll
    // views are showing.
    GameObject& panel = makePanel(world, canvas, panelName, {0.5f, 1}, {0, -200}, {1220, 120}, Color::clear());
    GameObject& frame = makeCover(world, panel, "Frame", Color::clear());
    GameObject& scrollView = makeCover(world, frame, "ScrollView", Color::clear());
    // Fills the manager's field that the caller passed in, so one function can serve both the
    // horse and the animal roster.
    scrollViewField.reset(&scrollView);
    constexpr int kPerRow = 8;
    constexpr float kWidth = 146, kHeight = 50;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const RosterEntry& entry = roster[i];
        const std::string name(toString(entry.animal));
        GarageAnimal record;
        record.animalSize = entry.size;
        record.animalName = entry.animal;
        record.isUnlockedByDefault = entry.unlockedByDefault;
        GameObject& animal =
            world.instantiate(playerAnimalTemplate(entry.animal), kStartPoint, Quat::identity(), &animals);
        // Waits hidden at the start point, as GarageAnimal requires of an animal that is not
        // shown.
        animal.setActive(false);
        // A showcase animal is not in a fight: no health bar over it.
        if (GameObject* bar = animal.find("HealthBar")) bar->setActive(false);
        record.animal.reset(&animal);
        record.animalSound =
            world.module<Audio>().loadClip(SoundClipNames::animalClip(entry.animal, ANIMAL_SOUND_TYPE::Attack));

        const int item = VideoUnlockPanel::itemForAnimal(entry.animal);
        // Placed on the canvas, not in the roster panel, at one spot shared by all the unlock
        // buttons. They start hidden, and the one for the current animal is reached through its
        // record.
        Button& unlock = makeButton(world, canvas, "Unlock" + name, "Unlock", {0, -290},
                                    bindTo(videoPanel, &VideoUnlockPanel::SelectItem, item), K::UNLOCK);
        resizeControl(unlock.gameObject(), {0.5f, 0.5f}, {0, -290}, {300, 80});
        unlock.gameObject().getComponent<Image>()->color = kLockedColor;
        unlock.gameObject().setActive(false);
        record.unlockButton.reset(&unlock.gameObject());

        const int row = static_cast<int>(i) / kPerRow;
        const int column = static_cast<int>(i) % kPerRow;
        // How many buttons this row really holds, so that a short last row is centred too. With 10
        // animals, row 1 holds min(8, 10 - 8) = 2.
        const int inRow = std::min<int>(kPerRow, static_cast<int>(roster.size()) - row * kPerRow);
        // Continuing with 10 animals, i = 9 is column 1 of row 1: x = (1 - 0.5) * 152 = 76 and y =
        // 30 - 58 = -28.
        const Vec2 at{(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (kWidth + 6),
                      30 - static_cast<float>(row) * (kHeight + 8)};
        // Animals by their name in the player's language; the horses, which share one name,
        // by their place in the row under the "choose your horse" title.
        const bool horse = isHorse(entry.animal);
        const std::string caption = horse ? std::to_string(i + 1) : name;
        // The table is indexed by the enum's value, so its order has to follow AnimalName. Horses
        // get an empty key because their caption is a number.
        const char* key = horse ? "" : K::ANIMAL_NAMES[static_cast<std::size_t>(entry.animal)];
        // Index i is a position within this roster and both rosters start from 0, so the manager
        // has to know which of its two lists is in use.
        Button& choose =
            makeButton(world, scrollView, name, caption, at,
                       bindTo(manager, &AnimalSelectionManager::showSelectedAnimal, static_cast<int>(i)), key);
        resizeControl(choose.gameObject(), {0.5f, 0.5f}, at, {kWidth, kHeight});
        if (auto* label = choose.gameObject().find("Label")) label->getComponent<Text>()->fontSize = 24;
        // One record per button in the same order, with no entry skipped in this loop; that is
        // what keeps the button's index valid for the returned list.
        records.push_back(std::move(record));
    }
    return records;
}

// A swatch per clothes choice under the showcase: a swatch dresses the rider at once and is
// what the rider wears in the game and on the next visit.
void buildClothesSwatches(World& world, GameObject& canvas, AnimalSelectionManager& manager, GameObject& riderModel) {
    auto& skin = world.createObject("ChangeSkin").addComponent<ChangeSkin>();
    skin.Player_Body.reset(&riderModel);
    skin.mats2.resize(1);
    constexpr float kSwatch = 56, kGap = 12;
    // Refers to the manager's own list, so buildPlayer has to have filled it. If it is empty the
    // row has no width and no swatches are made.
    const auto& clothes = manager.playerClothesTexture;
    GameObject& row =
        makePanel(world, canvas, "ClothesSwatches", {0.5f, 0}, {0, 150},
                  {static_cast<float>(clothes.size()) * (kSwatch + kGap), kSwatch + kGap}, Color{0, 0, 0, 0.35f});
    // The subtraction of 1 from the unsigned size happens inside the loop, which does not run for
    // an empty list, so it cannot wrap around.
    for (std::size_t i = 0; i < clothes.size(); ++i) {
        auto look = makeMaterial(clothes[i]->name, Color::white());
        look->setMainTexture(clothes[i]);
        look->setTexture(Material::kEmissionMap, clothes[i]);
        // Both lists receive the same material, at the same position as the texture in the
        // manager's list.
        skin.texts.push_back(look);
        skin.texts2.push_back(look);

        // Spreads the swatches evenly around the middle, 56 + 12 = 68 apart: three of them stand
        // at -68, 0 and 68.
        const float x = (static_cast<float>(i) - static_cast<float>(clothes.size() - 1) * 0.5f) * (kSwatch + kGap);
        // The handler is empty because ChangeSkin_ is passed the swatch's own object, which exists
        // only after this call.
        Button& swatch = makeButton(world, row, clothes[i]->name, "", {x, 0}, [] {});
        resizeControl(swatch.gameObject(), {0.5f, 0.5f}, {x, 0}, {kSwatch, kSwatch});
        auto sprite = std::make_shared<Sprite>();
        sprite->name = clothes[i]->name;
        sprite->texture = clothes[i];
        Image& image = *swatch.gameObject().getComponent<Image>();
        image.sprite = std::move(sprite);
        // White leaves the picture untinted, so the swatch shows the clothes in their own colours.
        image.color = Color::white();
        swatch.onClick.add(bindTo(skin, &ChangeSkin::ChangeSkin_, &swatch.gameObject()));
        // A second listener on the same click: ChangeSkin works on the model, and the manager is
        // told which index was picked.
        swatch.onClick.add(bindTo(manager, &AnimalSelectionManager::wearClothes, static_cast<int>(i)));
    }
}

// A dialog with a line of explanation under its heading.
GameObject& dialogBox(World& world, GameObject& canvas, const std::string& name, const char* heading, const char* key,
                      const std::string& body, const char* bodyKey) {
    GameObject& dialog = makeDialog(world, canvas, name, heading, key, {640, 340});
    // Expects makeDialog to have made a child named "Box"; the result of the lookup is used
    // unchecked, here and for the buttons below.
    GameObject& words = makePanel(world, *dialog.find("Box"), "Body", {0.5f, 0.5f}, {0, 20}, {600, 80}, Color::clear());
    makeLabel(world, words, "Text", body, 28, bodyKey);
    return dialog;
}

} // namespace

// The manager comes first because nearly every step below fills its fields or binds to it. The
// canvas follows the player, and the video panel precedes the rosters whose unlock buttons call
// it.
void buildAnimalSelectionScene(World& world) {
    GameObject& managerObject = world.createObject("AnimalSelectionManager");
    auto& manager = managerObject.addComponent<AnimalSelectionManager>();
    auto& voice = managerObject.addComponent<AudioSource>();
    voice.playOnAwake = false;
    buildShowcase(world, manager);
    Rider& rider = buildPlayer(world, manager);
    addTextAndSounds(world);
    AdmobManager::ensureIn(world);

    GameObject& canvas = makeCanvas(world, "Canvas");
    // Needs the "Model" child under the player, so the rider's body has to be built by now.
    buildClothesSwatches(world, canvas, manager, *rider.gameObject().find("Model"));
    // Mode 0, also used when nothing is stored, means horses. The flag affects only the title;
    // both rosters are built in either case.
    const bool horses = world.prefs().getInt(PrefsConstants::SELECTED_MODE, 0) == 0;
    GameObject& title = makePanel(world, canvas, "Title", {0.5f, 1}, {0, -70}, {900, 90}, Color::clear());
    makeLabel(world, title, "Text", horses ? "Select horse" : "Select animal", 52,
              horses ? K::SELECT_HORSE : K::SELECT_ANIMAL);

    auto& videoPanel = world.createObject("VideoUnlockPanel").addComponent<VideoUnlockPanel>();
    videoPanel.AnimalSelectionManager_.reset(&manager);

    GameObject& animals = world.createObject("Animals");
    // The buttons were bound to positions, not to the records, so storing the returned list in the
    // manager breaks no binding.
    manager.horsesArray = buildRoster(world, canvas, animals, manager, videoPanel, readRoster(world, "garageHorses"),
                                      "HorsePanel", manager.levelModeHorseScrollView);
    manager.animalsInOrder =
        buildRoster(world, canvas, animals, manager, videoPanel, readRoster(world, "garageAnimals"), "AnimalPanel",
                    manager.questModeAnimalScrollView);

    Button& previous = makeButton(world, canvas, "PreviousButton", "<", {-560, 0},
                                  bindTo(manager, &AnimalSelectionManager::showPreviousAnimal));
    resizeControl(previous.gameObject(), {0.5f, 0.5f}, {-560, -20}, {110, 110});
    Button& next = makeButton(world, canvas, "NextButton", ">", {560, 0},
                              bindTo(manager, &AnimalSelectionManager::showNextAnimal));
    resizeControl(next.gameObject(), {0.5f, 0.5f}, {560, -20}, {110, 110});
    Button& go = makeButton(world, canvas, "NextSceneButton", "Next", {470, -290},
                            bindTo(manager, &AnimalSelectionManager::moveToWeaponSelection), K::NEXT);
    Button& back = makeButton(world, canvas, "BackButton", "Back", {-470, -290},
                              bindTo(manager, &AnimalSelectionManager::backToModeSelection), K::BACK);
    manager.nextAnimalBtn.reset(&next);
    manager.previousAnimalBtn.reset(&previous);
    manager.nextSceneButton.reset(&go);
    manager.backSceneButton.reset(&back);

    // Continuing with a locked animal: the same offer as its unlock button.
    GameObject& locked = dialogBox(world, canvas, "UnlockDialog", "Locked", K::LOCKED,
                                   "Watch a video to ride this one.", K::LOCKED_ANIMAL_BY_VIDEO);
    // The two buttons that capture this plain pointer sit inside the dialog itself. The manager
    // and the video panel are separate objects, so they are held as Ref and checked at the click.
    GameObject* lockedObject = &locked;
    const Ref<AnimalSelectionManager> garage(&manager);
    const Ref<VideoUnlockPanel> panel(&videoPanel);
    makeButton(
        world, *locked.find("Box"), "WatchVideoButton", "Watch video", {-160, -100},
        [garage, panel, lockedObject] {
            // Closes this dialog before the offer is asked for. The item number is worked out at
            // the click from the animal selected then, whereas an unlock button has its number
            // fixed when it is built.
            lockedObject->setActive(false);
            if (AnimalSelectionManager* g = garage.get())
                if (VideoUnlockPanel* p = panel.get())
                    p->SelectItem(VideoUnlockPanel::itemForAnimal(g->selectedAnimalWithProps.animalName));
        },
        K::WATCH_VIDEO);
    makeButton(
        world, *locked.find("Box"), "CloseButton", "Close", {160, -100},
        [lockedObject] { lockedObject->setActive(false); }, K::CLOSE);
    manager.unlockDialog.reset(&locked);

    GameObject& offer = dialogBox(world, canvas, "WatchVideoPanel", "Unlock", K::UNLOCK,
                                  "Watch a video to unlock this animal.", K::UNLOCK_ANIMAL_BY_VIDEO);
    makeButton(world, *offer.find("Box"), "WatchButton", "Watch video", {-160, -100},
               bindTo(videoPanel, &VideoUnlockPanel::UnlockWithVideo), K::WATCH_VIDEO);
    makeButton(world, *offer.find("Box"), "CloseButton", "Close", {160, -100},
               bindTo(videoPanel, &VideoUnlockPanel::CrossBtn), K::CLOSE);
    // The panel takes the offer dialog whose two buttons call back into it; the locked dialog
    // above goes to the manager instead.
    videoPanel.animalWatchVideoPanel.reset(&offer);

    // Made last so that it lies over the buttons and both dialogs.
    manager.loadingImage.reset(&makeLoadingOverlay(world, canvas, kGarageDialogColor));
}

} // namespace wr
