/*
 * Turns authored content and a heightfield into scenery: ground to keep clear, scattered plants
 * and rocks, bridge spans and water surfaces. groundToKeepClear yields the kind of list that
 * scatterSavanna passes on to the scatter call, and the table from kinds decides what is scattered
 * and how it is drawn. spanTheWater only calculates and creates no objects, while
 * extendWaterSurface adds a child to the water piece and takes over its drawing.
 */
#include "game/gameplay/SavannaScenery.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ModelInstances.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// Metres kept clear: about a start or a spawn point, beside a lane, past a zone's edge.
constexpr float kStartClear = 4;
// Used as a radius about the lane's line, so a lane is 6 metres across.
constexpr float kLaneHalfWidth = 3;
constexpr float kZoneMargin = 2;

// Drops the height: in these flat points y holds the world's z.
Vec2 ground(Vec3 p) { return {p.x, p.z}; }

// Metres kept clear about a volume's centre.
float volumeClear(const VolumeDescription& v) { return std::max(v.size.x, v.size.z) / 2 + kZoneMargin; }

struct ScatteredKind {
    ScatterRule rule;
    float drawDistance = 0;
    bool castsShadows = true;
    float trunk = 0; // metres across a tree's trunk at scale 1; 0: nothing stops an animal
};

// Grass and bushes thicken by the water; rocks stay off the flat; baobabs stand on the
// rises; acacias go on up the hills past the playable square, where the view ends.
std::vector<ScatteredKind> kinds(float playSide) {
    // Half the side, as the playable square is centred on the origin. With a side of 200 the grass
    // gets a reach of 115 and the trees 145.
    const float inside = playSide / 2;
    auto rule = [](const char* kind, float perHectare, float spacing, float reach) {
        ScatterRule r;
        r.kind = kind;
        r.perHectare = perHectare;
        r.spacing = spacing;
        r.reach = reach;
        return r;
    };
    std::vector<ScatteredKind> out;
    // The values after the rule are draw distance, shadows and trunk width. Grass is the one kind
    // here that casts no shadows.
    ScatteredKind grass{rule("Grass", 1100, 2.2f, inside + 15), 35, false, 0};
    grass.rule.minScale = 0.8f;
    grass.rule.maxScale = 1.6f;
    grass.rule.footprint = 0.2f;
    grass.rule.byWater = 1.6f;
    grass.rule.minHeight = 0.12f;
    out.push_back(grass);
    ScatteredKind bush{rule("Bush", 30, 8, inside + 10), 80, true, 0};
    bush.rule.minScale = 0.6f;
    bush.rule.maxScale = 1.3f;
    bush.rule.footprint = 1.5f;
    bush.rule.byWater = 3;
    out.push_back(bush);
    ScatteredKind rock{rule("Rock", 10, 12, inside + 30), 90, true, 0};
    rock.rule.minScale = 0.5f;
    rock.rule.maxScale = 1.7f;
    rock.rule.footprint = 1.2f;
    rock.rule.maxSlope = 0.5f;
    rock.rule.minHeight = 0.3f;
    out.push_back(rock);
    // A trunk width above 0, which only the two trees have, is what makes scatterSavanna give them
    // colliders.
    ScatteredKind acacia{rule("Acacia", 14, 15, inside + 45), 0, true, 0.5f};
    acacia.rule.footprint = 3;
    acacia.rule.maxSlope = 0.3f;
    out.push_back(acacia);
    ScatteredKind baobab{rule("Baobab", 5, 28, inside + 45), 0, true, 1.9f};
    baobab.rule.footprint = 3.5f;
    baobab.rule.minHeight = 0.9f;
    baobab.rule.minScale = 0.9f;
    baobab.rule.maxScale = 1.4f;
    out.push_back(baobab);
    return out;
}

} // namespace

std::vector<KeepClear> groundToKeepClear(const GameplayContent& content) {
    std::vector<KeepClear> out;
    // The same point at both ends turns a lane into a circle.
    auto spot = [&](Vec3 at, float radius) { out.push_back({ground(at), ground(at), radius}); };
    // A place the player rides to, clear about it and on the way there from `from`.
    auto stop = [&](Vec3 at, float radius, Vec3 from) {
        spot(at, radius);
        out.push_back({ground(from), ground(at), kLaneHalfWidth});
    };
    for (const LevelDescription& level : content.levels) {
        const Vec3 start = level.player.position;
        spot(start, kStartClear);
        spot(level.animal.position, kStartClear);
        if (level.animalChild) spot(level.animalChild->position, kStartClear);
        // Destinations are ridden to in turn; zones and spawn points each from the start.
        Vec3 from = start;
        for (const DestinationDescription& d : level.destinations) {
            stop(d.volume.position, volumeClear(d.volume), from);
            // The next lane starts where this one ended, so the order of the level's destinations
            // shapes the cleared path.
            from = d.volume.position;
        }
        for (const ActionDescription& a : level.actions)
            if (a.zone) stop(a.zone->position, volumeClear(*a.zone), start);
        for (const SpawnDescription& s : level.spawns) stop(s.place.position, kStartClear, start);
    }
    for (const RoamingStartDescription& r : content.roamingStarts) {
        spot(r.player.position, kStartClear * 1.5f);
        spot(r.animal.position, kStartClear);
    }
    // Water is left out here because the scatter call receives it separately as hollows. Other
    // pieces clear half their longer side plus a metre: a 6 by 2 piece clears 4.
    for (const SceneryDescription& piece : content.scenery)
        if (piece.kind != SceneryKind::Water) spot(piece.position, std::max(piece.size.x, piece.size.z) / 2 + 1);
    return out;
}

