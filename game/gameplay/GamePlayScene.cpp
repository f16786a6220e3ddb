#include "game/gameplay/GamePlayScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/Terrain.h"
#include "engine/visual/TerrainCache.h"
#include "game/audio_text/AnimalSoundManager.h"
#include "game/audio_text/AnimalSoundPlayer.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/control/ControlCanvas.h"
#include "game/gameplay/ActionZoneFillBar.h"
#include "game/gameplay/DestinationPoint.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GamePlayCanvas.h"
#include "game/gameplay/GameplayContent.h"
#include "game/gameplay/SavannaScenery.h"
#include "game/gameplay/TriggerHandler.h"
#include "game/help/AttackHelpTriggerHandler.h"
#include "game/help/HelpScene.h"
#include "game/services/AllAdsManager.h"
#include "game/services/RunServices.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "game/survival/SurvivalHud.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/FreeLookCamera.h"
#include "kit/animal/Rider.h"
#include "kit/animal/RiderPose.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

namespace wr {

namespace {

// Read once per world, so a fault in the files is reported once however often the scene
// loads; every load builds fresh records from it, with their authored values.
class LoadedGameplayContent final : public WorldModule {
public:
    explicit LoadedGameplayContent(World& world) : content(loadGameplayContent(world.resources(), world.log())) {}
    const GameplayContent content;
};

constexpr Color kDestinationColor{1.0f, 0.85f, 0.2f, 0.8f};
constexpr Color kActionZoneColor{0.3f, 0.9f, 1.0f, 0.75f};
constexpr Color kActionBarBackColor{0.1f, 0.1f, 0.1f, 0.8f};
constexpr Color kActionBarFillColor{0.3f, 1.0f, 0.4f, 1.0f};
// Metres: the bar floats this far above the zone's top, at this size.
constexpr float kActionBarLift = 0.6f;
constexpr Vec3 kActionBarSize{2.0f, 0.25f, 0.05f};
constexpr Vec3 kStablePosition{-90, 0, -90};
// Metres round a target animal within which the attack help coaches the player.
constexpr Vec3 kAttackHelpVolume{30, 6, 30};
// Metres above the ground top (y 0) where a destination's volume starts: a volume
// touching the ground would count the ground as its first entry and hear nobody after it.
constexpr float kRidingHelpLift = 0.1f;
// By ActionsType value.
constexpr const char* kZoneNames[] = {"EatZone", "DrinkZone", "SwimZone"};

using Named = std::map<std::string, GameObject*, std::less<>>;

// `p` lifted onto the ground: content places things as if it were flat at zero. Starts,
// volumes and zones follow the land into a hollow, as what walks there does.
Vec3 onGround(World& world, Vec3 p) { return {p.x, p.y + world.module<Terrain>().heightAt(p.x, p.z), p.z}; }

// The same for scenery, never below zero, the water's level: a bridge stays over its river.
Vec3 onLand(World& world, Vec3 p) {
    return {p.x, p.y + std::max(world.module<Terrain>().heightAt(p.x, p.z), 0.0f), p.z};
}

GameObject& marker(World& world, const std::string& name, const PlaceDescription& place, GameObject& parent) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(onGround(world, place.position));
    o.transform().setLocalEulerAngles(place.eulerAngles);
    return o;
}

// A glowing ring round the foot of a volume of `size` (metres), made a child of `parent`
// at its centre; with `beacon`, a column of light rises from it, seen from afar.
void glowRing(World& world, GameObject& parent, Vec3 size, Color c, bool beacon) {
    // The ring primitive is 2 high and 1 across; the parent may carry the volume's scale.
    const Vec3 inherited = parent.transform().localScale();
    auto unscaled = [&](Vec3 v) { return Vec3{v.x / inherited.x, v.y / inherited.y, v.z / inherited.z}; };
    auto ring = [&](const std::string& name, Vec3 scale, float lift) {
        GameObject& o = world.createObject(name, &parent);
        o.transform().setLocalPosition(unscaled({0, lift - size.y * 0.5f, 0}));
        o.transform().setLocalScale(unscaled(scale));
        auto& renderer = o.addComponent<MeshRenderer>();
        renderer.shape = PrimitiveShape::Ring;
        renderer.material = makeMaterial(name, c);
    };
    const float across = std::max(size.x, size.z);
    ring("Glow", {size.x, std::min(size.y, 1.5f) * 0.5f, size.z}, std::min(size.y, 1.5f) * 0.5f);
    if (beacon) ring("Beacon", {across * 0.25f, 12, across * 0.25f}, 12);
}

// A trigger volume that shows where it is.
GameObject& volume(World& world, const std::string& name, const VolumeDescription& v, Color c, GameObject& parent) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(onGround(world, v.position));
    o.transform().setLocalScale(v.size);
    o.addComponent<BoxCollider>().setTrigger(true);
    glowRing(world, o, v.size, c, true);
    return o;
}

