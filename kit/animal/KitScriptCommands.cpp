/*
 * Gives scripts selectors for the player, the partner and animals, and commands that steer, mount,
 * hurt, move and count them. A selector word goes through kitSelector and, for animals, through
 * parseFilter and animalsMatching; the commands reach it by way of the runner, as one object or as
 * a list. Each command returns an empty string on success and otherwise the message to report, and
 * it makes its checks before it changes anything.
 */
#include "kit/animal/KitScriptCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/visual/Terrain.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "kit/input/Joystick.h"

#include <fmt/format.h>

#include <algorithm>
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
// The prefixes include their colon, so "animal:" does not match the start of "animals:Lion", and
// cutting off a prefix's length leaves just the filter.
constexpr std::string_view kAnimalPrefix = "animal:";
constexpr std::string_view kAnimalsPrefix = "animals:";
constexpr std::string_view kNearest = "nearest:";
constexpr std::string_view kNaturePrefix = "nature=";

std::string usage(std::string_view form) { return fmt::format("usage: {}", form); }

// Narrowing turns a number past float's range into inf and a tiny one into 0; neither is
// what the script wrote, so both are refused like any other word that is not a number.
std::optional<float> parseFloat(const ScriptToken& token) {
    const std::optional<double> number = parseScriptNumber(token);
    if (!number) return std::nullopt;
    const auto v = static_cast<float>(*number);
    // 1e39 becomes inf and 1e-50 becomes 0 as a float, so both are refused, while a written 0
    // passes because the double is 0 too.
    if (!std::isfinite(v) || (v == 0 && *number != 0)) return std::nullopt;
    return v;
}

Rider* findRider(World& world) { return world.findObjectOfType<Rider>(); }

// Either sign is enough. The rider's mount counts even while its input component is off, and an
// enabled input counts even when no rider is known.
bool controlledByPlayer(const AnimalController& a, const Mountable* ridden) {
    if (ridden && ridden->animal() == &a) return true;
    const auto* input = a.gameObject().getComponent<ControllerInput>();
    return input && input->enabled();
}

// What follows `animal:` or `animals:`: a kind, `*` for any, or `nature=NATURE`, with
// `nearest:` before it to take the one closest to the player.
struct AnimalFilter {
    // parseFilter sets at most one of kind and nature; with neither set, the filter takes any
    // animal.
    std::optional<AnimalName> kind;
    std::optional<AnimalNature> nature;
    bool nearest = false;
};

std::optional<AnimalNature> natureFromString(std::string_view text) {
    for (AnimalNature n :
         {AnimalNature::Calmful, AnimalNature::Harmful, AnimalNature::Fearful, AnimalNature::PartnerParentFollower})
        if (toString(n) == text) return n;
    return std::nullopt;
}

// "nearest:" is cut off first, so it combines with every other form: "nearest:nature=Harmful"
// gives nearest and Harmful. A kind is tried last, after `*` and "nature=". The error text is
// written only when the result is empty.
std::optional<AnimalFilter> parseFilter(std::string_view text, std::string& error) {
    AnimalFilter filter;
    if (text.starts_with(kNearest)) {
        filter.nearest = true;
        text.remove_prefix(kNearest.size());
    }
    if (text == "*") return filter;
    if (text.starts_with(kNaturePrefix)) {
        const std::string_view name = text.substr(kNaturePrefix.size());
        filter.nature = natureFromString(name);
        if (filter.nature) return filter;
        error = fmt::format("\"{}\" is no AnimalNature (Calmful, Harmful, Fearful, PartnerParentFollower)", name);
        return std::nullopt;
    }
    filter.kind = animalNameFromString(text);
    if (filter.kind) return filter;
    error = fmt::format("\"{}\" is no AnimalName (e.g. Horse1, Zebra, Lion), * or nature=NATURE", text);
    return std::nullopt;
}

