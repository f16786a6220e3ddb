/*
 * Checks four components that act on something beside themselves: a body, a legacy animation,
 * another object's renderer and a newly made flash. Each test builds the objects between
 * beginBuild and endBuild and sets the references by hand. The slipping handler and the muzzle are
 * then driven by direct calls, the clip player and the texture chooser by running frames. Results
 * are read from the part acted on, not from the component.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/MeshRenderer.h"
#include "game/control/AnimalSlippingHandler.h"
#include "game/control/Cri_GetRandomTexture.h"
#include "game/control/Fgt_LegacyAnimSequencePlayer.h"
#include "game/control/MuzzleParticle.h"
#include "tests/game/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wr {
namespace {

using namespace controltest;

TEST(AnimalSlippingHandler, HoldsTheBodyStillInsideTheMachineAndFreesItUprightOnLeaving) {
    World world;
    world.beginBuild();
    GameObject& animal = world.createObject("Animal");
    auto& body = animal.addComponent<Rigidbody>();
    GameObject& model = world.createObject("Model", &animal);
    auto& animator = model.addComponent<Animator>();
    world.endBuild();
    AnimalSlippingHandler slip;
    // The animator sits on the child and the body on its parent, so the handler has to find the
    // body from the animator it is given, beyond the animator's own object.
    slip.onStateMachineEnter(animator, 0);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_EQ(body.constraints, RigidbodyConstraints::FreezeAll);
    slip.onStateMachineExit(animator, 0);
    EXPECT_FALSE(body.isKinematic);
    // On leaving, the body may slide along x and z again, but its height and its rotation stay
    // frozen, so it cannot tip over.
    EXPECT_EQ(body.constraints, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
}

TEST(Fgt_LegacyAnimSequencePlayer, PlaysTheClipsInOrderRoundAndRound) {
    World world;
    world.beginBuild();
    GameObject& o = world.createObject("Flag");
    auto& clips = o.addComponent<LegacyAnimation>();
    // With automatic play off, the first clip heard is the one the sequence player started.
    clips.playAutomatically = false;
    for (const char* name : {"Wave", "Flap", "Rest"}) {
        AnimationClip clip;
        clip.name = name;
        clip.length = 0.5f;
        clips.clips.push_back(clip);
    }
    auto& player = o.addComponent<Fgt_LegacyAnimSequencePlayer>();
    player.anims = {"Wave", "Flap", "Rest"};
    world.endBuild();
    std::vector<std::string> heard;
    for (int i = 0; i < 120; ++i) { // two seconds: four clips of half a second
        world.frame(kFrame);
        const std::string now(clips.playingClip());
        // Only changes are kept, so 120 samples shrink to four names. A frame that ended with no
        // clip playing would add an empty name and fail the comparison.
        if (heard.empty() || heard.back() != now) heard.push_back(now);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Wave", "Flap", "Rest", "Wave"}));
}

TEST(Cri_GetRandomTexture, GivesTheTargetOneOfItsSkinsOnItsOwnMaterial) {
    std::set<std::string> chosen;
    // One seed shows only one pick. With an even choice between two skins, twelve picks would all
    // agree about once in 2048 times, and fixed seeds make the result the same on each run.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        World world;
        world.random().seed(seed);
        auto shared = std::make_shared<Material>("Shared");
        world.beginBuild();
        GameObject& critter = world.createObject("Critter");
        GameObject& look = world.createObject("Look", &critter);
        auto& renderer = look.addComponent<MeshRenderer>();
        renderer.material = shared;
        auto& skin = critter.addComponent<Cri_GetRandomTexture>();
        skin.targetGameObject.reset(&look);
        for (const char* name : {"brown", "grey"})
            skin.textures.push_back(std::make_shared<const Texture>(Texture{name, {}, 0, 0}));
        world.endBuild();
        world.frame(kFrame);
        // This compares pointers: the renderer must hold a different material object, because a
        // texture set on the shared one would show on everything else drawn with it.
        ASSERT_NE(renderer.material, shared) << "the shared material is left as it was";
        ASSERT_TRUE(renderer.material->mainTexture());
        chosen.insert(renderer.material->mainTexture()->name);
        EXPECT_FALSE(shared->mainTexture());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"brown", "grey"}));
}

TEST(MuzzleParticle, AFlashAtTheMuzzleWithTheTemplatesRotationGoneTwoSecondsLater) {
    World world;
    world.beginBuild();
    GameObject& gun = world.createObject("Gun");
    // Turned by 90 degrees, the gun carries the mouth from local (0, 0, 1) to world (1, 0, 0), so
    // a flash put at the local position would fail the distance check.
    gun.transform().setEulerAngles({0, 90, 0});
    GameObject& mouth = world.createObject("Mouth", &gun);
    mouth.transform().setLocalPosition({0, 0, 1});
    auto& muzzle = gun.addComponent<MuzzleParticle>();
    muzzle.muzzlePoint.reset(&mouth);
    muzzle.muzzleParticle = {"Flash", [](World& w) -> GameObject& {
                                 GameObject& f = w.createObject("Flash");
                                 // The muzzle's own z angle is 0, so finding 45 on the flash shows
                                 // that the template's rotation was kept.
                                 f.transform().setEulerAngles({0, 0, 45});
                                 return f;
                             }};
    world.endBuild();
    muzzle.PlayMuzzleParticle();
    GameObject* flash = world.find("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(distance(flash->transform().position(), mouth.transform().position()), 1e-4f);
    EXPECT_NEAR(flash->transform().eulerAngles().z, 45, 0.01);
    const Ref<GameObject> made(flash);
    // The checks fall at 1.9 s and 2.1 s, on either side of the two seconds. The Ref is what can
    // be asked once the flash is gone, as the plain pointer then no longer may be used.
    run(world, 1.9);
    EXPECT_TRUE(made);
    run(world, 0.2);
    EXPECT_FALSE(made);
}

} // namespace
} // namespace wr