// An action zone with its fill bar floating above it. The zone keeps a unit scale, its
// trigger and its drawn area sized by the volume, because the fill's scale copies the
// zone's own vertical and depth scale.
GameObject& actionZone(World& world, const ActionDescription& a, GameObject& parent) {
    const VolumeDescription& v = *a.zone;
    GameObject& zone = world.createObject(kZoneNames[static_cast<int>(a.action)], &parent);
    zone.transform().setLocalPosition(onGround(world, v.position));
    auto& trigger = zone.addComponent<BoxCollider>();
    trigger.setTrigger(true);
    trigger.setSize(v.size);
    glowRing(world, zone, v.size, kActionZoneColor, false);

    GameObject& bar = createPrimitive(world, "ActionBar", PrimitiveShape::Box, {0, v.size.y / 2 + kActionBarLift, 0},
                                      kActionBarSize, kActionBarBackColor, &zone);
    // The fill grows from the bar's left end: its pivot sits there, its box half a unit right.
    GameObject& inner = world.createObject("Fill", &bar);
    inner.transform().setLocalPosition({-0.5f, 0, -0.6f});
    inner.transform().setLocalScale({0, 1, 1});
    createPrimitive(world, "Box", PrimitiveShape::Box, {0.5f, 0, 0}, Vec3::one(), kActionBarFillColor, &inner);
    bar.setActive(false);

    auto& fill = zone.addComponent<ActionZoneFillBar>();
    fill.action = toActionKind(a.action);
    fill.actionType = a.action;
    fill.actionDelay = a.actionDelay;
    fill.actionBarStatusInner.reset(&inner);
    return zone;
}

// Every target animal carries the attack help's volume with it.
ObjectTemplate withAttackHelp(ObjectTemplate animal) {
    animal.build = [build = std::move(animal.build)](World& world) -> GameObject& {
        GameObject& made = build(world);
        addAttackHelpVolume(world, made, kAttackHelpVolume);
        return made;
    };
    return animal;
}

// The riding help for a rider who walks into a destination. The destination's volume
// loses the part under the ground's top, which it shares with the reaching of the point.
void addRidingHelp(GameObject& destination, const VolumeDescription& v) {
    auto* box = destination.getComponent<BoxCollider>();
    const float bottom = v.position.y - v.size.y * 0.5f;
    if (box && bottom < kRidingHelpLift && v.size.y > kRidingHelpLift - bottom) {
        // In the destination's unit box, which carries the volume's size as its scale.
        const float cut = (kRidingHelpLift - bottom) / v.size.y;
        box->setSize({1, 1 - cut, 1});
        box->setCenter({0, cut * 0.5f, 0});
    }
    destination.addComponent<TriggerHandler>();
}

// Every animal made from a template, by the builder or later by the controller, gets the
// sound players on its animator states, once, as it is made.
ObjectTemplate withAnimalSounds(ObjectTemplate animal) {
    animal.build = [build = std::move(animal.build)](World& world) -> GameObject& {
        GameObject& made = build(world);
        if (auto* animator = made.getComponentInChildren<Animator>(true))
            AnimalSoundPlayer::addToAnimalStates(*animator);
        return made;
    };
    return animal;
}