// The live animals a filter names. Never one the player is steering: not the one ridden,
// nor one whose input component is on. `*` and natures also leave out the player's side:
// the partner (the animal last ridden, or one tagged as the player's before it is ridden)
// and its young; a kind names those too (`mount animal:Horse1`).
std::vector<AnimalController*> animalsMatching(World& world, const AnimalFilter& filter) {
    // Without a rider both mounts stay null, and the player's side is then told only by enabled
    // input and tags.
    const Rider* rider = findRider(world);
    const Mountable* ridden = rider ? rider->getMount() : nullptr;
    const Mountable* partner = rider ? rider->lastMount() : nullptr;
    std::vector<AnimalController*> found;
    for (AnimalController* a : world.findObjectsOfType<AnimalController>()) {
        if (a->isDead() || controlledByPlayer(*a, ridden)) continue;
        if (filter.kind) {
            // A named kind skips the partner and tag tests below, but not the test above for an
            // animal under the player's control.
            if (a->animalName != *filter.kind) continue;
        } else {
            if (partner && partner->animal() == a) continue;
            const std::string& tag = a->gameObject().tag;
            if (tag == kPlayerAnimalTag || tag == kPlayerAnimalChildTag) continue;
            if (filter.nature && a->animalNature != *filter.nature) continue;
        }
        found.push_back(a);
    }
    return found;
}

using Selection = ScriptRunner::Selection;

Selection one(GameObject& object) {
    Selection out;
    out.objects.push_back(&object);
    return out;
}

// Malformed marks a selector that is written wrongly, as opposed to one that is well formed but
// names nothing at present. expectCount depends on the difference: it reports the first and counts
// the second as 0.
Selection failed(std::string error, bool malformed = false) {
    Selection out;
    out.error = std::move(error);
    out.malformed = malformed;
    return out;
}

// `many` tells "animals:" from "animal:". With it, an empty list comes back without an error and
// the command decides what that means; without it, finding nothing is an error.
Selection selectAnimals(World& world, std::string_view selector, bool many) {
    std::string error;
    const auto filter = parseFilter(selector.substr(many ? kAnimalsPrefix.size() : kAnimalPrefix.size()), error);
    if (!filter) return failed(error, true);
    // "animals:nearest:Zebra" is refused, and the message offers "animal:nearest:Zebra" instead.
    if (many && filter->nearest)
        return failed(fmt::format("{}: nearest picks one animal; write animal:{}", selector,
                                  selector.substr(kAnimalsPrefix.size())),
                      true);
    auto animals = animalsMatching(world, *filter);
    Selection out;
    out.many = many;
    // The rider is needed only when there is something to choose from. With no matching animal,
    // the "no live" message further down is given, rider or not.
    if (filter->nearest && !animals.empty()) {
        const Rider* rider = findRider(world);
        if (!rider) return failed(fmt::format("{}: no active object has a Rider to be near", selector));
        const Vec3 at = rider->transform().position();
        const auto closer = [&](AnimalController* x, AnimalController* y) {
            return distance(x->transform().position(), at) < distance(y->transform().position(), at);
        };
        // The list shrinks to the closest animal; of two equally close, the one found first stays.
        animals = {*std::min_element(animals.begin(), animals.end(), closer)};
    }
    for (AnimalController* a : animals) {
        out.objects.push_back(&a->gameObject());
        // A single selector without "nearest:" takes the first match in the order the world lists
        // its animals, which says nothing about distance.
        if (!many) break;
    }
    // This error is not marked malformed, so `expect count animal:Lion 0` passes when there is no
    // such lion.
    if (!many && out.objects.empty()) {
        const std::string what = filter->kind     ? std::string(toString(*filter->kind))
                                 : filter->nature ? fmt::format("{} animal", toString(*filter->nature))
                                                  : "animal";
        out.error = fmt::format("{}: no live {} that the player does not control{}", selector, what,
                                filter->kind ? "" : ", other than the partner and its young");
    }
    return out;
}

// An empty optional means the word is none of these selectors. A word that is one of them but
// cannot be met gives a Selection with an error instead.
std::optional<Selection> kitSelector(const ScriptRunner& runner, std::string_view selector) {
    World& world = runner.world();
    if (selector == kPlayer) {
        if (Rider* rider = findRider(world)) return one(rider->gameObject());
        return failed("player: no active object has a Rider");
    }
    if (selector == kPartner) {
        Rider* rider = findRider(world);
        if (Mountable* mount = rider ? rider->lastMount() : nullptr) return one(mount->gameObject());
        return failed(rider ? "partner: the player has not ridden an animal yet"
                            : "partner: no active object has a Rider");
    }
    if (selector.starts_with(kAnimalPrefix)) return selectAnimals(world, selector, false);
    if (selector.starts_with(kAnimalsPrefix)) return selectAnimals(world, selector, true);
    return std::nullopt;
}

