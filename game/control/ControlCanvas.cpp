/*
 * Builds a gameplay scene's touch controls in code and wires them to the rider, the camera and the
 * managers. buildControlCanvas is the entry: it hangs weapons on the rider, lays out the canvas,
 * then creates the manager components and gives each the controls it drives. Weapons and controls
 * come first because the managers are handed references to them. Listeners hold Ref handles, so a
 * press after its target is gone does nothing. Flee points, critters and birds are placed along
 * the way, and the two icon helpers can be called from elsewhere.
 */
#include "game/control/ControlCanvas.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/visual/Camera.h"
#include "engine/visual/MeshRenderer.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizedText.h"
#include "game/control/AnimalInputHandler.h"
#include "game/control/AutoFire.h"
#include "game/control/CommonEventManager.h"
#include "game/control/CommonOnScreenControl.h"
#include "game/control/Cri_ContinuousPrefabGenerator.h"
#include "game/control/Cri_CritterBehavior.h"
#include "game/control/Cri_GetRandomTexture.h"
#include "game/control/INF_ContinuousRotation.h"
#include "game/control/MountEventRelay.h"
#include "game/control/MuzzleParticle.h"
#include "game/control/NarrowLift.h"
#include "game/control/NavMeshTargetPointHandler.h"
#include "game/control/RandomMove.h"
#include "game/control/RandomRotation.h"
#include "game/control/SpriteCaption.h"
#include "game/control/WeaponManager.h"
#include "game/state/ObjectLayers.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/FreeLookCamera.h"
#include "kit/animal/RiderCombat.h"
#include "kit/animal/WeaponHolder.h"
#include "kit/input/OnScreenJoystick.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace wr {

namespace {

using K = LocalizationKeys;

// Metres: how far the aim reaches; the gun's own range.
constexpr float kAimReach = 60;
// Where the camera sits on the rig while aiming: over the rider's right shoulder, high
// enough that the rider does not hide what is aimed at.
constexpr Vec3 kAimCameraOffset{1.1f, 2.4f, -3.2f};
// Flee points: a ring round each level's start, this far out.
constexpr float kFleeRingRadius = 28;
constexpr int kFleePointsPerLevel = 8;
constexpr const char* kLevelFleePointsTag = "LevelFleePoints";
constexpr float kCallButtonRest = 2; // seconds

constexpr Color kRideColor{0.15f, 0.45f, 0.25f, 0.9f};
constexpr Color kActionColor{0.75f, 0.35f, 0.15f, 0.9f};
constexpr Color kUtilityColor{0.2f, 0.35f, 0.65f, 0.9f};
constexpr Color kWeaponColor{0.45f, 0.2f, 0.55f, 0.9f};
constexpr Color kPadColor{1, 1, 1, 0.18f};
constexpr Color kKnobColor{1, 1, 1, 0.55f};
constexpr Color kCheckColor{1, 0.9f, 0.2f, 1};
constexpr Color kScopeColor{0, 0, 0, 0.55f};
// Pixels at a toggle's left end that its check mark takes.
constexpr float kCheckRoom = 36;

// The object's name, Label, is part of the contract: addButtonIcon and the caption wiring in
// buildControlCanvas find the text by it, so a new name here must be carried over there.
Text& caption(World& world, GameObject& control, const std::string& key, int fontSize = 24) {
    Text& label = addLabel(world, control, "Label", key, fontSize);
    label.gameObject().addComponent<LocalizedText>().key = key;
    return label;
}

Button& button(World& world, GameObject& parent, const std::string& name, const std::string& key, Vec2 anchor,
               Vec2 position, Vec2 size, Color color) {
    GameObject& o = createPanel(world, parent, name, anchor, position, size, color);
    auto& b = o.addComponent<Button>();
    b.targetGraphic = o.getComponent<Image>();
    caption(world, o, key);
    return b;
}

// A toggle with a check mark in its left corner that shows while it is on.
Toggle& toggle(World& world, GameObject& parent, const std::string& name, const std::string& key, Vec2 anchor,
               Vec2 position, Vec2 size, Color color, bool on) {
    GameObject& o = createPanel(world, parent, name, anchor, position, size, color);
    GameObject& check = createPanel(world, o, "Checkmark", {0, 0.5f}, {18, 0}, {20, 20}, kCheckColor);
    // Touches on the mark have to fall through to the toggle's own panel beneath it.
    check.getComponent<Image>()->raycastTarget = false;
    auto& t = o.addComponent<Toggle>();
    t.targetGraphic = o.getComponent<Image>();
    t.graphic = check.getComponent<Image>();
    // The starting state is not a change made by the player, so no change is raised for it.
    t.setIsOnWithoutNotify(on);
    // The words take the room right of the check mark, so a long one never runs over it.
    Text& label = caption(world, o, key, 22);
    // For a label stretched over its control, a toggle 140 wide leaves 140 - 36 = 104 for the
    // words, and the shift by 18 puts their left edge at 36 and their right edge at 140, the
    // control's own end.
    if (auto* rect = label.gameObject().getComponent<RectTransform>()) {
        rect->sizeDelta = {-kCheckRoom, 0};
        rect->anchoredPosition = {kCheckRoom / 2, 0};
    }
    return t;
}

// The texture has a name but no file path, so the sprite serves as a marker for the caption tables
// to match. Each call makes a new object; the tables below are therefore given the same pointers
// the managers hold, not a second sprite of the same name.
std::shared_ptr<const Sprite> sprite(const std::string& name) {
    return std::make_shared<const Sprite>(Sprite{name, std::make_shared<const Texture>(Texture{name, {}, 0, 0})});
}

// Turns a component's method into a listener whose arguments follow from the method's own
// signature. Once the component is destroyed, calls do nothing.
template <typename C, typename... Args>
std::function<void(Args...)> forward(C& component, void (C::*operation)(Args...)) {
    return [owner = Ref<C>(&component), operation](Args... args) {
        if (C* c = owner.get()) (c->*operation)(args...);
    };
}

// Colliders can sit on any descendant, so the layer goes through the whole tree. It overwrites
// whatever layers the children had.
void setLayer(GameObject& object, int layer) {
    object.layer = layer;
    for (const auto& child : object.children()) setLayer(*child, layer);
}

// Binds each shot of the rider's combat to the muzzle flash of the weapon that fired.
class MuzzleFlashes final : public Component {
public:
    WR_COMPONENT_TYPE

private:
    void onEnable() override {
        // The RiderCombat must already be on this object, which is why buildRiderWeapons adds this
        // component last. The listener captures nothing: the holder passed with each shot leads to
        // the weapon, and one without a MuzzleParticle, such as the sword or the bow, simply shows
        // no flash.
        if (auto* combat = gameObject().getComponent<RiderCombat>())
            shots_ = combat->attacked.connect([](WeaponHolder& used) {
                if (GameObject* weapon = used.weapon.get())
                    if (auto* muzzle = weapon->getComponent<MuzzleParticle>()) muzzle->PlayMuzzleParticle();
            });
    }
    void onDisable() override { shots_.disconnect(); }

