#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/visual/Terrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace wr {
namespace {

// Half the edge of the square field the bodies roam, metres.
constexpr float kField = 60;

// The module's per-step work, called directly so nothing else of the frame is measured.
void fixedStep(Physics& physics) { static_cast<WorldModule&>(physics).fixedStep(); }

// Bodies of the game's sizes (animals, their trigger volumes around them) wandering over a
// field, half of them triggers; the physics moves them by their velocities.
void BM_TriggerStep(benchmark::State& state) {
    World world;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> across(-kField, kField), speed(-6, 6), radius(0.4f, 2.5f);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.createObject("Body" + std::to_string(i));
        o.transform().setLocalPosition({across(rng), 0, across(rng)});
        if (i % 4 == 0) {
            auto& box = o.addComponent<BoxCollider>();
            box.setSize({radius(rng), radius(rng), radius(rng) * 2});
            box.setTrigger(i % 8 == 0);
        } else {
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.setRadius(radius(rng));
            sphere.setTrigger(i % 2 == 0);
        }
        auto& body = o.addComponent<Rigidbody>();
        body.useGravity = false;
        body.velocity = {speed(rng), 0, speed(rng)};
        bodies.push_back(&body);
    }
    Physics& physics = world.module<Physics>();
    fixedStep(physics);
    for (auto _ : state) {
        fixedStep(physics);
        for (Rigidbody* body : bodies) {
            const Vec3 p = body->transform().localPosition();
            if (std::abs(p.x) > kField) body->velocity.x = -body->velocity.x;
            if (std::abs(p.z) > kField) body->velocity.z = -body->velocity.z;
        }
    }
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_TriggerStep)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same 200 moving bodies on maps of growing size: the scenery (rocks, fences, trigger
// zones, a few nested under parents) stands still, so a step should cost about the same
// however much of it there is.
void BM_TriggerStepWithScenery(benchmark::State& state) {
    World world;
    std::mt19937 rng(3);
    const auto pieces = static_cast<int>(state.range(0));
    // A map with four times the scenery is twice as wide, so the density stays the same.
    const float half = kField * std::sqrt(static_cast<float>(pieces) / 1000.0f);
    std::uniform_real_distribution<float> across(-half, half), bodyAcross(-kField, kField), speed(-6, 6), size(0.5f, 4);
    GameObject* group = nullptr;
    for (int i = 0; i < pieces; ++i) {
        if (i % 10 == 0) {
            group = &world.createObject("Group" + std::to_string(i));
            group->transform().setLocalPosition({across(rng), 0, across(rng)});
        }
        GameObject& o = world.createObject("Piece" + std::to_string(i), i % 3 == 0 ? group : nullptr);
        o.transform().setLocalPosition(i % 3 == 0 ? Vec3{size(rng), 0, size(rng)} : Vec3{across(rng), 0, across(rng)});
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({size(rng), size(rng), size(rng)});
        box.setTrigger(i % 5 == 0);
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.createObject("Body" + std::to_string(i));
        o.transform().setLocalPosition({bodyAcross(rng), 0, bodyAcross(rng)});
        o.addComponent<SphereCollider>().setRadius(0.6f);
        auto& body = o.addComponent<Rigidbody>();
        body.useGravity = false;
        body.velocity = {speed(rng), 0, speed(rng)};
        bodies.push_back(&body);
    }
    Physics& physics = world.module<Physics>();
    fixedStep(physics);
    for (auto _ : state) {
        fixedStep(physics);
        for (Rigidbody* body : bodies) {
            const Vec3 p = body->transform().localPosition();
            if (std::abs(p.x) > kField) body->velocity.x = -body->velocity.x;
            if (std::abs(p.z) > kField) body->velocity.z = -body->velocity.z;
        }
    }
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_TriggerStepWithScenery)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// The gameplay scene's physics at 300 opponents: each a kinematic body with its solid box
// and a 30 m wide volume round it on a layer that meets only the rider's, all walking and
// turning every step over the ground among a thousand still trunks and a few zones; the
// rider rides through them. Measures a step's sync and touches.
void BM_HerdStep(benchmark::State& state) {
    constexpr int kAnimals = 300, kTrunks = 1000, kVolumes = 9, kPlayer = 8;
    constexpr float kHalf = 100, kStep = 0.02f;
    World world;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> across(-kHalf, kHalf), heading(0, 360), turn(-40, 40);
    TerrainRecipe recipe;
    recipe.seed = 7;
    world.createObject("Terrain").addComponent<TerrainCollider>().setField(
        std::make_shared<const Heightfield>(generateTerrain(recipe)));
    for (int i = 0; i < kTrunks; ++i) {
        GameObject& trunk = world.createObject("Trunk" + std::to_string(i));
        trunk.transform().setLocalPosition({across(rng), 2, across(rng)});
        trunk.addComponent<BoxCollider>().setSize({0.5f, 4, 0.5f});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& zone = world.createObject("Zone" + std::to_string(i));
        zone.transform().setLocalPosition({across(rng), 1, across(rng)});
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({12, 2, 12});
        box.setTrigger(true);
    }
    struct Walker {
        Transform* transform;
        float yaw, turnRate;
    };
    std::vector<Walker> walkers;
    auto addBody = [&](const std::string& name, int layer) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.layer = layer;
        o.transform().setLocalPosition({across(rng), 0, across(rng)});
        auto& box = o.addComponent<BoxCollider>();
        box.setCenter({0, 0.7f, 0});
        box.setSize({1, 1.4f, 2});
        o.addComponent<Rigidbody>().isKinematic = true;
        walkers.push_back({&o.transform(), heading(rng), turn(rng)});
        return o;
    };
    addBody("Rider", kPlayer);
    for (int i = 0; i < kAnimals; ++i) {
        GameObject& animal = addBody("Animal" + std::to_string(i), 0);
        GameObject& volume = world.createObject("AttackHelpVolume", &animal);
        volume.layer = kVolumes;
        volume.transform().setLocalPosition({0, 3, 0});
        auto& box = volume.addComponent<BoxCollider>();
        box.setSize({30, 6, 30});
        box.setTrigger(true);
    }
    Physics& physics = world.module<Physics>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPlayer) physics.ignoreLayerCollision(kVolumes, layer);
    fixedStep(physics);
    for (auto _ : state) {
        for (Walker& w : walkers) {
            w.yaw += w.turnRate * kStep;
            const Quat facing = Quat::angleAxis(w.yaw, Vec3::up());
            Vec3 at = w.transform->localPosition() + facing * Vec3::forward() * (3 * kStep);
            if (std::abs(at.x) > kHalf || std::abs(at.z) > kHalf) {
                w.yaw += 180;
                at = w.transform->localPosition();
            }
            w.transform->setPositionAndRotation(at, facing);
        }
        fixedStep(physics);
    }
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_HerdStep)->Unit(benchmark::kMicrosecond);