// The savanna's own look for a piece of scenery, by its name: acacias and baobabs for the
// trees, bushes and boulders; a tree's canopy is part of the tree's model. The box stays as
// the piece's collider and navigation shape.
void dressScenery(World& world, GameObject& piece, const SceneryDescription& d) {
    auto starts = [&](std::string_view prefix) { return d.name.rfind(prefix, 0) == 0; };
    std::string model;
    Vec3 extent{1, 1, 1}; // of the model, metres, for the ones that fill their box
    bool fill = true;
    if (starts("Tree")) {
        model = d.name.back() % 2 ? "Acacia" : "Baobab";
        fill = false;
    } else if (starts("Bush")) {
        model = "Bush";
        extent = {2.4f, 1.2f, 2.4f};
    } else if (starts("Rock")) {
        model = "Rock";
        extent = {1.3f, 1, 1.3f};
    } else if (!starts("Canopy")) {
        return;
    }
    if (auto* box = piece.getComponent<MeshRenderer>()) box->setEnabled(false);
    if (model.empty()) return;
    GameObject& look = world.createObject("Model", &piece);
    look.transform().setLocalPosition({0, -0.5f, 0}); // the foot of the unit box
    const Vec3 size = d.size;
    // A tree keeps its own proportions, as tall as its trunk's box and a little more; the
    // rest stretch to their box.
    const float treeScale = size.y / 4.0f;
    look.transform().setLocalScale(fill ? Vec3{1 / extent.x, 1 / extent.y, 1 / extent.z}
                                        : Vec3{treeScale / size.x, treeScale / size.y, treeScale / size.z});
    // Turned, so no two look the same; only in a box as wide as deep, or the turn would shear.
    if (size.x == size.z)
        look.transform().setLocalRotation(Quat::angleAxis(static_cast<float>(d.name.back()) * 47.0f, Vec3::up()));
    auto& renderer = look.addComponent<SkinnedMeshRenderer>();
    renderer.model = model;
    renderer.materials.push_back(makeMaterial(d.name, Color::white()));
}

// The savanna's ground: rolling land from a fixed seed, the same every time, hollowed
// under the water, walked on as drawn.
constexpr std::uint64_t kTerrainSeed = 7;

Named buildWorld(World& world, const GameplayContent& content) {
    TerrainRecipe recipe;
    recipe.seed = kTerrainSeed;
    recipe.playSide = std::max(content.groundSize.x, content.groundSize.y);
    for (const SceneryDescription& piece : content.scenery)
        if (piece.kind == SceneryKind::Water)
            recipe.hollows.push_back({{piece.position.x, piece.position.z}, {piece.size.x, piece.size.z}});
    const GeneratedLand generated = world.module<TerrainCache>().land(recipe);
    const std::shared_ptr<const Heightfield>& field = generated.field;
    world.module<Terrain>().field = field;

    // One set of heights is drawn, walked and hit: shots stop at the hillside they are aimed
    // at and falling bodies rest on the slope.
    GameObject& land = world.createObject("Terrain");
    land.addComponent<TerrainCollider>().setField(field);
    auto& drawn = land.addComponent<TerrainRenderer>();
    drawn.field = field;
    drawn.material = makeMaterial("Terrain", content.groundColor);
    drawn.material->setMainTexture(std::make_shared<Texture>(Texture{"Ground", "textures/Ground.png", 0, 0}));
    auto& walk = land.addComponent<NavMeshSource>();
    walk.shape = NavMeshSource::Shape::Triangles;
    terrainTriangles(*field, recipe.playSide, walk.vertices, walk.indices);
    walk.contentStamp = generated.trianglesStamp(recipe.playSide);

    float waterTop = 0;
    for (const SceneryDescription& piece : content.scenery)
        if (piece.kind == SceneryKind::Water) waterTop = std::max(waterTop, piece.position.y + piece.size.y / 2);
    Named scenery;
    for (const SceneryDescription& piece : content.scenery) {
        const bool water = piece.kind == SceneryKind::Water;
        const Crossing laid =
            water ? Crossing{piece.position, piece.size} : spanTheWater(*field, waterTop, piece.position, piece.size);
        GameObject& o = createPrimitive(world, piece.name, PrimitiveShape::Box,
                                        water ? laid.position : onLand(world, laid.position), laid.size, piece.color);
        if (water) {
            o.getComponent<MeshRenderer>()->water = true;
            extendWaterSurface(world, o, {{piece.position.x, piece.position.z}, {piece.size.x, piece.size.z}});
        }
        if (piece.kind == SceneryKind::Walkable || piece.kind == SceneryKind::Obstacle) {
            auto& source = o.addComponent<NavMeshSource>();
            source.role =
                piece.kind == SceneryKind::Obstacle ? NavMeshSource::Role::Obstacle : NavMeshSource::Role::Walkable;
            o.addComponent<BoxCollider>();
        }
        dressScenery(world, o, piece);
        if (piece.kind == SceneryKind::Water) addWaterVolume(world, o);
        o.setActive(piece.active);
        scenery[piece.name] = &o;
    }
    scatterSavanna(world, *field, recipe.playSide, kTerrainSeed, recipe.hollows, groundToKeepClear(content));
    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    return scenery;
}