    Connection shots_;
};

WR_DEFINE_COMPONENT(MuzzleFlashes)

struct Weapons {
    // Borrowed pointers, meant for the time of building only; whatever lasts longer takes a Ref
    // from them.
    RiderCombat* combat = nullptr;
    GameObject* sword = nullptr;
    GameObject* gun = nullptr;
    GameObject* bow = nullptr;
    GameObject* sniper = nullptr;
};

// The rider's four holders with their weapons, and the gun's and rifle's muzzle flash.
Weapons buildRiderWeapons(World& world, GameObject& rider) {
    Weapons w;
    w.combat = &rider.addComponent<RiderCombat>();
    // One hand serves all four holders, each of which gets a Ref to it.
    GameObject& hand = world.createObject("Hand", &rider);
    hand.transform().setLocalPosition({0.35f, 1.1f, 0.35f});

    // A recipe and not an object: nothing is created at this point, and each weapon with a muzzle
    // gets its own copy of the template.
    ObjectTemplate flash{"MuzzleFlash", [](World& wd) -> GameObject& {
                             return createPrimitive(wd, "MuzzleFlash", PrimitiveShape::Sphere, {},
                                                    {0.18f, 0.18f, 0.18f}, {1, 0.85f, 0.3f, 1});
                         }};
    // Makes the resting place on the rider, then the box weapon as its child, and returns the
    // weapon and not the place, because the weapon manager's records refer to the weapon objects
    // themselves.
    auto holder = [&](const std::string& name, WeaponHolderSlot slot, WeaponAbility ability, Vec3 rest, Vec3 size,
                      Color color, bool muzzle) -> GameObject* {
        GameObject& place = world.createObject(name, &rider);
        place.transform().setLocalPosition(rest);
        auto& h = place.addComponent<WeaponHolder>();
        h.slot = slot;
        h.ability = std::move(ability);
        h.hand.reset(&hand);
        GameObject& weapon = createPrimitive(world, name + "Weapon", PrimitiveShape::Box, {}, size, color, &place);
        h.weapon.reset(&weapon);
        if (muzzle) {
            GameObject& point = world.createObject("MuzzlePoint", &weapon);
            point.transform().setLocalPosition({0, 0, 0.5f});
            auto& m = weapon.addComponent<MuzzleParticle>();
            m.muzzlePoint.reset(&point);
            m.muzzleParticle = flash;
        }
        return &weapon;
    };
    const Color steel{0.75f, 0.75f, 0.8f, 1}, dark{0.15f, 0.15f, 0.15f, 1}, wood{0.5f, 0.3f, 0.1f, 1};
    w.sword = holder("SwordHolder", WeaponHolderSlot::Left, WeaponAbility::sword(), {-0.3f, 0.9f, 0},
                     {0.05f, 0.05f, 0.9f}, steel, false);
    w.gun = holder("GunHolder", WeaponHolderSlot::Right, WeaponAbility::gun(), {0.3f, 0.9f, 0}, {0.08f, 0.12f, 0.4f},
                   dark, true);
    w.bow = holder("BowHolder", WeaponHolderSlot::Back, WeaponAbility::bow(), {0, 1.3f, -0.25f}, {0.05f, 0.9f, 0.05f},
                   wood, false);
    w.sniper = holder("SniperHolder", WeaponHolderSlot::BackSniper, WeaponAbility::sniper(), {0.15f, 1.2f, -0.25f},
                      {0.06f, 0.08f, 1.1f}, dark, true);
    rider.addComponent<MuzzleFlashes>();
    return w;
}

void placeFleePoints(World& world, NavMeshTargetPointHandler& handler) {
    // This must be the same tag that the level groups receive below, since it is the handler's
    // only link to them.
    handler.levelBasedNavPointsTag = kLevelFleePointsTag;
    auto ring = [&](GameObject& parent, Vec3 centre) {
        for (int i = 0; i < kFleePointsPerLevel; ++i) {
            // With 8 points the angle grows by 45 degrees: point 0 lies at (28, 0, 0) from the
            // centre, point 2 at (0, 0, 28), and neighbours are about 21.4 metres apart. Every
            // point takes the height of the centre.
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kFleePointsPerLevel;
            GameObject& point = world.createObject(fmt::format("FleePoint{}", i + 1), &parent);
            point.transform().setPosition(centre + Vec3{std::cos(a), 0, std::sin(a)} * kFleeRingRadius);
        }
    };
    // Each level's points sit under its root, so only the level in play has any.
    for (const auto& root : world.roots()) {
        // A level is known by its name alone: a root that begins with Level and has a PlayerStart
        // below it. Other roots are passed over, so renaming either object leaves that level
        // without flee points of its own.
        GameObject* start = root->name.starts_with("Level") ? root->find("PlayerStart") : nullptr;
        if (!start) continue;
        GameObject& points = world.createObject("FleePoints", root.get());
        // The tag goes on the group; the points themselves are its untagged children.
        points.tag = kLevelFleePointsTag;
        ring(points, start->transform().position());
    }
    // Roaming and free games have no level: the handler's own points cover the plain.
    ring(handler.gameObject(), {0, 0, 0});
}

ObjectTemplate critterTemplate() {
    return {"Critter", [](World& world) -> GameObject& {
                GameObject& critter = createPrimitive(world, "Critter", PrimitiveShape::Sphere, {},
                                                      {0.25f, 0.2f, 0.35f}, {0.55f, 0.45f, 0.3f, 1});
                auto& behaviour = critter.addComponent<Cri_CritterBehavior>();
                behaviour.moveSpeed = 1.2f;
                behaviour.turnSpeed = 45;
                behaviour.lifeTime = 14;
                auto& skin = critter.addComponent<Cri_GetRandomTexture>();
                for (const char* name : {"critter_brown", "critter_grey", "critter_sand"})
                    skin.textures.push_back(std::make_shared<const Texture>(Texture{name, {}, 0, 0}));
                return critter;
            }};
}

// Burrowing critters round every level's start and every roaming start, and birds
// wheeling over the plain.
void placeAmbientLife(World& world) {
    const ObjectTemplate critter = critterTemplate();
    // The spawner hangs under its level or roaming start, so it belongs to that start and not to
    // the scene as a whole. The position given is in world space.
    auto generator = [&](GameObject& parent, Vec3 at) {
        GameObject& o = world.createObject("CritterSpawner");
        o.transform().setPosition(at);
        o.setParent(&parent, true);
        auto& g = o.addComponent<Cri_ContinuousPrefabGenerator>();
        g.createThese = {critter};
        g.createTimeIntervals = 3;
        g.x_rnd = g.z_rnd = 6;
        g.y_rot_rnd = 180;
    };
    for (const auto& root : world.roots()) {
        GameObject* start = root->name.starts_with("Level") ? root->find("PlayerStart") : nullptr;
        // Eight along both x and z sets the spawner about 11.3 metres from the start, beside the
        // player and not underneath. The roaming starts below use the same offset.
        if (start) generator(*root, start->transform().position() + Vec3{8, 0, 8});
    }
    if (GameObject* roaming = world.find("RoamingStarts"))
        for (const auto& start : roaming->children())
            if (GameObject* player = start->find("Player"))
                generator(*start, player->transform().position() + Vec3{8, 0, 8});

    GameObject& flock = world.createObject("Birds");
    const Color plumage{0.2f, 0.2f, 0.25f, 1};
    for (int i = 0; i < 4; ++i) {
        GameObject& bird = world.createObject(fmt::format("Bird{}", i + 1), &flock);
        // Bird 1 starts at (-20, 9, 10) and bird 4 at (16, 12, -8), so the flock is strung out
        // along a diagonal with a metre of height between one bird and the next.
        bird.transform().setLocalPosition({-20.0f + 12 * i, 9.0f + i, 10.0f - 6 * i});
        // A lone box read as a speck in the sky; a body under two raised wings has the
        // shallow V a gliding bird shows from below, at any distance.
        createPrimitive(world, "Body", PrimitiveShape::Box, {}, {0.2f, 0.16f, 0.7f}, plumage, &bird);
        for (const float side : {-1.0f, 1.0f}) {
            // A wing is 1 wide and centred 0.55 out, so its inner edge lies about 0.06 from the
            // middle, within the body's half width of 0.1, and no gap shows. The roll of 14
            // degrees, mirrored by side, raises the tip to about 0.24 and brings the inner edge
            // down to the body's mid-height.
            GameObject& wing = createPrimitive(world, side < 0 ? "LeftWing" : "RightWing", PrimitiveShape::Box,
                                               {side * 0.55f, 0.12f, 0}, {1.0f, 0.05f, 0.38f}, plumage, &bird);
            wing.transform().setLocalRotation(Quat::fromEuler({0, 0, side * 14.0f}));
        }
        auto& glide = bird.addComponent<RandomMove>();
        glide.minSpeed = 2;
        glide.maxSpeed = 4;
        bird.addComponent<RandomRotation>().rotThreshold = 40;
        // A steady turn on top of the wavering one keeps them circling over the plain.
        bird.addComponent<INF_ContinuousRotation>().Y = 12;
    }
}

// Borrowed pointers to what buildControls made, all of them set when it returns. They serve the
// wiring only; listeners and managers take Refs from them.
struct Controls {
    Button* jump = nullptr;
    Button* speed = nullptr;
    Button* attack = nullptr;
    Button* action = nullptr;
    Button* call = nullptr;
    Button* steering = nullptr;
    Button* changeWeapon = nullptr;
    Button* shoot = nullptr;
    Toggle* stamina = nullptr;
    Toggle* aim = nullptr;
    Toggle* sniperZoom = nullptr;
    GameObject* crossHair = nullptr;
    GameObject* scope = nullptr;
};

// An anchor is a fraction of the canvas and a position an offset from it, so controls at the
// bottom right have a negative x. The controls are created from back to front, which makes the
// order of these blocks matter.
Controls buildControls(World& world, GameObject& canvas) {
    Controls c;
    const Vec2 bottomLeft{0, 0}, bottomRight{1, 0}, centre{0.5f, 0.5f};

    // The scope sits under every control, over the world.
    GameObject& scope = world.createObject("SniperScope", &canvas);
    stretchRect(scope);
    auto& shade = scope.addComponent<Image>();
    shade.color = kScopeColor;
    // The shade covers the whole screen, so if it took touches none would get past it to what lies
    // behind.
    shade.raycastTarget = false;
    GameObject& lens = createPanel(world, scope, "Lens", centre, {0, 0}, {420, 420}, {0.6f, 0.8f, 1, 0.12f});
    lens.getComponent<Image>()->raycastTarget = false;
    c.scope = &scope;

    GameObject& hair = createPanel(world, canvas, "CrossHair", centre, {0, 0}, {24, 24}, Color::black());
    hair.getComponent<Image>()->raycastTarget = false;
    // Stays off until AutoFire's showTarget enables it, which it does while an enemy is under the
    // aim.
    auto& pulse = hair.addComponent<Animator>();
    pulse.loadController("ScaleUpDown");
    pulse.setEnabled(false);
    c.crossHair = &hair;

    GameObject& pad = createPanel(world, canvas, "Joystick", bottomLeft, {180, 180}, {240, 240}, kPadColor);
    GameObject& knob = createPanel(world, pad, "Knob", centre, {0, 0}, {100, 100}, kKnobColor);
    // The pad reads the drag, so the knob must not catch the touch that lands on it.
    knob.getComponent<Image>()->raycastTarget = false;
    pad.addComponent<OnScreenJoystick>().knob.reset(knob.getComponent<RectTransform>());

    c.stamina =
        &toggle(world, canvas, "StaminaToggle", K::RUN_WALK, bottomLeft, {180, 350}, {220, 60}, kRideColor, true);

    // The right thumb's clusters, in three columns from the corner over the mount button:
    // riding by the edge (jump, action, call), the fight beside it (attack, speed,
    // steering), the weapons inside that (shoot, change, aim, zoom). All of it stays in the
    // lower half of the screen, so the middle of the view, where the way ahead is, is clear.
    const float ride = -90, fight = -235, arms = -385;
    // Positions are the controls' centres. Jump, 130 tall at height 170, ends at 235, and action,
    // 64 tall at 280, begins at 248; a change to one size therefore means moving its neighbours in
    // the column.
    c.jump = &button(world, canvas, "JumpButton", K::JUMP, bottomRight, {ride, 170}, {130, 130}, kRideColor);
    c.action = &button(world, canvas, "ActionButton", K::ACTION, bottomRight, {ride, 280}, {130, 64}, kActionColor);
    c.call =
        &button(world, canvas, "CallAnimalButton", K::CALL_ANIMAL, bottomRight, {ride, 350}, {130, 56}, kUtilityColor);
    c.attack = &button(world, canvas, "AttackButton", K::ATTACK, bottomRight, {fight, 150}, {115, 115}, kActionColor);
    c.speed = &button(world, canvas, "SpeedButton", K::SPEED_RUN, bottomRight, {fight, 255}, {125, 64}, kRideColor);
    c.steering =
        &button(world, canvas, "SteeringModeButton", K::STEERING, bottomRight, {fight, 325}, {125, 56}, kUtilityColor);
    c.shoot = &button(world, canvas, "ShootButton", K::WEAPON_GUN, bottomRight, {arms, 140}, {110, 110}, kWeaponColor);
    c.changeWeapon = &button(world, canvas, "ChangeWeaponButton", K::CHANGE_WEAPON, bottomRight, {arms, 235}, {140, 56},
                             kWeaponColor);
    c.aim = &toggle(world, canvas, "AimToggle", K::AIM, bottomRight, {arms, 295}, {140, 50}, kWeaponColor, false);
    c.sniperZoom = &toggle(world, canvas, "SniperZoomToggle", K::SNIPER_ZOOM, bottomRight, {arms, 352}, {140, 50},
                           kWeaponColor, false);
    // On a narrow screen the columns stand over the survival bars (in the middle of the
    // bottom edge) and, held upright, the weapons over the joystick and the run toggle.
    // Widths in canvas units: where a column's left edge would reach the bars or the pad.
    for (Selectable* control :
         std::initializer_list<Selectable*>{c.jump, c.action, c.call, c.attack, c.speed, c.steering})
        control->gameObject().addComponent<NarrowLift>().steps = {{980, 110}};
    // The weapons column reaches 455 in from the right edge (385 plus half of 140) and the
    // joystick pad 300 in from the left (180 plus half of 240), so they meet at a width of 755,
    // just under the 760 step. Lifted by 310, the shoot button's lower edge goes from 85 to 395,
    // above the run toggle's top at 380. Moving or resizing any of these calls for new steps.
    for (Selectable* control : std::initializer_list<Selectable*>{c.shoot, c.changeWeapon, c.aim, c.sniperZoom})
        control->gameObject().addComponent<NarrowLift>().steps = {{1270, 110}, {760, 310}};
    return c;
}

void addIcons(World& world, const Controls& c) {
    // The second value is a file name under the icon folder, as buttonIcon builds it. The steering
    // button is not listed, so its caption keeps the full width.
    const std::pair<Button*, const char*> icons[] = {
        {c.jump, "Jump"},     {c.attack, "Attack"}, {c.shoot, "Aim"},           {c.speed, "Speed"},
        {c.action, "Action"}, {c.call, "Call"},     {c.changeWeapon, "Weapon"},
    };
    for (const auto& [b, icon] : icons)
        if (b) addButtonIcon(world, b->gameObject(), icon);
}

// While ridden, the animal shares the player's layer, which AutoFire's mask leaves out, so the
// rider's own mount does not stop the aim. On dismount the whole tree goes to the default layer,
// whatever its parts had before.
void onMountedAnimal(AnimalController& animal, bool mounted) {
    setLayer(animal.gameObject(), mounted ? kPlayerLayer : kDefaultLayer);
}

} // namespace

