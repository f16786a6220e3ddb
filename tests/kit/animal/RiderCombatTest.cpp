/*
 * Checks how a rider draws weapons, aims and hurts things with a sword, two firearms and a bow.
 * Selecting a slot moves that holder's weapon under the hand object, and the holder's ability then
 * decides whether an attack is a swing, an instant shot or a flying Projectile. Attacks come
 * either from the attack1 flag, read when a frame runs, or from a direct call to attack(). Targets
 * record the damage they take in hits, so the tests compare both the number and the strength of
 * hits. Cases that share one world must put the weapon away, remove their target and let cooldowns
 * pass before the next.
 */
#include "kit/animal/RiderCombat.h"

#include "RidingTestScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Terrain.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/HitMark.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Projectile.h"
#include "kit/animal/Rider.h"
#include "kit/animal/WeaponHolder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::FakeHealth;
using kittest::kFrame;
using kittest::run;

constexpr int kAnimalLayer = 8;
constexpr WeaponHolderSlot kSword = WeaponHolderSlot::Left;
constexpr WeaponHolderSlot kGun = WeaponHolderSlot::Right;
constexpr WeaponHolderSlot kBow = WeaponHolderSlot::Back;
constexpr WeaponHolderSlot kSniper = WeaponHolderSlot::BackSniper;

// A rider at the origin facing +z with a sword, a gun, a bow and a sniper rifle in their
// holders; shots start at its eyes, 1.6 m up, and hit only the animal layer.
class RiderCombatTest : public ::testing::Test {
protected:
    RiderCombatTest() { build(world.createObject("Player")); }

    // Builds the hand, then one holder with its weapon per slot, and last the RiderCombat. The
    // ability and name tables are indexed by the slot's numeric value, so their order must match
    // the order of WeaponHolderSlot.
    void build(GameObject& player) {
        world.beginBuild();
        rider = &player;
        hand = &world.createObject("RightHand", &player);
        hand->transform().setLocalPosition({0.3f, 1.2f, 0.3f});
        const std::array<WeaponAbility, 4> abilities = {WeaponAbility::sword(), WeaponAbility::gun(),
                                                        WeaponAbility::bow(), WeaponAbility::sniper()};
        const char* names[] = {"Sword", "Gun", "Bow", "Sniper"};
        for (int i = 0; i < kWeaponHolderSlotCount; ++i) {
            GameObject& holderObject = world.createObject(std::string(names[i]) + "Holder", &player);
            holderObject.transform().setLocalPosition({0, 1, -0.2f});
            GameObject& weapon = world.createObject(names[i], &holderObject);
            // An offset other than zero, so that the drawing test can tell whether a weapon put
            // away returns to its exact place in the holder.
            weapon.transform().setLocalPosition({0.1f, 0.2f, 0});
            auto& holder = holderObject.addComponent<WeaponHolder>();
            holder.slot = static_cast<WeaponHolderSlot>(i);
            holder.ability = abilities[i];
            holder.weapon.reset(&weapon);
            holder.hand.reset(hand);
        }
        combat = &player.addComponent<RiderCombat>();
        combat->hitMask = layerBit(kAnimalLayer);
        world.endBuild();
        world.frame(kFrame);
    }

    // Makes a target whose box spans y = 0 to 2, which a level shot at 1.6 m meets, and whose near
    // face lies half a metre before the given position.
    FakeHealth& deer(Vec3 at, int layer = kAnimalLayer, const std::string& name = "Deer") {
        GameObject& o = world.createObject(name);
        o.transform().setLocalPosition(at);
        o.layer = layer;
        auto& body = o.addComponent<BoxCollider>();
        body.setCenter({0, 1, 0});
        body.setSize({1, 2, 1});
        return o.addComponent<FakeHealth>();
    }
    GameObject& weaponObject(WeaponHolderSlot slot) const { return *combat->holder(slot)->weapon; }
    // Being in hand is judged by the parent object, independently of what the holder says of
    // itself through isDrawn().
    bool inHand(WeaponHolderSlot slot) const { return weaponObject(slot).parent() == hand; }
    // Holds the trigger for exactly one frame. Clearing it afterwards keeps later run() calls,
    // used to let time pass, from attacking again.
    void fireOnce() {
        combat->attack1 = true;
        world.frame(kFrame);
        combat->attack1 = false;
    }

    World world;
    GameObject* rider = nullptr;
    GameObject* hand = nullptr;
    RiderCombat* combat = nullptr;
};