GameObject* resolve(ScriptRunner& runner, std::string_view selector, std::string& error) {
    return runner.select(selector, error);
}

// The argument count is tested before a[1] is read, because this command is registered without
// limits. Values outside -1..1 are refused, not clamped.
std::string axis(ScriptRunner& r, Args a) {
    const auto value = a.size() == 2 ? parseFloat(a[1]) : std::nullopt;
    if (!value) return usage("axis Horizontal|Vertical VALUE (a number from -1 to 1)");
    if (!Joystick::isAxis(a[0].text)) return fmt::format("no axis \"{}\" (axes: Horizontal, Vertical)", a[0].text);
    if (*value < -1 || *value > 1) return fmt::format("axis value {} is outside -1..1", *value);
    r.world().module<Joystick>().setAxis(a[0].text, *value);
    return {};
}

std::string mount(ScriptRunner& r, Args a) {
    Rider* rider = findRider(r.world());
    if (!rider) return "mount: no active object has a Rider";
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    // The search goes up through the parents, so a selector that names a part of an animal still
    // finds its mount.
    Mountable* m = o->getComponentInParent<Mountable>();
    if (!m) return fmt::format("{} has no Mountable", o->path());
    if (Mountable* ridden = rider->getMount())
        return fmt::format("the player already rides {}; dismount first", ridden->gameObject().path());
    // canBeMounted() alone decides; the chain below only words the reason. Its last branch takes
    // whatever the earlier ones do not explain, so a new condition in canBeMounted() needs a
    // branch here, or it is reported as "it is dead".
    if (!m->canBeMounted()) {
        const AnimalController* animal = m->animal();
        const char* why = !m->active                             ? "its mount is switched off"
                          : m->isMounted() || m->rider()         ? "someone is on it"
                          : !m->gameObject().activeInHierarchy() ? "it is inactive"
                          : !animal                              ? "it has no AnimalController"
                                                                 : "it is dead";
        return fmt::format("{} cannot be mounted: {}", m->gameObject().path(), why);
    }
    // A mounting still under way is broken off only after every refusal has been ruled out, so a
    // failed command leaves it running.
    if (rider->isMounting()) rider->dismount();
    rider->mountAtOnce(*m);
    return {};
}

std::string dismount(ScriptRunner& r, Args) {
    Rider* rider = findRider(r.world());
    if (!rider) return "dismount: no active object has a Rider";
    if (!rider->isMounted()) return "dismount: the player is not riding";
    rider->dismount();
    return {};
}

// Exactly what is left, as a lethal bite would take it.
void killAnimal(AnimalController& animal) { animal.getDamaged({animal.health > 0 ? animal.health : 1.0f}); }

std::string kill(ScriptRunner& r, Args a) {
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    AnimalController* animal = o->getComponentInParent<AnimalController>();
    if (!animal) return fmt::format("{} is no animal (kill takes animals; use damage for others)", o->path());
    if (animal->isDead()) return fmt::format("{} is already dead", animal->gameObject().path());
    // The kill is a hit through getDamaged(), not a change to health: an animal with 35 left takes
    // 35. One that has no health left but is not yet dead takes 1.
    killAnimal(*animal);
    return {};
}

std::string killAll(ScriptRunner& r, Args a) {
    const Selection found = r.selectAll(a[0].text);
    if (!found.error.empty()) return found.error;
    // Two selected objects under the same animal give two handles to it. Once the first hit has
    // killed it, the isDead() test in the loop below passes over the second.
    std::vector<Ref<AnimalController>> victims;
    for (GameObject* o : found.objects)
        if (auto* animal = o->getComponentInParent<AnimalController>(); animal && !animal->isDead())
            victims.emplace_back(animal);
    if (victims.empty()) return fmt::format("{} names no live animal to kill", a[0].text);
    // Held by handle: a death may end the wave, and the game may remove the others at once.
    for (auto& victim : victims)
        if (AnimalController* animal = victim.get(); animal && !animal->isDead()) killAnimal(*animal);
    return {};
}

