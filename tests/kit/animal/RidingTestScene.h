#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/Damageable.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::kittest {

using test::kFrame;
using test::runUntil;

inline void run(World& world, double seconds) { test::runFor(world, seconds); }

// Listens to every notice the kit gives the game, so a test reads what the kit told the
// game and in which order, mixed with whatever else the test records into `calls`.
struct NoticeRecorder {
    std::vector<std::string> calls;

    explicit NoticeRecorder(World& world) {
        auto& events = world.module<AnimalEvents>();
        auto animal = [this](const char* what) {
            return [this, what](AnimalController& a) { calls.push_back(std::string(what) + a.gameObject().name); };
        };
        auto mount = [this](const char* what) {
            return [this, what](Mountable& m) { calls.push_back(std::string(what) + m.gameObject().name); };
        };
        connections_.push_back(events.animalDied.connect(animal("notice.died ")));
        connections_.push_back(events.mounted.connect(animal("notice.mounted ")));
        connections_.push_back(events.dismounted.connect(animal("notice.dismounted ")));
        connections_.push_back(events.mountArrived.connect(animal("notice.arrived ")));
        connections_.push_back(events.mountingEnded.connect(mount("notice.mountingEnded ")));
        connections_.push_back(events.dismountingEnded.connect(mount("notice.dismountingEnded ")));
    }
    NoticeRecorder(const NoticeRecorder&) = delete; // the connections capture `this`
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    int count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

private:
    std::vector<Connection> connections_;
};

// A walkable square of `size` metres centred on the origin.
inline GameObject& addGround(World& world, float size) {
    GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({size, 1, size});
    auto& source = ground.addComponent<NavMeshSource>();
    source.shape = NavMeshSource::Shape::Plane;
    return ground;
}

// A bare animal: controller and a 1 m body collider, facing +z.
inline AnimalController& addAnimal(World& world, const std::string& name, Vec3 at,
                                   AnimalName kind = AnimalName::Zebra) {
    GameObject& o = world.createObject(name);
    o.transform().setLocalPosition(at);
    auto& animal = o.addComponent<AnimalController>();
    animal.animalName = kind;
    auto& body = o.addComponent<BoxCollider>();
    body.setCenter({0, 0.5f, 0});
    return animal;
}

// A rideable animal: a "Seat" child 1.5 m up as the mount point, a disabled input
// component, a mount AI and a navigation agent.
inline Mountable& addMount(World& world, const std::string& name, Vec3 at, AnimalName kind = AnimalName::Horse1) {
    AnimalController& animal = addAnimal(world, name, at, kind);
    GameObject& o = animal.gameObject();
    GameObject& seat = world.createObject("Seat", &o);
    seat.transform().setLocalPosition({0, 1.5f, 0});
    auto& mount = o.addComponent<Mountable>();
    mount.mountPoint.reset(&seat);
    o.addComponent<ControllerInput>().setEnabled(false);
    o.addComponent<MountAI>();
    o.addComponent<NavMeshAgent>();
    return mount;
}

// What the game's health manager is to the kit: something on the rider that can be hurt.
class FakeHealth final : public Component, public Damageable {
public:
    std::vector<float> hits;
    void getDamaged(const DamageValues& damage) override { hits.push_back(damage.amount); }
};

inline Rider& addRider(World& world, Vec3 at) {
    GameObject& o = world.createObject("Player");
    o.transform().setLocalPosition(at);
    auto& rider = o.addComponent<Rider>();
    o.addComponent<FakeHealth>();
    auto& body = o.addComponent<BoxCollider>();
    body.setCenter({0, 0.9f, 0});
    body.setSize({0.5f, 1.8f, 0.5f});
    return rider;
}

} // namespace wr::kittest
