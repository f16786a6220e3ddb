/*
 * Turns the gameplay, levels and roaming JSON files into one GameplayContent. loadGameplayContent
 * loads the files one after another and hands each to its own read function, which fills a
 * separate part of the result through a Reader. Absent fields take defaults, while bad values are
 * logged with a path to the entry and then replaced or left out, so one mistake does not stop the
 * rest from loading. The path is built up as the calls go deeper: each function takes the text for
 * its place in the file and appends its own key or index.
 */
#include "game/gameplay/GameplayContent.h"

#include "engine/base/Log.h"
#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace wr {

namespace {

using Json = nlohmann::json;

// The texts are matched exactly, capitals included, so "eat" is not accepted. The array size is
// written out by hand: a new action needs its row here and a higher count, or the table will not
// compile.
constexpr std::array<std::pair<std::string_view, ActionsType>, 3> kActionNames = {
    {{"EAT", ActionsType::EAT}, {"DRINK", ActionsType::DRINK}, {"SWIM", ActionsType::SWIM}}};
// These names are also what a complaint lists as the accepted values, in this order.
constexpr std::array<std::pair<std::string_view, SceneryKind>, 4> kSceneryKinds = {{{"walkable", SceneryKind::Walkable},
                                                                                    {"obstacle", SceneryKind::Obstacle},
                                                                                    {"water", SceneryKind::Water},
                                                                                    {"decor", SceneryKind::Decor}}};
constexpr std::array<std::pair<std::string_view, LevelAnimal::AnimalInCurrentLevel>, 2> kLevelAnimals = {
    {{"Other_Animal", LevelAnimal::AnimalInCurrentLevel::Other_Animal},
     {"Horse", LevelAnimal::AnimalInCurrentLevel::Horse}}};

// More than any level could hold; a bigger count is a typing mistake.
constexpr int kMostAnimalsToKill = 10000;

// Reads one file's values, naming the file and the entry in every complaint. A field that
// is absent keeps its default quietly; one that is present but wrong is logged.
class Reader {
public:
    Reader(Log& log, std::string file) : json_(log, std::move(file)) {}

    void complain(const std::string& where, const std::string& what) const { json_.fail(where, what); }

    // Returns null both when the key is absent and when the value is not an object at all, so
    // callers need no type check of their own first. A key written with an explicit null counts as
    // present and reaches the type checks. The pointer refers into the parsed document and is
    // valid only while that lives.
    const Json* field(const Json& object, std::string_view key) const {
        if (!object.is_object()) return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // The type is checked here before numberValue is asked, so a text such as "5" is reported as
    // not a number and gives the fallback.
    float number(const Json& object, std::string_view key, float fallback, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return fallback;
        if (v->is_number()) return json_.numberValue(*v, where + "." + std::string(key)).value_or(fallback);
        complain(where, fmt::format("\"{}\" is not a number", key));
        return fallback;
    }

    // The limits go on to integerValue along with the value; when it yields nothing, the fallback
    // is used, and that is not itself checked against the limits.
    int integer(const Json& object, std::string_view key, int fallback, int least, int most,
                const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return fallback;
        return json_.integerValue(*v, where + "." + std::string(key), least, most).value_or(fallback);
    }

    float component(const Json& value, const std::string& where) const {
        return json_.numberValue(value, where).value_or(0.0f);
    }

    // Only JSON true and false count; 1 or "true" is logged and the fallback stands.
    bool flag(const Json& object, std::string_view key, bool fallback, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return fallback;
        if (v->is_boolean()) return v->get<bool>();
        complain(where, fmt::format("\"{}\" is not true or false", key));
        return fallback;
    }

    // Absent and wrongly typed texts both come back empty, so callers that need a name test for
    // empty. A name of the wrong type is therefore logged twice: here, and by the caller that
    // drops the entry.
    std::string text(const Json& object, std::string_view key, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return {};
        if (v->is_string()) return v->get<std::string>();
        complain(where, fmt::format("\"{}\" is not a text", key));
        return {};
    }

    // The shape is checked as a whole first, so a wrong list gives one complaint instead of one
    // for each component.
    std::optional<Vec3> vec3(const Json& value, const std::string& where) const {
        if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
            value[2].is_number())
            return Vec3{component(value[0], where + "[0]"), component(value[1], where + "[1]"),
                        component(value[2], where + "[2]")};
        complain(where, "expected three numbers [x, y, z]");
        return std::nullopt;
    }

    // The keyed form adds the key to the path and falls back when the field is absent or
    // malformed. A bad vector is replaced whole; its good components are not kept.
    Vec3 vec3(const Json& object, std::string_view key, Vec3 fallback, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return fallback;
        return vec3(*v, where + "." + std::string(key)).value_or(fallback);
    }