std::string damage(ScriptRunner& r, Args a) {
    const auto amount = a.size() == 2 ? parseFloat(a[1]) : std::nullopt;
    // Zero and negative amounts are refused along with words that are not numbers, so what reaches
    // getDamaged() is finite and above 0.
    if (!amount || *amount <= 0) return usage("damage SEL AMOUNT (a number above 0)");
    std::string error;
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    // This goes by Damageable rather than AnimalController, so unlike kill it also reaches things
    // that are not animals.
    Damageable* victim = findDamageable(*o);
    if (!victim) return fmt::format("nothing on {} or above it can be damaged", o->path());
    victim->getDamaged({*amount});
    return {};
}

std::string teleport(ScriptRunner& r, Args a) {
    constexpr std::string_view form = "teleport SEL X Y Z | teleport SEL to SEL2";
    std::string error;
    Vec3 to;
    // Only an unquoted `to` is the keyword. Three arguments with anything else in the middle fall
    // through to the usage message.
    if (a.size() == 3 && a[1].text == "to" && !a[1].quoted) {
        GameObject* there = resolve(r, a[2].text, error);
        if (!there) return error;
        // The other object's position is taken as it is, with no land height added.
        to = there->transform().position();
    } else if (a.size() == 4) {
        const auto x = parseFloat(a[1]), y = parseFloat(a[2]), z = parseFloat(a[3]);
        if (!x || !y || !z) return usage(form);
        // Heights are over the land, so a script reads the same on flat and rolling ground.
        const Terrain* land = r.world().findModule<Terrain>();
        // With land at height 5 under X and Z, a Y of 2 ends at 7; in a world without Terrain, it
        // ends at 2.
        to = {*x, *y + (land ? land->heightAt(*x, *z) : 0.0f), *z};
    } else {
        return usage(form);
    }
    // The destination has been worked out by now, so if both selectors fail, the error reported is
    // that of the destination.
    GameObject* o = resolve(r, a[0].text, error);
    if (!o) return error;
    // A rider in the saddle goes where the animal under them goes.
    if (auto* rider = o->getComponent<Rider>())
        if (Mountable* ridden = rider->getMount()) o = &ridden->gameObject();
    // An active agent is moved by warp(). With no such agent, or when warp() returns false, the
    // position is set directly below.
    if (auto* agent = o->getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->warp(to))
        return {};
    o->transform().setPosition(to);
    return {};
}

// The count follows the selector: "animals:Zebra" counts every match, "animal:Zebra" at most one.
std::string expectCount(ScriptRunner& r, Args a) {
    const auto want = parseScriptInt(a[1]);
    if (!want || *want < 0) return usage("expect count SEL N");
    const Selection found = r.selectAll(a[0].text);
    // Other errors are let through on purpose: they come with no objects and so count as 0, which
    // lets a script expect that something is absent.
    if (found.malformed) return found.error;
    const int count = static_cast<int>(found.objects.size());
    if (count == *want) return {};
    return fmt::format("expected {} of {}, found {}", *want, a[0].text, count);
}

} // namespace

// Commands registered with a form and two counts have their number of arguments fixed here, and
// their functions read a[0] or a[1] without testing. Change the two together. axis, damage and
// teleport are registered bare and test a.size() themselves.
void registerKitScriptCommands(ScriptRunner& runner) {
    runner.addSelector(kitSelector);
    runner.addCommand("axis", axis);
    runner.addCommand("mount", {"mount SEL", 1, 1}, mount);
    runner.addCommand("dismount", {"dismount", 0, 0}, dismount);
    runner.addCommand("kill", {"kill SEL | kill all SEL", 1, 1}, kill);
    runner.addCommand("kill all", {"kill all SEL", 1, 1}, killAll);
    runner.addCommand("damage", damage);
    runner.addCommand("teleport", teleport);
    runner.addCommand("expect count", {"expect count SEL N", 2, 2}, expectCount);
}

} // namespace wr