void scatterSavanna(World& world, const Heightfield& land, float playSide, std::uint64_t seed,
                    const std::vector<TerrainHollow>& water, const std::vector<KeepClear>& clear) {
    GameObject& root = world.createObject("Scenery");
    const float inside = playSide / 2;
    for (const ScatteredKind& kind : kinds(playSide)) {
        GameObject& group = world.createObject(kind.rule.kind, &root);
        auto& drawn = group.addComponent<ModelInstances>();
        drawn.model = kind.rule.kind;
        drawn.placements = scatter(land, kind.rule, seed, water, clear);
        drawn.drawDistance = kind.drawDistance;
        drawn.castsShadows = kind.castsShadows;
        if (kind.trunk <= 0) continue;
        for (const Placement& p : drawn.placements) {
            // Trees outside the square are still drawn but get no trunk. The larger of the two
            // distances is compared because the area is a square, not a circle.
            if (std::max(std::abs(p.position.x), std::abs(p.position.z)) > inside) continue;
            GameObject& trunk = world.createObject("Trunk", &group);
            const float across = kind.trunk * p.scale;
            // The box is 3 metres tall, so raising it by half of that stands its foot on the
            // placement. A baobab at scale 1.4 gets a trunk 2.66 metres across.
            trunk.transform().setLocalPosition(p.position + Vec3{0, 1.5f, 0});
            trunk.transform().setLocalScale({across, 3, across});
            trunk.addComponent<BoxCollider>();
            trunk.addComponent<NavMeshSource>().role = NavMeshSource::Role::Obstacle;
        }
    }
}

Crossing spanTheWater(const Heightfield& land, float waterLevel, Vec3 position, Vec3 size, float footing) {
    // A piece as wide as it is long counts as lying along x.
    const bool alongX = size.x >= size.z;
    const Vec2 axis = alongX ? Vec2{1, 0} : Vec2{0, 1}, side{axis.y, axis.x};
    const Vec2 middle{position.x, position.z};
    auto wet = [&](Vec2 p) { return land.heightAt(p.x, p.y) < waterLevel; };
    if (!wet(middle)) return {position, size};
    // The walk in each direction ends at 80 metres, so water without a near shore cannot keep the
    // loops going.
    constexpr float kStep = 0.25f, kFarthest = 80;
    const float breadth = alongX ? size.z : size.x;
    // The water's reach along the piece's middle and both of its edges.
    float from = 0, to = 0;
    // The shore may cross the piece at a slant, so three lines are measured and the farthest reach
    // each way is kept.
    for (const float across : {-breadth / 2, 0.0f, breadth / 2}) {
        const Vec2 line = middle + side * across;
        float back = 0, ahead = 0;
        while (back < kFarthest && wet(line - axis * (back + kStep))) back += kStep;
        while (ahead < kFarthest && wet(line + axis * (ahead + kStep))) ahead += kStep;
        // The extra step goes from the last wet sample to the one that ended the walk, normally
        // the first on dry land.
        from = std::min(from, -back - kStep);
        to = std::max(to, ahead + kStep);
    }
    // With water from -4 to 8 along the axis, the centre moves by 2 and the length becomes at
    // least 12 + 2 * 1.5 = 15 at the default footing. The height is kept.
    const Vec2 centre = middle + axis * ((from + to) / 2);
    Crossing out{{centre.x, position.y, centre.y}, size};
    float& length = alongX ? out.size.x : out.size.z;
    // The authored length is a minimum: a piece already long enough is moved but not shortened.
    length = std::max(length, to - from + 2 * footing);
    return out;
}

void extendWaterSurface(World& world, GameObject& water, const TerrainHollow& hollow) {
    auto* box = water.getComponent<MeshRenderer>();
    if (!box) return;
    // Doubled because the overhang is needed on both sides.
    const float past = 2 * (kBank + shoreWobble(hollow));
    const Vec3 size = water.transform().localScale();
    GameObject& surface = world.createObject("Surface", &water);
    // The child's scale is multiplied by the parent's, so the size is divided out: a piece 20 wide
    // with 4 to add gets 1.2, which draws 24.
    surface.transform().setLocalScale({(size.x + past) / size.x, 1, (size.z + past) / size.z});
    auto& drawn = surface.addComponent<MeshRenderer>();
    drawn.shape = box->shape;
    drawn.material = box->material;
    drawn.water = true;
    // Only the renderer goes off, so the old surface is not drawn as well; the object stays active
    // as the new surface's parent.
    box->setEnabled(false);
}

} // namespace wr