    // There is no fallback parameter: absent or malformed colours are white, whatever the target
    // field held before. Three numbers give an opaque colour, so [0.2, 0.4, 0.6] is read with
    // alpha 1.
    Color color(const Json& object, std::string_view key, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return Color::white();
        const bool ok = v->is_array() && (v->size() == 3 || v->size() == 4) &&
                        std::all_of(v->begin(), v->end(), [](const Json& c) { return c.is_number(); });
        if (!ok) {
            complain(where, fmt::format("\"{}\" is not a colour [r, g, b] or [r, g, b, a]", key));
            return Color::white();
        }
        const std::string at = where + "." + std::string(key);
        return {component((*v)[0], at + "[0]"), component((*v)[1], at + "[1]"), component((*v)[2], at + "[2]"),
                v->size() == 4 ? component((*v)[3], at + "[3]") : 1.0f};
    }

    std::optional<AnimalName> animal(const Json& value, const std::string& where) const {
        if (value.is_string())
            if (auto name = animalNameFromString(value.get<std::string>())) return name;
        complain(where, fmt::format("{} is no AnimalName", JsonReader::excerpt(value)));
        return std::nullopt;
    }

    // Finds the enum value for a text by going through the table. Absent and unknown both return
    // nothing, but only unknown is logged, so a caller that requires the field must check for its
    // absence itself.
    template <typename T, std::size_t N>
    std::optional<T> named(const std::array<std::pair<std::string_view, T>, N>& table, const Json& object,
                           std::string_view key, const std::string& where) const {
        const Json* v = field(object, key);
        if (!v) return std::nullopt;
        if (v->is_string())
            for (const auto& [name, value] : table)
                if (name == v->get<std::string>()) return value;
        // The list of accepted names is built only once the lookup has failed; for the scenery
        // kinds it reads "walkable, obstacle, water, decor".
        std::string known;
        for (const auto& [name, value] : table) known += (known.empty() ? "" : ", ") + std::string(name);
        complain(where, fmt::format("\"{}\" is {}, not one of {}", key, JsonReader::excerpt(*v), known));
        return std::nullopt;
    }

    // Each element of the array under `key`, with its index for complaints.
    template <typename Visit>
    void each(const Json& object, std::string_view key, const std::string& where, Visit visit) const {
        const Json* v = field(object, key);
        if (!v) return;
        if (!v->is_array()) {
            complain(where, fmt::format("\"{}\" is not a list", key));
            return;
        }
        // The path passed on nests with the calls: the second spawn of the first level is
        // "levels.levels[0].spawns[1]", and its animal adds ".animal".
        for (std::size_t i = 0; i < v->size(); ++i) visit((*v)[i], fmt::format("{}.{}[{}]", where, key, i));
    }

    // Unlike the other readers, this one logs an absent field, because its callers need a place.
    // Inside a place that is present, a missing position or rotation quietly becomes the default.
    PlaceDescription place(const Json& object, std::string_view key, const std::string& where) const {
        const std::string at = where + "." + std::string(key);
        const Json* v = field(object, key);
        if (!v || !v->is_object()) {
            complain(at, "missing place {\"position\": [x, y, z], \"rotation\": [x, y, z]}; using the origin");
            return {};
        }
        return {vec3(*v, "position", {}, at), vec3(*v, "rotation", {}, at)};
    }

    // Only an absent key gives no place. A key that is present but not an object is logged by
    // place() and yields the origin, so the result then does hold a value.
    std::optional<PlaceDescription> optionalPlace(const Json& object, std::string_view key,
                                                  const std::string& where) const {
        if (!field(object, key)) return std::nullopt;
        return place(object, key, where);
    }

    // Reads position and size directly from the given object. Without a size the volume measures
    // one along each axis.
    VolumeDescription volume(const Json& object, const std::string& where) const {
        return {vec3(object, "position", {}, where), vec3(object, "size", Vec3::one(), where)};
    }