// The name serves as the sprite's and the texture's name and as the file stem: "Jump" leads to
// textures/icons/Jump.png.
std::shared_ptr<const Sprite> buttonIcon(const std::string& icon) {
    const std::string file = "textures/icons/" + icon + ".png";
    return std::make_shared<const Sprite>(Sprite{icon, std::make_shared<const Texture>(Texture{icon, file, 0, 0})});
}

// Works from the button's sizeDelta, so the button needs a fixed size and not a stretched rect;
// without a RectTransform nothing is added. A missing Label is allowed, and then only the icon is
// placed. Each call adds another Icon child, so call it once for a button.
void addButtonIcon(World& world, GameObject& button, const std::string& icon) {
    auto* rect = button.getComponent<RectTransform>();
    if (!rect) return;
    const Vec2 size = rect->sizeDelta;
    GameObject& o = world.createObject("Icon", &button);
    auto& image = o.addComponent<Image>();
    image.sprite = buttonIcon(icon);
    image.raycastTarget = false;
    GameObject* label = button.find("Label");
    auto* labelRect = label ? label->getComponent<RectTransform>() : nullptr;
    // Of the buttons built here, jump (130), attack (115) and shoot (110) take this layout, with
    // shoot exactly on the limit. Action, speed, call and change weapon are 56 or 64 high and take
    // the wide one.
    if (size.y >= 110) {
        // Square: the icon in the upper half, the words under it.
        const float side = size.y * 0.42f;
        // For a height of 130 the side is 54.6 and the centre lies 40.3 below the top, so the icon
        // covers 13 to 67.6. The words keep the lowest 45 percent, 58.5 high, which leaves about 4
        // between the two.
        placeRect(o, {0.5f, 1}, {0, -side * 0.5f - size.y * 0.1f}, {side, side});
        if (labelRect) {
            labelRect->anchorMax = {1, 0.45f};
            labelRect->sizeDelta = {0, 0};
        }
    } else {
        // Wide: the icon at the left end, the words beside it.
        const float side = size.y * 0.45f;
        placeRect(o, {0, 0.5f}, {side * 0.5f + size.y * 0.12f, 0}, {side, side});
        if (labelRect) {
            // For a height of 64 the side is 28.8 and the icon spans about 7.7 to 36.5 from the
            // left. The words give up 37.8 at that end, so they begin just past the icon; on a
            // button 130 wide about 92 remains for them.
            const float taken = side + size.y * 0.14f;
            labelRect->sizeDelta = {-taken, 0};
            labelRect->anchoredPosition = {taken * 0.5f, 0};
        }
    }
}

