#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace wr {
namespace {

constexpr float kHalfGround = 100.0f;
constexpr int kAnimals = 300;
constexpr int kFleePoints = 12;
constexpr double kFrame = 1.0 / 60;

// What the game answers: fear within 10 m, attack within 30 m.
class TargetPoints final : public Component, public TargetPointProvider {
public:
    Ref<GameObject> player;
    std::vector<Ref<GameObject>> fleePoints;

    bool needToFear(Transform& animal) override { return within(animal, 10); }
    Transform* getRandomTransform(Transform& animal) override {
        if (!within(animal, 10) || fleePoints.empty()) return nullptr;
        return &fleePoints[static_cast<std::size_t>(random().range(0, static_cast<int>(fleePoints.size())))]
                    ->transform();
    }
    Transform* getPlayerTransform(Transform& animal) override {
        return within(animal, 30) ? &player->transform() : nullptr;
    }

private:
    bool within(Transform& animal, float limit) const {
        return distance(animal.position(), player->transform().position()) <= limit;
    }
};

// A roaming map: 200 x 200 m of ground with rocks, 300 animals of every nature spread
// over it (followers after a calm parent), and a player riding in a wide circle.
struct Herd {
    explicit Herd(bool bodies) {
        world.registerScene("Savanna", [bodies, this](World& w) { build(w, bodies); });
        world.loadSceneNow("Savanna");
        for (int i = 0; i < 120; ++i) step(); // into a steady state: paths made, some pauses begun
    }

    void build(World& w, bool bodies) {
        GameObject& ground = w.createObject("Ground");
        ground.transform().setLocalScale({2 * kHalfGround, 1, 2 * kHalfGround});
        ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
        Random layout(7);
        for (int i = 0; i < 60; ++i) {
            GameObject& rock = w.createObject("Rock");
            const Vec3 size{layout.range(1.0f, 5.0f), 2.0f, layout.range(1.0f, 5.0f)};
            rock.transform().setLocalPosition({layout.range(-90.0f, 90.0f), 1.0f, layout.range(-90.0f, 90.0f)});
            auto& source = rock.addComponent<NavMeshSource>();
            source.role = NavMeshSource::Role::Obstacle;
            source.size = size;
        }

        player = &w.createObject("Player");
        GameObject& handler = w.createObject("TargetPoints");
        auto& points = handler.addComponent<TargetPoints>();
        points.player.reset(player);
        for (int i = 0; i < kFleePoints; ++i) {
            GameObject& point = w.createObject("FleePoint", &handler);
            const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kFleePoints;
            point.transform().setLocalPosition({std::cos(angle) * 80.0f, 0, std::sin(angle) * 80.0f});
            points.fleePoints.emplace_back(&point);
        }
        w.module<AnimalEvents>().setTargetPointProvider(&points);

        AnimalAI* parent = nullptr;
        for (int i = 0; i < kAnimals; ++i) {
            GameObject& o = w.createObject("Animal" + std::to_string(i));
            o.transform().setLocalPosition({layout.range(-80.0f, 80.0f), 0, layout.range(-80.0f, 80.0f)});
            auto& animal = o.addComponent<AnimalController>();
            o.addComponent<NavMeshAgent>();
            auto& ai = o.addComponent<AnimalAI>();
            if (bodies) o.addComponent<BoxCollider>().setCenter({0, 0.5f, 0});
            // 40% calm, 25% harmful, 25% fearful (a third of them very), 10% young.
            const int kind = i % 20;
            if (kind < 8) {
                animal.animalNature = AnimalNature::Calmful;
                parent = &ai;
            } else if (kind < 13) {
                animal.animalNature = AnimalNature::Harmful;
            } else if (kind < 18) {
                animal.animalNature = AnimalNature::Fearful;
                animal.veryFearFullAnimal = kind % 3 == 0;
            } else {
                animal.animalNature = AnimalNature::PartnerParentFollower;
                if (parent) ai.setTarget(&parent->transform());
            }
        }
    }

    void step() {
        // Round a 60 m circle at 8 m/s, through one herd after another.
        playerAngle += static_cast<float>(kFrame) * 8.0f / 60.0f;
        player->transform().setLocalPosition({std::cos(playerAngle) * 60.0f, 0, std::sin(playerAngle) * 60.0f});
        world.frame(kFrame);
    }

    World world;
    GameObject* player = nullptr;
    float playerAngle = 0;
};

void runFrames(benchmark::State& state, bool bodies) {
    Herd herd(bodies);
    for (auto _ : state) herd.step();
    int moving = 0;
    for (NavMeshAgent* agent : herd.world.findObjectsOfType<NavMeshAgent>()) moving += agent->hasPath();
    state.counters["animals"] = kAnimals;
    state.counters["with_path"] = moving;
}

// The AI, the controllers and the agents of 300 animals: one frame.
void BM_AnimalAIFrame(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_AnimalAIFrame)->Unit(benchmark::kMicrosecond);

// The same with a body collider on every animal, as the game's animals have: adds the
// physics' fixed steps over 300 colliders.
void BM_AnimalAIFrameWithBodies(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_AnimalAIFrameWithBodies)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wr