// Colliders of every kind scattered over the field with a floor under them; rays from
// about head height in random directions, as aiming and line-of-sight checks cast them.
void BM_Raycast(benchmark::State& state) {
    World world;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> across(-kField, kField), height(0, 4), size(0.4f, 3), unit(-1, 1);
    GameObject& floor = world.createObject("Floor");
    floor.transform().setLocalPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({kField * 2, 1, kField * 2});
    for (int i = 1; i < state.range(0); ++i) {
        GameObject& o = world.createObject("C" + std::to_string(i));
        o.transform().setLocalPosition({across(rng), height(rng), across(rng)});
        switch (i % 3) {
        case 0:
            o.addComponent<BoxCollider>().setSize({size(rng), size(rng), size(rng)});
            break;
        case 1:
            o.addComponent<SphereCollider>().setRadius(size(rng) * 0.5f);
            break;
        default:
            o.addComponent<CapsuleCollider>().setRadius(size(rng) * 0.3f);
            break;
        }
        if (i % 5 == 0) o.getComponent<Collider>()->setTrigger(true);
    }
    Physics& physics = world.module<Physics>();
    const float length = static_cast<float>(state.range(1));
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays(1024);
    for (Ray& r : rays)
        r = {{across(rng), 1.7f, across(rng)}, Vec3{unit(rng), unit(rng) * 0.2f, unit(rng)}.normalized()};
    physics.syncTransforms();
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[next++ & 1023];
        const auto hit = physics.raycast(r.origin, r.direction, length, kAllLayers, false);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Args({1000, 10})->Args({1000, 100})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);

// Rays at the game's ground (177 posts a side, 2.5 m apart, hills about a 200 m play
// area): 0 straight down from 50 m, as a drop or a ground test asks; 1 an aimed shot from
// head height slanting a little down, up to 300 m, as the gun fires, crossing many cells.
void BM_RaycastTerrain(benchmark::State& state) {
    World world;
    TerrainRecipe recipe;
    recipe.seed = 7;
    auto field = std::make_shared<const Heightfield>(generateTerrain(recipe));
    world.createObject("Terrain").addComponent<TerrainCollider>().setField(field);
    Physics& physics = world.module<Physics>();
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> across(-100, 100), unit(-1, 1), dip(-0.15f, -0.01f);
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays(1024);
    const bool down = state.range(0) == 0;
    for (Ray& r : rays) {
        const float x = across(rng), z = across(rng);
        r = down ? Ray{{x, 50, z}, {0, -1, 0}}
                 : Ray{{x, field->heightAt(x, z) + 1.7f, z}, Vec3{unit(rng), dip(rng), unit(rng)}.normalized()};
    }
    physics.syncTransforms();
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[next++ & 1023];
        const auto hit = physics.raycast(r.origin, r.direction, 300, kAllLayers, false);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    World world;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> across(-kField, kField), size(0.4f, 3);
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.createObject("C" + std::to_string(i));
        o.transform().setLocalPosition({across(rng), 0, across(rng)});
        o.addComponent<SphereCollider>().setRadius(size(rng) * 0.5f);
    }
    Physics& physics = world.module<Physics>();
    physics.syncTransforms();
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state) {
        const auto found = physics.overlapSphere({across(rng), 0, across(rng)}, radius);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OverlapSphere)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wr