GameObject& buildRider(World& world, const std::shared_ptr<Material>& clothes) {
    GameObject& rider = world.createObject("Player");
    rider.tag = "Player";
    auto& voice = rider.addComponent<AudioSource>();
    voice.playOnAwake = false;
    voice.clip = world.module<Audio>().loadClip(SoundClipNames::kCallAnimal);
    auto& riding = rider.addComponent<Rider>();
    riding.audioSource.reset(&voice);
    riding.callAnimalClip = voice.clip;
    addRiderBody(world, rider, clothes);
    return rider;
}

GameObject& buildCameraRig(World& world, GameObject& rider) {
    GameObject& rig = world.createObject("PlayerCamera");
    rig.addComponent<FreeLookCamera>().setTarget(&rider.transform());
    GameObject& view = world.createObject("Main Camera", &rig);
    view.tag = std::string(Camera::kMainCameraTag);
    view.addComponent<Camera>();
    return rig;
}

void fillAnimals(World& world, const GameplayContent& content, GameController& controller) {
    GameObject* stable = nullptr;
    for (const PlayerAnimalDescription& d : content.playerAnimals) {
        PlayerAnimal entry;
        entry.animalName = d.animal;
        entry.animal = withAnimalSounds(playerAnimalTemplate(d.animal));
        entry.isUsedFromHierarchy = d.fromScene;
        if (d.fromScene) {
            if (!stable) stable = &world.createObject("Stable");
            GameObject& animal = world.instantiate(entry.animal, kStablePosition, Quat::identity(), stable);
            animal.setActive(false);
            entry.sceneAnimal.reset(&animal);
            if (isHorse(d.animal)) controller.horsesArray.emplace_back(&animal);
        }
        controller.playerAnimalArray.push_back(std::move(entry));
    }
    for (AnimalName kind : content.youngAnimals)
        controller.playerAnimalChildArray.push_back({kind, withAnimalSounds(youngAnimalTemplate(kind))});
    keepAttackHelpToThePlayer(world);
    for (AnimalName kind : content.opponents)
        controller.opponentAnimalsArray.push_back({kind, withAttackHelp(withAnimalSounds(opponentTemplate(kind)))});
}

std::shared_ptr<Material> findSky(World& world, const GameController& controller, const std::string& name, int level) {
    if (name.empty()) return nullptr;
    for (const auto& sky : controller.skyboxes)
        if (sky->name == name) return sky;
    world.log().write(
        fmt::format("{}: level {} names the sky \"{}\", which is not among the skies; a random one is used",
                    kLevelsContentFile, level, name));
    return nullptr;
}

LevelInfo buildLevel(World& world, const LevelDescription& d, int index, const Named& scenery,
                     const GameController& controller) {
    LevelInfo level;
    GameObject& root = world.createObject(fmt::format("Level{}", index + 1));
    level.levelDetail = d.detail;
    level.levelObject.reset(&root);
    level.playerTransform.reset(&marker(world, "PlayerStart", d.player, root));
    level.animalTransform.reset(&marker(world, "AnimalStart", d.animal, root));
    if (d.animalChild) level.animalChildTransform.reset(&marker(world, "AnimalChildStart", *d.animalChild, root));
    level.hasTime = d.hasTime;
    level.timeInMinutes = d.timeInMinutes;
    for (const std::string& name : d.objectsToEnable) {
        if (auto it = scenery.find(name); it != scenery.end())
            level.objectsToEnable.emplace_back(it->second);
        else
            world.log().write(fmt::format("{}: level {} enables \"{}\", which is no scenery; left out",
                                          kLevelsContentFile, index, name));
    }
    level.levelBasedSkyBox = findSky(world, controller, d.sky, index);
    level.showDestinationsAllAtOnce = d.showDestinationsAllAtOnce;
    level.showDestinationInStart = d.showDestinationInStart;
    for (std::size_t i = 0; i < d.destinations.size(); ++i) {
        const DestinationDescription& dest = d.destinations[i];
        DestinationPointWithProps point;
        GameObject& marker = volume(world, fmt::format("Destination{}", i + 1), dest.volume, kDestinationColor, root);
        // Reached by the player's own animal only: a wandering zebra must not tick the trail off.
        marker.addComponent<DestinationPoint>().comparingTag = std::string(kPlayerAnimalTag);
        addRidingHelp(marker, dest.volume);
        point.destinationPoint.reset(&marker);
        point.helpText = dest.helpText;
        point.helpLocalizedText = dest.helpKey;
        level.destinationPointsWithProps.push_back(std::move(point));
    }
    level.playerAnimal = d.playerAnimal;
    level.hasPlayerAnimalChild = d.hasPlayerAnimalChild;
    level.animalsToKill = d.animalsToKill;

    GameObject& opponents = world.createObject(controller.animalsToKillTag, &root);
    opponents.tag = controller.animalsToKillTag;
    for (std::size_t i = 0; i < d.spawns.size(); ++i) {
        const SpawnDescription& spawn = d.spawns[i];
        GameObject& point = marker(world, fmt::format("{}{}", toString(spawn.animal), i + 1), spawn.place, opponents);
        point.addComponent<AnimalSpawnTransformPoint>().animalName = spawn.animal;
    }
    for (const ActionDescription& a : d.actions) {
        ActionsToPerfom action;
        action.actionType = a.action;
        level.actionsToPerform.push_back(std::move(action));
        if (a.zone) actionZone(world, a, root);
    }
    // Level set-up switches the selected level's root on; roaming and free games use none.
    root.setActive(false);
    level.objectiveTextLines = d.objectiveText;
    level.objectiveLocalizedText = d.objectiveKey;
    level.gamePlayHelpText = d.helpText;
    level.gamePlayLocalizedText = d.helpKey;
    return level;
}

