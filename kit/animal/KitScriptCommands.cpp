#include "kit/animal/KitScriptCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptRunner.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "kit/input/Joystick.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

namespace {

using Args = std::span<const ScriptToken>;

constexpr std::string_view kPlayer = "player";
constexpr std::string_view kPartner = "partner";
constexpr std::string_view kAnimalPrefix = "animal:";
constexpr std::string_view kAnimalsPrefix = "animals:";

std::string usage(std::string_view form) { return fmt::format("usage: {}", form); }

// Narrowing turns a number past float's range into inf and a tiny one into 0; neither is
// what the script wrote, so both are refused like any other word that is not a number.
std::optional<float> parseFloat(const ScriptToken& token) {
    const std::optional<double> number = parseScriptNumber(token);
    if (!number) return std::nullopt;
    const auto v = static_cast<float>(*number);
    if (!std::isfinite(v) || (v == 0 && *number != 0)) return std::nullopt;
    return v;
}

Rider* findRider(World& world) { return world.findObjectOfType<Rider>(); }

// The animals of a kind the player is not steering: not the one ridden, nor one whose
// input component is on. Dead ones are left out.
std::vector<AnimalController*> animalsOfKind(World& world, AnimalName kind) {
    const Rider* rider = findRider(world);
    const Mountable* ridden = rider ? rider->getMount() : nullptr;
    std::vector<AnimalController*> found;
    for (AnimalController* a : world.findObjectsOfType<AnimalController>()) {
        if (a->animalName != kind || a->isDead()) continue;
        if (ridden && ridden->animal() == a) continue;
        if (const auto* input = a->gameObject().getComponent<ControllerInput>(); input && input->enabled()) continue;
        found.push_back(a);
    }
    return found;
}

std::optional<AnimalName> kindAfter(std::string_view selector, std::string_view prefix, std::string& error) {
    const std::string_view text = selector.substr(prefix.size());
    if (auto kind = animalNameFromString(text)) return kind;
    error = fmt::format("\"{}\" is no AnimalName (e.g. Horse1, Zebra, Lion)", text);
    return std::nullopt;
}

GameObject* resolve(ScriptRunner& runner, std::string_view selector, std::string& error) {
    World& world = runner.world();
    if (selector == kPlayer) {
        if (Rider* rider = findRider(world)) return &rider->gameObject();
        error = "player: no active object has a Rider";
        return nullptr;
    }
    if (selector == kPartner) {
        Rider* rider = findRider(world);
        if (Mountable* mount = rider ? rider->lastMount() : nullptr) return &mount->gameObject();
        error = rider ? "partner: the player has not ridden an animal yet" : "partner: no active object has a Rider";
        return nullptr;
    }
    if (selector.starts_with(kAnimalPrefix)) {
        const auto kind = kindAfter(selector, kAnimalPrefix, error);
        if (!kind) return nullptr;
        const auto animals = animalsOfKind(world, *kind);
        if (!animals.empty()) return &animals.front()->gameObject();
        error = fmt::format("{}: no live {} that the player does not control", selector, toString(*kind));
        return nullptr;
    }
    if (selector.starts_with(kAnimalsPrefix)) {
        error = fmt::format("{} names every such animal; only `expect count` takes it (use animal:KIND)", selector);
        return nullptr;
    }
    return runner.select(selector, error);
}

std::string axis(ScriptRunner& r, Args a) {
    const auto value = a.size() == 2 ? parseFloat(a[1]) : std::nullopt;
    if (!value) return usage("axis Horizontal|Vertical VALUE (a number from -1 to 1)");
    if (!Joystick::isAxis(a[0].text)) return fmt::format("no axis \"{}\" (axes: Horizontal, Vertical)", a[0].text);
    if (*value < -1 || *value > 1) return fmt::format("axis value {} is outside -1..1", *value);
    r.world().module<Joystick>().setAxis(a[0].text, *value);
    return {};
}

std::string mount(ScriptRunner& r, Args a) {
    if (a.size() != 1) return usage("mount SEL");
    Rider* rider = findRider(r.world());
    if (!rider) return "mount: no active object has a Rider";
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    Mountable* m = o->getComponentInParent<Mountable>();
    if (!m) return fmt::format("{} has no Mountable", o->path());
    if (Mountable* ridden = rider->getMount())
        return fmt::format("the player already rides {}; dismount first", ridden->gameObject().path());
    if (!m->canBeMounted()) {
        const AnimalController* animal = m->animal();
        const char* why = !m->active                             ? "its mount is switched off"
                          : m->isMounted() || m->rider()         ? "someone is on it"
                          : !m->gameObject().activeInHierarchy() ? "it is inactive"
                          : !animal                              ? "it has no AnimalController"
                                                                 : "it is dead";
        return fmt::format("{} cannot be mounted: {}", m->gameObject().path(), why);
    }
    if (rider->isMounting()) rider->dismount();
    rider->mountAtOnce(*m);
    return {};
}

std::string dismount(ScriptRunner& r, Args a) {
    if (!a.empty()) return usage("dismount");
    Rider* rider = findRider(r.world());
    if (!rider) return "dismount: no active object has a Rider";
    if (!rider->isMounted()) return "dismount: the player is not riding";
    rider->dismount();
    return {};
}

std::string kill(ScriptRunner& r, Args a) {
    if (a.size() != 1) return usage("kill SEL");
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    AnimalController* animal = o->getComponentInParent<AnimalController>();
    if (!animal) return fmt::format("{} is no animal (kill takes animals; use damage for others)", o->path());
    if (animal->isDead()) return fmt::format("{} is already dead", animal->gameObject().path());
    // Exactly what is left, as a lethal bite would take it.
    animal->getDamaged({animal->health > 0 ? animal->health : 1.0f});
    return {};
}

std::string damage(ScriptRunner& r, Args a) {
    const auto amount = a.size() == 2 ? parseFloat(a[1]) : std::nullopt;
    if (!amount || *amount <= 0) return usage("damage SEL AMOUNT (a number above 0)");
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    Damageable* victim = findDamageable(*o);
    if (!victim) return fmt::format("nothing on {} or above it can be damaged", o->path());
    victim->getDamaged({*amount});
    return {};
}

std::string teleport(ScriptRunner& r, Args a) {
    constexpr std::string_view form = "teleport SEL X Y Z | teleport SEL to SEL2";
    std::string error;
    Vec3 to;
    if (a.size() == 3 && a[1].text == "to" && !a[1].quoted) {
        GameObject* there = resolve(r, a[2].text, error);
        if (!there) return error;
        to = there->transform().position();
    } else if (a.size() == 4) {
        const auto x = parseFloat(a[1]), y = parseFloat(a[2]), z = parseFloat(a[3]);
        if (!x || !y || !z) return usage(form);
        to = {*x, *y, *z};
    } else {
        return usage(form);
    }
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    // A rider in the saddle goes where the animal under them goes.
    if (auto* rider = o->getComponent<Rider>())
        if (Mountable* ridden = rider->getMount()) o = &ridden->gameObject();
    if (auto* agent = o->getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->warp(to))
        return {};
    o->transform().setPosition(to);
    return {};
}

std::string expectCount(ScriptRunner& r, Args a) {
    const auto want = a.size() == 2 ? parseScriptInt(a[1]) : std::nullopt;
    if (!want || *want < 0) return usage("expect count SEL N");
    const std::string_view selector = a[0].text;
    int found = 0;
    if (selector.starts_with(kAnimalsPrefix)) {
        std::string error;
        const auto kind = kindAfter(selector, kAnimalsPrefix, error);
        if (!kind) return error;
        found = static_cast<int>(animalsOfKind(r.world(), *kind).size());
    } else {
        std::string error;
        if (selector.starts_with(kAnimalPrefix) && !kindAfter(selector, kAnimalPrefix, error)) return error;
        found = resolve(r, selector, error) ? 1 : 0;
    }
    if (found == *want) return {};
    return fmt::format("expected {} of {}, found {}", *want, selector, found);
}

} // namespace

void registerKitScriptCommands(ScriptRunner& runner) {
    runner.addCommand("axis", axis);
    runner.addCommand("mount", mount);
    runner.addCommand("dismount", dismount);
    runner.addCommand("kill", kill);
    runner.addCommand("damage", damage);
    runner.addCommand("teleport", teleport);
    runner.addCommand("expect count", expectCount);
}

} // namespace wr