TEST_F(RiderCombatTest, SelectingAHolderDrawsItsWeaponAndPutsAwayTheOneInHand) {
    struct Case {
        const char* name;
        std::vector<WeaponHolderSlot> presses;
        // The lambdas capture nothing, so they fit a plain function pointer and are handed the
        // fixture's combat when the case runs.
        WeaponHolder* (*expected)(RiderCombat&);
    };
    const Case cases[] = {
        {"one draw", {kGun}, [](RiderCombat& c) { return c.holder(kGun); }},
        {"another weapon", {kGun, kSword}, [](RiderCombat& c) { return c.holder(kSword); }},
        {"the one in hand again", {kGun, kGun}, [](RiderCombat&) -> WeaponHolder* { return nullptr; }},
        {"the cycle", {kGun, kSword, kBow, kSniper, kSniper}, [](RiderCombat&) -> WeaponHolder* { return nullptr; }},
        {"drawn again after putting away", {kBow, kBow, kBow}, [](RiderCombat& c) { return c.holder(kBow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between presses, so each selection has to take full effect within the
        // call.
        for (WeaponHolderSlot slot : c.presses) combat->selectHolder(slot);
        WeaponHolder* expected = c.expected(*combat);
        EXPECT_EQ(combat->activeHolder(), expected);
        for (int i = 0; i < kWeaponHolderSlotCount; ++i) {
            const auto slot = static_cast<WeaponHolderSlot>(i);
            WeaponHolder* holder = combat->holder(slot);
            EXPECT_EQ(inHand(slot), holder == expected) << i;
            EXPECT_EQ(holder->isDrawn(), holder == expected) << i;
            if (holder != expected) {
                EXPECT_EQ(weaponObject(slot).parent(), &holder->gameObject()) << i;
                EXPECT_EQ(weaponObject(slot).transform().localPosition(), (Vec3{0.1f, 0.2f, 0})) << i;
            }
        }
        // The cases share one rider; a weapon left in hand would turn the next case's first press
        // into a put-away or a swap.
        combat->putAwayWeapon();
    }
}

TEST_F(RiderCombatTest, OnlyARangedWeaponInHandAims) {
    struct Case {
        WeaponHolderSlot slot;
        bool canAim;
    };
    for (const Case c : {Case{kSword, false}, Case{kGun, true}, Case{kBow, true}, Case{kSniper, true}}) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        combat->selectHolder(c.slot);
        EXPECT_EQ(combat->canAim(), c.canAim);
        // For the sword this request is simply ignored, so isAiming() has to agree with canAim().
        combat->setAiming(true);
        EXPECT_EQ(combat->isAiming(), c.canAim);
        combat->putAwayWeapon();
        EXPECT_FALSE(combat->isAiming());
    }
    combat->setAiming(true); // empty hands
    EXPECT_FALSE(combat->isAiming());
    EXPECT_EQ(combat->activeAbility(), nullptr);
}

TEST_F(RiderCombatTest, ChangingTheWeaponInHandStopsAiming) {
    combat->selectHolder(kGun);
    combat->setAiming(true);
    combat->selectHolder(kBow);
    EXPECT_FALSE(combat->isAiming());
    EXPECT_EQ(combat->activeAbility()->kind, AbilityKind::Projectile);
}

TEST_F(RiderCombatTest, ResettingTheAbilityKeepsTheWeaponInHandSoTheNextSelectionPutsItAway) {
    // The weapon cycle's wrap: stop aiming, reset the ability, then ask for the same holder.
    combat->selectHolder(kSniper);
    combat->setAiming(true);
    combat->attack1 = true;
    // Between them the two resets end aiming and release the attack flag, but the weapon stays
    // parented to the hand.
    combat->resetAiming();
    combat->resetActiveAbility();
    EXPECT_FALSE(combat->isAiming());
    EXPECT_FALSE(combat->attack1);
    EXPECT_TRUE(inHand(kSniper));
    // The sniper rifle still counts as the weapon in hand after the reset, so asking for its slot
    // puts it away instead of drawing it afresh.
    combat->selectHolder(kSniper);
    EXPECT_EQ(combat->activeHolder(), nullptr);
    EXPECT_FALSE(inHand(kSniper));
}

TEST_F(RiderCombatTest, AShotHurtsTheFirstAnimalOnItsLineWithinRangeOnTheMask) {
    struct Case {
        const char* name;
        WeaponHolderSlot weapon;
        float deerDistance;
        int deerLayer;
        bool aiming;
        float expectedDamage; // 0: untouched
    };
    // The gun's two distances bracket its range: a deer at 50 m has its near face at 49.5 and is
    // hit, one at 61 m has it at 60.5 and is not.
    const Case cases[] = {
        {"gun within range", kGun, 50, kAnimalLayer, true, 20},
        {"gun beyond its range", kGun, 61, kAnimalLayer, true, 0},
        {"sniper far off", kSniper, 250, kAnimalLayer, true, 100},
        {"a layer off the mask", kGun, 10, 0, true, 0},
        {"not aiming", kGun, 10, kAnimalLayer, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHealth& target = deer({0, 0, c.deerDistance}, c.deerLayer);
        combat->selectHolder(c.weapon);
        combat->setAiming(c.aiming);
        fireOnce();
        if (c.expectedDamage > 0) {
            // Comparing the whole list checks that there was one hit as well as its damage.
            EXPECT_EQ(target.hits, (std::vector<float>{c.expectedDamage}));
        } else {
            EXPECT_TRUE(target.hits.empty());
        }
        combat->putAwayWeapon();
        // The reference target dangles from here on, so its hits are checked before this. A deer
        // left standing would also block the line of the next case.
        world.destroyImmediate(target.gameObject());
        run(world, 2); // past every cooldown
    }
}

TEST_F(RiderCombatTest, AShotStopsAtAWallButPassesTheRidersOwnBody) {
    // A camera 4 m behind the rider, looking past it.
    GameObject& camera = world.createObject("Camera");
    camera.transform().setLocalPosition({0, 1.6f, -4});
    combat->aimOrigin.reset(&camera);
    auto& ownBody = rider->addComponent<BoxCollider>();
    ownBody.setCenter({0, 1, 0});
    ownBody.setSize({0.6f, 2, 0.6f});
    // The rider's body is put on the layer that shots can hit, so the mask cannot be what lets the
    // shot through. Seen from the camera at z = -4, the body lies across the line at z = -0.3,
    // ahead of the deer.
    rider->layer = kAnimalLayer;
    FakeHealth& target = deer({0, 0, 20});
    combat->selectHolder(kGun);
    combat->setAiming(true);
    fireOnce();
    EXPECT_EQ(target.hits.size(), 1u);

    GameObject& wall = world.createObject("Wall");
    wall.layer = kAnimalLayer;
    // The wall spans y = -1 to 3 and its near face is at z = 9.75, across the line at 1.6 m and
    // well before the deer's face at 19.5.
    wall.transform().setLocalPosition({0, 1, 10});
    wall.addComponent<BoxCollider>().setSize({4, 4, 0.5f});
    // The gun's cooldown has to be over before the second shot, or the unchanged count would say
    // nothing about the wall.
    run(world, 1);
    fireOnce();
    EXPECT_EQ(target.hits.size(), 1u);
}

// The ground under the rider, rising `alongX` and `alongZ` metres a metre.
void addSlope(World& world, float alongX, float alongZ) {
    auto field = std::make_shared<Heightfield>();
    field->origin = {-20, -20};
    field->cell = 1;
    field->posts = 61;
    // Heights go in row by row, x running fastest, and origin.y holds the z coordinate. With 61
    // posts a metre apart the field covers -20 to 40 on both axes. The height at the world's
    // origin is 0 for any slope, so the rider's feet stay on the ground.
    for (int z = 0; z < field->posts; ++z)
        for (int x = 0; x < field->posts; ++x)
            field->heights.push_back(alongX * (field->origin.x + static_cast<float>(x)) +
                                     alongZ * (field->origin.y + static_cast<float>(z)));
    world.createObject("Ground").addComponent<TerrainCollider>().setField(std::move(field));
}

// Shots and arrows that strike the ground, flat or sloped, leave a mark lying on it there;
// one that strikes an animal leaves none.
TEST_F(RiderCombatTest, AShotIntoTheGroundLeavesAMarkLyingOnTheSlopeItStruck) {
    struct Case {
        const char* name;
        float alongX, alongZ;
        WeaponHolderSlot weapon;
    };
    const Case cases[] = {
        {"flat, gun", 0, 0, kGun},
        {"hillside ahead, gun", 0, 0.4f, kGun},
        {"slope across, gun", 0.4f, 0, kGun},
        {"falling away, sideways, arrow", -0.3f, -0.1f, kBow},
    };
    GameObject& camera = world.createObject("Camera");
    camera.transform().setLocalPosition({0, 1.6f, -4});
    camera.transform().setLocalEulerAngles({15, 0, 0}); // looking down ahead
    combat->aimOrigin.reset(&camera);
    // The ground is not on the animal layer, so the fixture's mask would let the shots pass
    // through it.
    combat->hitMask = kAllLayers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addSlope(world, c.alongX, c.alongZ);
        combat->selectHolder(c.weapon);
        combat->setAiming(true);
        fireOnce();
        // The arrow needs time to fly to the ground; the marks must still be there after this
        // wait.
        run(world, 0.5);
        // Marks are found as the scene's only MeshRenderers, so giving another object in this test
        // a renderer would upset the count.
        const auto marks = world.findObjectsOfType<MeshRenderer>();
        ASSERT_EQ(marks.size(), 1u);
        const Transform& mark = marks.front()->transform();
        // The plane y = a*x + b*z has the normal (-a, 1, -b). For the hillside with b = 0.4 that
        // is (0, 1, -0.4) before normalizing. The dot product above 0.999 allows the mark about
        // 2.5 degrees of tilt from it.
        const Vec3 slope = Vec3{-c.alongX, 1, -c.alongZ}.normalized();
        EXPECT_GT(dot(mark.rotation() * Vec3::up(), slope), 0.999f);
        const Vec3 at = mark.position();
        const float surface = c.alongX * at.x + c.alongZ * at.z;
        // The height above the surface is measured straight up, and projecting it on the normal
        // turns it into the distance from the slope, which is what the lift means on tilted
        // ground.
        EXPECT_NEAR(dot(at - Vec3{at.x, surface, at.z}, slope), kHitMarkLift, 0.005f);
        EXPECT_GT(at.z, -4.0f); // ahead of the camera, where it looked

        // Half a second has already passed since the shot, so this wait carries the mark beyond
        // its lifetime.
        run(world, kHitMarkSeconds);
        EXPECT_TRUE(world.findObjectsOfType<MeshRenderer>().empty());
        combat->putAwayWeapon();
        // The old slope must go before the next is added, or shots could strike it and the name
        // "Ground" would fit two objects.
        world.destroyImmediate(*world.find("Ground"));
    }

    addSlope(world, 0, 0);
    // Looking down 15 degrees from 1.6 m at z = -4, the line meets flat ground near z = 2. It
    // reaches the deer's face at z = 1 about 0.26 m up, so the animal is struck first.
    FakeHealth& target = deer({0, 0, 1.5f}); // before the line meets the ground
    combat->selectHolder(kGun);
    combat->setAiming(true);
    fireOnce();
    EXPECT_EQ(target.hits.size(), 1u);
    EXPECT_TRUE(world.findObjectsOfType<MeshRenderer>().empty());
}

TEST_F(RiderCombatTest, EachWeaponWaitsOutItsOwnCooldown) {
    FakeHealth& target = deer({0, 0, 2.5f});
    // At 60 frames a second this is 15.6 frames, so a shot comes on each 16th. A whole number of
    // frames, such as 0.25 s, would leave the count to float rounding.
    combat->holder(kGun)->ability.cooldown = 0.26f;
    combat->selectHolder(kGun);
    combat->setAiming(true);
    int uses = 0;
    auto counting = combat->attacked.connect([&](WeaponHolder&) { ++uses; });
    combat->attack1 = true;
    run(world, 1); // shots at 1, 17, 33 and 49 sixtieths of a second
    EXPECT_EQ(uses, 4);
    EXPECT_EQ(target.hits.size(), 4u);

    combat->selectHolder(kSword); // the gun's wait does not hold the sword back
    EXPECT_TRUE(combat->attack());
    // No time passes between the two calls, so the sword's own cooldown refuses the second.
    EXPECT_FALSE(combat->attack());
    EXPECT_EQ(target.hits.size(), 5u);
    EXPECT_EQ(target.hits.back(), WeaponAbility::sword().damage);
}

TEST_F(RiderCombatTest, ASwingHurtsTheNearestBodyInReachInFront) {
    struct Case {
        const char* name;
        Vec3 at;
        bool hit;
    };
    // The side case stands at 45 degrees and about 2.1 m and is hit, while the one beside the
    // rider, at 90 degrees, is left alone though it is nearer.
    const Case cases[] = {
        {"straight ahead", {0, 0, 2}, true}, {"ahead to the side", {1.5f, 0, 1.5f}, true}, {"beside", {2, 0, 0}, false},
        {"behind", {0, 0, -2}, false},       {"beyond reach", {0, 0, 3.6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHealth& target = deer(c.at);
        combat->selectHolder(kSword);
        fireOnce();
        EXPECT_EQ(target.hits.size(), c.hit ? 1u : 0u);
        combat->putAwayWeapon();
        world.destroyImmediate(target.gameObject());
        run(world, 1);
    }
    // The farther deer is created first, so picking by creation order would fail here. Near is
    // about 1.82 m away and Far 2.2 m, and one swing hurts one body.
    FakeHealth& far = deer({0, 0, 2.2f}, kAnimalLayer, "Far");
    FakeHealth& near = deer({0.3f, 0, 1.8f}, kAnimalLayer, "Near");
    combat->selectHolder(kSword);
    fireOnce();
    EXPECT_EQ(near.hits.size(), 1u);
    EXPECT_TRUE(far.hits.empty());
}

TEST_F(RiderCombatTest, AnArrowFliesInFixedStepsAndHurtsWhatItReaches) {
    FakeHealth& target = deer({0, 0, 20});
    combat->selectHolder(kBow);
    combat->setAiming(true);
    fireOnce();
    EXPECT_TRUE(target.hits.empty()); // 20 m at 40 m/s is half a second away
    ASSERT_EQ(world.findObjectsOfType<Projectile>().size(), 1u);
    // The near face at 19.5 m is reached after about 0.49 s, so 0.6 s leaves room for the fixed
    // steps.
    run(world, 0.6);
    EXPECT_EQ(target.hits, (std::vector<float>{WeaponAbility::bow().damage}));
    world.frame(kFrame);
    EXPECT_TRUE(world.findObjectsOfType<Projectile>().empty());
}

TEST_F(RiderCombatTest, AnArrowThatMeetsNothingIsGoneAfterItsRange) {
    combat->holder(kBow)->ability.range = 10;
    combat->selectHolder(kBow);
    combat->setAiming(true);
    fireOnce();
    run(world, 0.2);
    // After 0.2 s the arrow has flown about 8 m of its 10 and must still exist; the range is used
    // up at 0.25 s.
    ASSERT_EQ(world.findObjectsOfType<Projectile>().size(), 1u);
    run(world, 0.2); // 10 m at 40 m/s
    EXPECT_TRUE(world.findObjectsOfType<Projectile>().empty());
}

TEST_F(RiderCombatTest, HitsHurtAnimalsThroughTheirControllers) {
    AnimalController& zebra = kittest::addAnimal(world, "Zebra", {0, 0, 15});
    zebra.gameObject().layer = kAnimalLayer;
    zebra.gameObject().getComponent<BoxCollider>()->setSize({1, 4, 1}); // up to the eyes' line
    combat->selectHolder(kGun);
    combat->setAiming(true);
    fireOnce();
    // Here the hit reaches an AnimalController instead of a FakeHealth, and its health must fall
    // by exactly the gun's damage.
    EXPECT_EQ(zebra.health, zebra.totalHealth - WeaponAbility::gun().damage);
}

TEST(RiderCombatMounted, NeverHurtsTheMountUnderTheRider) {
    World world;
    Mountable& horse = kittest::addMount(world, "Horse", {0, 0, 0});
    Rider& rider = kittest::addRider(world, {1, 0, 0});
    GameObject& holderObject = world.createObject("SwordHolder", &rider.gameObject());
    // This holder has neither a weapon object nor a hand, and the swing must work from the ability
    // alone.
    holderObject.addComponent<WeaponHolder>().slot = kSword;
    holderObject.getComponent<WeaponHolder>()->ability = WeaponAbility::sword();
    auto& combat = rider.gameObject().addComponent<RiderCombat>();
    FakeHealth& deer = rider.gameObject().world().createObject("Deer").addComponent<FakeHealth>();
    deer.gameObject().transform().setLocalPosition({0, 0, 2});
    deer.gameObject().addComponent<BoxCollider>().setCenter({0, 0.5f, 0});
    world.frame(kFrame);
    // Seats the rider without the walk and climb, which puts the horse's body nearer to the swing
    // than the deer.
    ASSERT_TRUE(rider.mountAtOnce(horse));
    world.frame(kFrame);

    AnimalController& mount = *horse.animal();
    const float horseHealth = mount.health;
    combat.selectHolder(kSword);
    ASSERT_TRUE(combat.attack());
    EXPECT_EQ(mount.health, horseHealth);
    // The deer's hit shows that the swing did land, so the horse's unchanged health is not due to
    // a miss.
    EXPECT_EQ(deer.hits.size(), 1u);
}

} // namespace
} // namespace wr