void buildRoamingStarts(World& world, const GameplayContent& content, GameController& controller) {
    GameObject& root = world.createObject("RoamingStarts");
    for (std::size_t i = 0; i < content.roamingStarts.size(); ++i) {
        const RoamingStartDescription& d = content.roamingStarts[i];
        GameObject& start = world.createObject(fmt::format("Start{}", i + 1), &root);
        TransformInfo info;
        info.playerTransform.reset(&marker(world, "Player", d.player, start));
        info.animalTransform.reset(&marker(world, "Animal", d.animal, start));
        if (d.animalChild) info.animalChildTransform.reset(&marker(world, "AnimalChild", *d.animalChild, start));
        controller.roamingInfo.transformInfo.push_back(std::move(info));
    }
    controller.roamingModeObjective = content.roamingObjectiveText;
    controller.roamingModeLocalizedObjective = content.roamingObjectiveKey;
    controller.roamingModeGameplayHelpText = content.roamingHelpKey;
    controller.freeModeObjective = content.freeObjectiveKey;
    controller.freeModeGamePlayHelpText = content.freeHelpKey;
}

} // namespace

void buildGamePlayScene(World& world) {
    const GameplayContent& content = world.module<LoadedGameplayContent>().content;
    const Named scenery = buildWorld(world, content);

    auto clothes = makeMaterial("PlayerClothes", content.clothesColor);
    GameObject& rider = buildRider(world, clothes);
    GameObject& rig = buildCameraRig(world, rider);

    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    world.createObject("SoundsManager").addComponent<SoundsManager>().loadStandardClips();
    auto& animalSounds = world.createObject("AnimalSoundManager").addComponent<AnimalSoundManager>();
    animalSounds.loadStandardClips();
    animalSounds.player.reset(rider.getComponent<Rider>());
    GameObject& controllerObject = world.createObject("GameController");
    auto& controller = controllerObject.addComponent<GameController>();
    controller.player.reset(&rider);
    controller.playerCamera.reset(&rig);
    controller.playerClothesMaterial = clothes;
    for (const std::string& name : content.clothes)
        controller.playerClothesTexture.push_back(
            std::make_shared<Texture>(Texture{name, "textures/" + name + ".png", 0, 0}));
    for (const SkyDescription& sky : content.skies) controller.skyboxes.push_back(makeMaterial(sky.name, sky.color));
    fillAnimals(world, content, controller);
    for (std::size_t i = 0; i < content.levels.size(); ++i)
        controller.levelInfo.push_back(buildLevel(world, content.levels[i], static_cast<int>(i), scenery, controller));
    buildRoamingStarts(world, content, controller);
    buildControlCanvas(world, rider, rig);
    ensureRunServices(world);
    // The controls need the whole screen.
    AllAdsManager::addTo(world).HideBanner = true;
    buildGamePlayCanvas(world, controller);
    buildHelp(world);
    buildDebugCanvas(world, world.module<GamePlayOptions>().debugTools);
}

} // namespace wr