    // Unknown names are logged and skipped, so the result can be shorter than the list in the
    // file. Order and duplicates are kept.
    std::vector<AnimalName> animals(const Json& object, std::string_view key, const std::string& where) const {
        std::vector<AnimalName> out;
        each(object, key, where, [&](const Json& e, const std::string& at) {
            if (auto name = animal(e, at)) out.push_back(*name);
        });
        return out;
    }

private:
    // Complaints are logged as they come; reading a value does not change what was read.
    mutable JsonReader json_;
};

void readScenery(const Reader& r, const Json& root, GameplayContent& out) {
    const Json* ground = r.field(root, "ground");
    if (ground) {
        // The file gives the ground three sizes but only two are stored, with z held in
        // groundSize.y. The default is widened the same way with a filler 1: [200, 1, 300] is
        // stored as {200, 300}, and an absent size gives the old value back.
        const Vec3 size = r.vec3(*ground, "size", {out.groundSize.x, 1, out.groundSize.y}, "ground");
        out.groundSize = {size.x, size.z};
        out.groundColor = r.color(*ground, "color", "ground");
    }
    r.each(root, "scenery", "gameplay", [&](const Json& e, const std::string& at) {
        SceneryDescription piece;
        piece.name = r.text(e, "name", at);
        // The return leaves only this visit; the following pieces are still read.
        if (piece.name.empty()) {
            r.complain(at, "scenery without a name; left out");
            return;
        }
        // An absent kind is quietly decor, and an unknown one becomes decor after the complaint
        // from named().
        piece.kind = r.named(kSceneryKinds, e, "kind", at).value_or(SceneryKind::Decor);
        piece.position = r.vec3(e, "position", {}, at);
        piece.size = r.vec3(e, "size", Vec3::one(), at);
        piece.color = r.color(e, "color", at);
        piece.active = r.flag(e, "active", true, at);
        out.scenery.push_back(std::move(piece));
    });
}

void readGameplay(const Reader& r, const Json& root, GameplayContent& out) {
    readScenery(r, root, out);
    r.each(root, "playerAnimals", "gameplay", [&](const Json& e, const std::string& at) {
        const Json* kind = r.field(e, "animal");
        // An unknown animal has already been logged by animal(), so the branch below complains
        // only when the key is absent. Either way the entry is left out.
        if (auto name = kind ? r.animal(*kind, at + ".animal") : std::nullopt)
            out.playerAnimals.push_back({*name, r.flag(e, "fromScene", false, at)});
        else if (!kind)
            r.complain(at, "player animal without \"animal\"; left out");
    });
    out.youngAnimals = r.animals(root, "youngAnimals", "gameplay");
    out.opponents = r.animals(root, "opponents", "gameplay");
    r.each(root, "skies", "gameplay", [&](const Json& e, const std::string& at) {
        // The colour is read before the name is checked, so a bad colour is logged even for a sky
        // that is then left out.
        SkyDescription sky{r.text(e, "name", at), r.color(e, "color", at)};
        if (sky.name.empty())
            r.complain(at, "sky without a name; left out");
        else
            out.skies.push_back(std::move(sky));
    });
    r.each(root, "clothes", "gameplay", [&](const Json& e, const std::string& at) {
        // Entries here are plain texts, not objects, and an empty text is refused like a wrong
        // type.
        if (e.is_string() && !e.get<std::string>().empty())
            out.clothes.push_back(e.get<std::string>());
        else
            r.complain(at, "clothes are named by a text; left out");
    });
    out.clothesColor = r.color(root, "clothesColor", "gameplay");
}

// Reads one level and always returns one, filled with defaults where the entry says nothing. No
// level is dropped, so positions in the loaded list match those in the file.
LevelDescription readLevel(const Reader& r, const Json& e, const std::string& at) {
    LevelDescription level;
    level.detail = r.text(e, "detail", at);
    level.player = r.place(e, "player", at);
    level.animal = r.place(e, "animal", at);
    // The child is optional and may be absent without a complaint, whereas player and animal above
    // are logged when missing.
    level.animalChild = r.optionalPlace(e, "animalChild", at);
    level.hasTime = r.flag(e, "hasTime", false, at);
    // Read whether or not hasTime is set; the two fields are not checked against each other.
    level.timeInMinutes = r.number(e, "timeInMinutes", 0, at);
    level.sky = r.text(e, "sky", at);
    // The names are stored as given and are not compared with the scenery that was loaded.
    r.each(e, "objectsToEnable", at, [&](const Json& name, const std::string& where) {
        if (name.is_string())
            level.objectsToEnable.push_back(name.get<std::string>());
        else
            r.complain(where, "scenery is named by a text; left out");
    });
    level.showDestinationsAllAtOnce = r.flag(e, "showDestinationsAllAtOnce", false, at);
    // This one defaults to true, unlike the flags around it, so a level must say false to turn it
    // off.
    level.showDestinationInStart = r.flag(e, "showDestinationInStart", true, at);
    r.each(e, "destinations", at, [&](const Json& d, const std::string& where) {
        level.destinations.push_back({r.volume(d, where), r.text(d, "helpText", where), r.text(d, "helpKey", where)});
    });
    // Absent and unknown differ here: without the key the level keeps the default it was created
    // with, while an unknown name is logged and becomes Horse1.
    if (const Json* kind = r.field(e, "playerAnimal"))
        level.playerAnimal = r.animal(*kind, at + ".playerAnimal").value_or(AnimalName::Horse1);
    // Passing the current value as the fallback keeps the default of LevelDescription for both an
    // absent and an unknown name.
    level.levelAnimal = r.named(kLevelAnimals, e, "levelAnimal", at).value_or(level.levelAnimal);
    level.hasPlayerAnimalChild = r.flag(e, "hasPlayerAnimalChild", false, at);
    r.each(e, "animalsToKill", at, [&](const Json& t, const std::string& where) {
        const Json* kind = r.field(t, "animal");
        const auto name = kind ? r.animal(*kind, where + ".animal") : std::nullopt;
        if (!name) {
            // Complains only about a missing key, since animal() has already logged an unknown
            // name; the spawns below follow the same pattern.
            if (!kind) r.complain(where, "kill target without \"animal\"; left out");
            return;
        }
        AnimalsToKill target;
        target.animalType = *name;
        // A target without a count means one animal; 0 is within the limits.
        target.countOfAnimalsToKill = r.integer(t, "count", 1, 0, kMostAnimalsToKill, where);
        level.animalsToKill.push_back(target);
    });
    r.each(e, "spawns", at, [&](const Json& s, const std::string& where) {
        const Json* kind = r.field(s, "animal");
        const auto name = kind ? r.animal(*kind, where + ".animal") : std::nullopt;
        if (!name) {
            if (!kind) r.complain(where, "spawn point without \"animal\"; left out");
            return;
        }
        // Position and rotation stand directly in the spawn entry instead of in a nested place, so
        // place() is not used, and leaving them out quietly gives the defaults.
        level.spawns.push_back({*name, {r.vec3(s, "position", {}, where), r.vec3(s, "rotation", {}, where)}});
    });
    r.each(e, "actions", at, [&](const Json& a, const std::string& where) {
        const auto kind = r.named(kActionNames, a, "action", where);
        if (!kind) {
            // named() returns nothing for both absent and unknown actions and logs only the
            // unknown, so the absent one is reported here.
            if (!r.field(a, "action")) r.complain(where, "action without \"action\"; left out");
            return;
        }
        ActionDescription action{*kind, std::nullopt, 0};
        // An action without a zone keeps none and a delay of 0. The delay belongs to the zone
        // object; an actionDelay written beside "action" is not read.
        if (const Json* zone = r.field(a, "zone")) {
            action.zone = r.volume(*zone, where + ".zone");
            action.actionDelay = r.number(*zone, "actionDelay", 0, where + ".zone");
        }
        level.actions.push_back(action);
    });
    level.objectiveText = r.text(e, "objectiveText", at);
    level.objectiveKey = r.text(e, "objectiveKey", at);
    level.helpText = r.text(e, "helpText", at);
    level.helpKey = r.text(e, "helpKey", at);
    return level;
}

void readRoaming(const Reader& r, const Json& root, GameplayContent& out) {
    r.each(root, "starts", "roaming", [&](const Json& e, const std::string& at) {
        // Every start is kept, even an incomplete one: a missing player or animal place is logged
        // and set to the origin.
        out.roamingStarts.push_back(
            {r.place(e, "player", at), r.place(e, "animal", at), r.optionalPlace(e, "animalChild", at)});
    });
    // These assignments are unconditional, so an absent text ends up empty.
    out.roamingObjectiveText = r.text(root, "roamingObjectiveText", "roaming");
    out.roamingObjectiveKey = r.text(root, "roamingObjectiveKey", "roaming");
    out.roamingHelpKey = r.text(root, "roamingHelpKey", "roaming");
    out.freeObjectiveKey = r.text(root, "freeObjectiveKey", "roaming");
    out.freeHelpKey = r.text(root, "freeHelpKey", "roaming");
}

} // namespace

// Always returns a content object and has no error result. The three files are independent: one
// that does not load leaves its own part at the defaults, and the others are still read.
GameplayContent loadGameplayContent(const Resources& resources, Log& log) {
    GameplayContent content;
    // The resources log a missing or malformed file themselves.
    if (auto json = resources.loadJson(kGameplayContentFile))
        readGameplay(Reader(log, kGameplayContentFile), *json, content);
    if (auto json = resources.loadJson(kLevelsContentFile)) {
        const Reader r(log, kLevelsContentFile);
        // The first "levels" names the key to read and the second starts the path, which is why
        // complaints begin with "levels.levels[0]". The visitor runs during this call, so
        // capturing the reader and content by reference is sound.
        r.each(*json, "levels", "levels",
               [&](const Json& e, const std::string& at) { content.levels.push_back(readLevel(r, e, at)); });
    }
    if (auto json = resources.loadJson(kRoamingContentFile))
        readRoaming(Reader(log, kRoamingContentFile), *json, content);
    return content;
}

} // namespace wr