// Call once for a scene, after the rider, the camera rig, the levels and the roaming starts exist,
// since flee points and critters are placed from those starts. The rig may lack its parts: without
// a FreeLookCamera the aim toggle does not reframe the view, and without a Main Camera AutoFire
// returns early at each physics step.
void buildControlCanvas(World& world, GameObject& rider, GameObject& cameraRig) {
    setLayer(rider, kPlayerLayer);
    const Weapons weapons = buildRiderWeapons(world, rider);
    auto* freeLook = cameraRig.getComponent<FreeLookCamera>();
    if (freeLook)
        for (CameraState& state : freeLook->states)
            if (state.name == FreeLookCamera::kAimState) state.offset = kAimCameraOffset;
    GameObject* view = cameraRig.find("Main Camera");

    GameObject& canvas = createScreenCanvas(world, "ControlCanvas", 0.5f, -1); // under the outcome panels
    canvas.addComponent<CommonOnScreenControl>();
    const Controls c = buildControls(world, canvas);
    addIcons(world, c);

    GameObject& managers = world.createObject("ControlManagers");
    managers.addComponent<MountEventRelay>();

    auto& input = managers.addComponent<AnimalInputHandler>();
    input.jumpButton.reset(c.jump);
    input.speedButton.reset(c.speed);
    input.attack1Button.reset(c.attack);
    input.actionButton.reset(c.action);
    input.callAnimalButton.reset(c.call);
    input.staminaToggle.reset(c.stamina);
    input.walkSpeedSprite = sprite("speed_walk");
    input.trotSpeedSprite = sprite("speed_trot");
    input.runSpeedSprite = sprite("speed_run");
    input.player.reset(&rider);
    // The steering button is not among those removeInputButtonListeners clears, so a listener
    // added here lasts through every mount. One added here to jump, speed, attack or action would
    // be gone at the next mount.
    c.steering->onClick.add([owner = Ref<AnimalInputHandler>(&input)] {
        if (AnimalInputHandler* h = owner.get()) h->changeAnimalInput();
    });
    // The toggle's changes reach the speed through the stamina bar, which the gameplay
    // canvas attaches to it.
    auto& speedWords = c.speed->gameObject().addComponent<SpriteCaption>();
    speedWords.image.reset(c.speed->gameObject().getComponent<Image>());
    speedWords.caption.reset(c.speed->gameObject().find("Label")->getComponent<LocalizedText>());
    // The pairs copy the sprite pointers, so this has to follow the assignment of the three speed
    // sprites above.
    speedWords.keys = {{input.walkSpeedSprite, K::SPEED_WALK},
                       {input.trotSpeedSprite, K::SPEED_TROT},
                       {input.runSpeedSprite, K::SPEED_RUN}};

    auto& targets = world.createObject("NavMeshTargetPoints").addComponent<NavMeshTargetPointHandler>();
    targets.player.reset(&rider);
    placeFleePoints(world, targets);

    auto& events = managers.addComponent<CommonEventManager>();
    GameObject* call = &c.call->gameObject();
    // Jump is left out because mounting alone does not show it: ShowUIAccordingToAnimal does, for
    // an animal whose animator has the jump parameter. It is still added to the two lists that
    // hide the riding controls, at scene start and on dismount.
    const std::vector<Ref<GameObject>> riding{&c.speed->gameObject(), &c.attack->gameObject(), &c.action->gameObject(),
                                              &c.steering->gameObject(), &c.stamina->gameObject()};
    // The call button serves only on foot in level mode: elsewhere nothing is wired to it.
    events.LevelModeEvents.objectsToEnable = {call};
    events.LevelModeEvents.onMounted.objectsToDisable = {call};
    events.LevelModeEvents.onDisMounted.objectsToEnable = {call};
    events.RoamingModeEvents.objectsToDisable = {call};
    events.FreeModeEvents.objectsToDisable = {call};
    // CommonEventManager applies this at scene start, so the riding controls stay hidden until the
    // first mount.
    events.CommonModeEvents.objectsToDisable = riding;
    events.CommonModeEvents.objectsToDisable.emplace_back(&c.jump->gameObject());
    events.CommonModeEvents.onMounted.objectsToEnable = riding;
    events.CommonModeEvents.onDisMounted.objectsToDisable = riding;
    events.CommonModeEvents.onDisMounted.objectsToDisable.emplace_back(&c.jump->gameObject());
    // Runs after the lists of the common mount record, and so has the last word on the jump
    // button. Both managers are looked up through their Instance at each event, not captured, so
    // one that is gone is skipped.
    events.CommonModeEvents.onMounted.OnCompletionEvent.add([](AnimalController& animal) {
        if (AnimalInputHandler* h = AnimalInputHandler::Instance.get()) h->ShowUIAccordingToAnimal(&animal);
        if (auto* t = NavMeshTargetPointHandler::Instance.get()) t->togglePlayerMounted(true);
        onMountedAnimal(animal, true);
    });
    events.CommonModeEvents.onDisMounted.OnCompletionEvent.add([](AnimalController& animal) {
        if (auto* t = NavMeshTargetPointHandler::Instance.get()) t->togglePlayerMounted(false);
        onMountedAnimal(animal, false);
    });

    // A called animal needs a moment to come: the button rests meanwhile.
    c.call->onClick.add([owner = Ref<CommonEventManager>(&events)] {
        // The manager is not told which button to rest: it takes the event system's current
        // selection, and so relies on this press having selected the call button.
        if (CommonEventManager* e = owner.get()) e->buttonInteractionDelay(kCallButtonRest);
    });

    auto& arms = managers.addComponent<WeaponManager>();
    arms.riderCombat.reset(weapons.combat);
    arms.changeWeaponButton.reset(c.changeWeapon);
    arms.aimSetButton.reset(c.aim);
    arms.shootButton.reset(c.shoot->gameObject().getComponent<Image>());
    arms.sniperZoomImage.reset(c.scope);
    arms.sniperZoomToggle.reset(c.sniperZoom);
    GameObject* shoot = &c.shoot->gameObject();
    GameObject* aim = &c.aim->gameObject();
    GameObject* zoom = &c.sniperZoom->gameObject();
    // The change button is not in this list, because it is the way back to a weapon.
    arms.objectsToDisableWhenNoWeaponSelected = {shoot, aim, zoom, c.crossHair};
    arms.objectsToEnableWhenAiming = {c.crossHair};
    // For each weapon the on and off lists together name shoot, aim and zoom, so going from one
    // weapon to another leaves none of the earlier weapon's controls showing. A new weapon's
    // record has to keep to this.
    auto record = [&](SingleWeaponManager& r, GameObject* object, WeaponType type, const char* icon,
                      std::vector<Ref<GameObject>> on, std::vector<Ref<GameObject>> off) {
        r.weaponObject.reset(object);
        r.weaponType = type;
        // The icon argument is a localization key used as the sprite's name, and the caption loop
        // further down reads the key back from that name. Giving the sprite another name would
        // break the words on the shoot button.
        r.weaponShootIcon = sprite(icon);
        r.objectsToEnableWhenSelected = std::move(on);
        r.objectsToDisableWhenSelected = std::move(off);
    };
    record(arms.sword, weapons.sword, WeaponType::Sword, K::WEAPON_SWORD, {shoot}, {aim, zoom, c.crossHair});
    record(arms.gun, weapons.gun, WeaponType::Gun, K::WEAPON_GUN, {shoot, aim}, {zoom});
    record(arms.bowArrow, weapons.bow, WeaponType::BowArrow, K::WEAPON_BOW, {shoot, aim}, {zoom});
    record(arms.sniper, weapons.sniper, WeaponType::Sniper, K::WEAPON_SNIPER, {shoot, aim, zoom}, {});
    auto& shootWords = shoot->addComponent<SpriteCaption>();
    shootWords.image.reset(shoot->getComponent<Image>());
    shootWords.caption.reset(shoot->find("Label")->getComponent<LocalizedText>());
    for (SingleWeaponManager* r : {&arms.sword, &arms.gun, &arms.bowArrow, &arms.sniper})
        shootWords.keys.emplace_back(r->weaponShootIcon, r->weaponShootIcon->name);
    // The weapon controls begin hidden, and the records above bring back what a chosen weapon
    // needs. This comes after the child and component lookups on the shoot button.
    for (GameObject* o : {shoot, aim, zoom, c.crossHair, c.scope}) o->setActive(false);

    c.changeWeapon->onClick.add([owner = Ref<WeaponManager>(&arms)] {
        if (WeaponManager* w = owner.get()) w->changeWeapon();
    });
    // Goes straight to the rider's combat, the same component whose attack1 flag AutoFire raises,
    // so firing by hand and firing by aim meet there.
    c.shoot->onClick.add([combat = Ref<RiderCombat>(weapons.combat)] {
        if (RiderCombat* rc = combat.get()) rc->attack();
    });
    // The camera frames the aim while aiming, and the scope while the rifle is zoomed (it
    // asks the weapon manager itself whenever its state changes).
    const Ref<FreeLookCamera> camera(freeLook);
    const Ref<Toggle> aimToggle(c.aim);
    // Reads the aim toggle when it runs and ignores the value the event carries, so the zoom
    // toggle can share it: a change of zoom keeps the aim framing as long as the aim is on. Each
    // listener stores its own copy of the two Refs.
    auto frame = [camera, aimToggle] {
        const Toggle* t = aimToggle.get();
        if (FreeLookCamera* f = camera.get())
            f->setState(t && t->isOn() ? FreeLookCamera::kAimState : FreeLookCamera::kDefaultState);
    };
    c.aim->onValueChanged.add(forward(arms, &WeaponManager::toggleAiming));
    // The weapon manager and the rider's combat are told of the aim separately, so a change to one
    // of these listeners does not reach the other.
    c.aim->onValueChanged.add([combat = Ref<RiderCombat>(weapons.combat)](bool on) {
        if (RiderCombat* rc = combat.get()) rc->setAiming(on);
    });
    c.aim->onValueChanged.add([frame](bool) { frame(); });
    c.sniperZoom->onValueChanged.add(forward(arms, &WeaponManager::toggleSniperZoom));
    c.sniperZoom->onValueChanged.add([frame](bool) { frame(); });

    auto& fire = managers.addComponent<AutoFire>();
    // All layers except the player's, so the ray from the camera behind the rider is not stopped
    // by the rider or the animal being ridden.
    fire.agentLayer = kAllLayers & ~layerBit(kPlayerLayer);
    fire.player.reset(&rider);
    fire.crossHair.reset(c.crossHair->getComponent<Animator>());
    fire.crossHairImage.reset(c.crossHair->getComponent<Image>());
    fire.cam.reset(view ? view->getComponent<Camera>() : nullptr);
    // Takes the place of AutoFire's default reach of 10 metres.
    fire.maxDist = kAimReach;

    placeAmbientLife(world);
}

} // namespace wr
