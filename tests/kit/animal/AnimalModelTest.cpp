/*
 * Checks the animal model files and the code that loads, thins out and picks clips from them. The
 * parameterised suites run over the kinds, taking models from a cache filled on first use, and
 * test the mesh, its two simplified versions, its size, its clips and the build of the young. The
 * remaining tests cover how the loader and the library treat missing, broken and repeated names,
 * and which clip and rate a state and speed lead to.
 */
#include "engine/visual/Model.h"
#include "kit/animal/AnimalBody.h"
#include "kit/animal/AnimalPose.h"
#include "kit/animal/AnimalTemplates.h"
#include "tests/support/Content.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>

namespace wr {
namespace {

std::filesystem::path models() { return test::contentDir() / "models"; }

// A model is read on first request and kept for the rest of the run, and the references stay valid
// because a map does not move its entries. A failed load records a test failure and stores an
// empty model, so the file is not tried again and callers have to check for empty vertices before
// relying on the data.
const Model& modelOf(AnimalName kind, AnimalRole role = AnimalRole::Wild) {
    static std::map<std::string, Model> loaded;
    const std::string name = animalModelName(kind, role);
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::string problem;
    auto model = loadModelFile(models() / (name + ".glb"), problem);
    EXPECT_TRUE(model) << name << ": " << problem;
    return loaded.emplace(name, model ? std::move(*model) : Model{}).first->second;
}

// Grown animals and their young: the young's model is drawn at half size against a body
// half the kind's, so every check on a grown model holds for the young's too.
using KindAndRole = std::tuple<AnimalName, AnimalRole>;
std::vector<KindAndRole> everyKindGrownAndYoung() {
    std::vector<KindAndRole> out;
    for (AnimalName kind : allAnimalNames())
        for (AnimalRole role : {AnimalRole::Wild, AnimalRole::Young}) out.emplace_back(kind, role);
    return out;
}

// The result keeps the order of the model's vertices, which lets callers compare two poses index
// by index.
std::vector<Vec3> skinnedPositions(const Model& m, const Pose& pose) {
    const auto skin = m.skinMatrices(pose);
    std::vector<Vec3> out;
    for (const ModelVertex& v : m.vertices) out.push_back(m.skinned(v, skin));
    return out;
}

class EveryAnimalModel : public ::testing::TestWithParam<KindAndRole> {
protected:
    AnimalName kind() const { return std::get<0>(GetParam()); }
    const Model& model() const { return modelOf(kind(), std::get<1>(GetParam())); }
};

TEST_P(EveryAnimalModel, IsAClosedMeshWithUnitNormalsAndFullWeights) {
    const Model& m = model();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.joints.empty());
    EXPECT_LE(m.joints.size(), 32u) << "the vertex shader holds 32 joints";
    EXPECT_FALSE(m.texture.empty());
    EXPECT_TRUE(std::filesystem::exists(m.texture)) << m.texture;
    // Closed and consistently wound: every edge is walked once each way.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    // The loop reads three indices at a time, so a leftover one or two would send it past the end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{m.indices[t + static_cast<std::size_t>(k)], m.indices[t + static_cast<std::size_t>((k + 1) % 3)]}];
    int open = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // The counts have to agree too, so an edge walked twice one way needs two walks back. A
        // hole and a flipped triangle both show up here.
        if (back == edges.end() || back->second != count) ++open;
    }
    EXPECT_EQ(open, 0) << "edges without a matching edge back";
    int badNormals = 0, badWeights = 0;
    for (const ModelVertex& v : m.vertices) {
        if (std::abs(v.normal.length() - 1) > 1e-3f) ++badNormals;
        float sum = 0;
        for (float w : v.weights) sum += w;
        if (std::abs(sum - 1) > 1e-4f) ++badWeights;
    }
    EXPECT_EQ(badNormals, 0);
    EXPECT_EQ(badWeights, 0);
}

// A merged mesh drawn in the model's place: whole triangles over its own vertices, skin
// weights still summing to one, inside the bounds, and as tall and as long, since merging
// moves a vertex by less than a cell (the longest side over `cells`).
void expectSameShapeAndSkin(const Model& m, const ModelMesh& merged, int cells) {
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_FALSE(merged.indices.empty());
    ASSERT_EQ(merged.indices.size() % 3, 0u);
    int outOfRange = 0, degenerate = 0, badWeights = 0, outside = 0;
    for (std::size_t t = 0; t < merged.indices.size(); t += 3) {
        const std::uint32_t a = merged.indices[t], b = merged.indices[t + 1], c = merged.indices[t + 2];
        if (a >= merged.vertices.size() || b >= merged.vertices.size() || c >= merged.vertices.size()) ++outOfRange;
        // Merging can pull two corners of a triangle into one vertex. Such a triangle has no area
        // and should have been dropped.
        if (a == b || b == c || a == c) ++degenerate;
    }
    const Vec3 slack{1e-3f, 1e-3f, 1e-3f};
    // The box starts inside out, so the first vertex sets both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const ModelVertex& v : merged.vertices) {
        float sum = 0;
        for (float w : v.weights) sum += w;
        if (std::abs(sum - 1) > 1e-4f) ++badWeights;
        const Vec3 p = v.position;
        if (p.x < m.boundsMin.x - slack.x || p.y < m.boundsMin.y - slack.y || p.z < m.boundsMin.z - slack.z ||
            p.x > m.boundsMax.x + slack.x || p.y > m.boundsMax.y + slack.y || p.z > m.boundsMax.z + slack.z)
            ++outside;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(degenerate, 0);
    EXPECT_EQ(badWeights, 0);
    EXPECT_EQ(outside, 0);
    const Vec3 size = m.boundsMax - m.boundsMin;
    // Either end of the body may move by up to a cell, hence two cells of allowance. With a
    // longest side of 2 and 40 cells a cell is 0.05, so height and length may shrink by less than
    // 0.1.
    const float cell = std::max({size.x, size.y, size.z}) / static_cast<float>(cells);
    EXPECT_GT(hi.y - lo.y, size.y - 2 * cell);
    EXPECT_GT(hi.z - lo.z, size.z - 2 * cell);
}

TEST_P(EveryAnimalModel, FarMeshIsSmallerKeepsItsShapeAndItsSkin) {
    const Model& m = model();
    const ModelMesh far = simplifiedMesh(m, kFarMeshCells);
    ASSERT_FALSE(far.indices.empty());
    // The comparison is strict: out of 1000 vertices the far mesh may keep 499 but not 500.
    EXPECT_LT(far.vertices.size() * 2, m.vertices.size()) << "at most half the vertices";
    expectSameShapeAndSkin(m, far, kFarMeshCells);
}

// Drawn up to about twice the far mesh's size on screen: it must cost at most half the
// full mesh and keep more of the shape than the far one, a long low body included.
TEST_P(EveryAnimalModel, MiddleMeshHalvesTheTrianglesAndKeepsMoreThanTheFarOne) {
    const Model& m = model();
    const ModelMesh middle = middleMesh(m);
    // A body the merging cannot halve (the gorilla's long arms and fingers) keeps none:
    // its full mesh is drawn instead.
    if (middle.indices.empty()) {
        // Having no middle mesh is accepted when merging at the same cell count leaves more than
        // half the indices. With 3000 in the full mesh, the merged one must have over 1500.
        EXPECT_GT(simplifiedMesh(m, kMiddleMeshCells).indices.size() * 2, m.indices.size());
        return;
    }
    // Index counts stand in for triangle counts, since both meshes use three per triangle. An
    // exact half is allowed here.
    EXPECT_LE(middle.indices.size() * 2, m.indices.size());
    EXPECT_GT(middle.indices.size(), simplifiedMesh(m, kFarMeshCells).indices.size());
    expectSameShapeAndSkin(m, middle, kMiddleMeshCells);
}

TEST_P(EveryAnimalModel, FitsTheKindsSize) {
    // The young are measured against the kind's full layout as well, because the halving happens
    // when they are drawn and not in their file.
    const AnimalKindInfo& info = animalKindInfo(kind());
    const AnimalBodyLayout layout = animalBodyLayout(info.body);
    const Model& m = model();
    const Vec3 size = m.boundsMax - m.boundsMin;
    EXPECT_NEAR(m.boundsMin.y, 0, 0.02f) << "feet on the ground";
    // The limits are wide because the layout gives proportions, not the exact outline. A top
    // height of 2 allows a model between 1.2 and 2.8 high.
    EXPECT_GT(size.y, layout.topHeight * 0.6f);
    EXPECT_LT(size.y, layout.topHeight * 1.4f);
    EXPECT_GT(size.z, layout.length * 0.6f);
    EXPECT_LT(size.z, layout.length * 1.6f);
    // The larger of two limits counts, so that a thin body on a tall animal is not held to its own
    // width. A body 0.5 wide and 1.5 high gives 1.25 and 1.8, so the model may be up to 2.1 wide.
    EXPECT_LT(size.x, std::max(info.body.bodySize.x * 2.5f, layout.topHeight * 1.2f) + 0.3f);
    EXPECT_GT(m.boundsMax.z, 0) << "the head is towards +z";
}

TEST_P(EveryAnimalModel, HasEveryClipAndTheLoopsEndWhereTheyStart) {
    const Model& m = model();
    for (const char* name : {"Idle", "Walk", "Trot", "Run", "Jump", "Eat", "Drink", "Swim", "Attack", "Hit", "Death"}) {
        const ModelClip* clip = m.clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->duration, 0) << name;
        // One-shot clips such as a death need not return to their first pose, so for them it is
        // enough to exist and to last longer than 0.
        if (!clip->loop) continue;
        const auto start = skinnedPositions(m, m.sample(*clip, 0));
        // Sampled just short of the end, so that a wrap back to time 0 cannot make the test
        // compare the first pose with itself.
        const auto end = skinnedPositions(m, m.sample(*clip, clip->duration - 1e-4f));
        float worst = 0;
        // The worst vertex decides; an average would hide a single foot that jumps.
        for (std::size_t i = 0; i < start.size(); ++i) worst = std::max(worst, (start[i] - end[i]).length());
        EXPECT_LT(worst, 0.01f) << name << " does not come back to its first pose";
    }
    const ModelClip* walk = m.clip("Walk");
    ASSERT_NE(walk, nullptr);
    const auto a = skinnedPositions(m, m.sample(*walk, 0));
    // A quarter of the way in, because by the end of the loop the pose is back where it started
    // and would show no movement.
    const auto b = skinnedPositions(m, m.sample(*walk, walk->duration * 0.25f));
    float moved = 0;
    for (std::size_t i = 0; i < a.size(); ++i) moved = std::max(moved, (a[i] - b[i]).length());
    EXPECT_GT(moved, 0.02f) << "the legs move in a walk";
}

TEST_P(EveryAnimalModel, DeathEndsLyingAndStaysDown) {
    const Model& m = model();
    const ModelClip* death = m.clip("Death");
    ASSERT_NE(death, nullptr);
    EXPECT_FALSE(death->loop);
    const int hips = m.jointIndex("Hips");
    // The index is used to address the joint list below, so a negative one has to stop the test
    // first.
    ASSERT_GE(hips, 0);
    const Pose end = m.sample(*death, death->duration);
    const auto joints = m.jointTransforms(end);
    const Mat4& h = joints[static_cast<std::size_t>(hips)];
    // These three elements are the direction in which the hips' own y axis points. Once
    // normalized, its y is the cosine of the tilt, so less than 0.5 means turned more than 60
    // degrees from upright.
    const Vec3 up = Vec3{h.m[4], h.m[5], h.m[6]}.normalized();
    EXPECT_LT(up.y, 0.5f) << "the body is turned over onto its side or back";
    const auto lying = skinnedPositions(m, end);
    // Three times the duration is well past the end, where the clip has to hold its last pose and
    // neither loop nor return to rest.
    const auto later = skinnedPositions(m, m.sample(*death, death->duration * 3));
    float drift = 0, lowest = 1e9f;
    for (std::size_t i = 0; i < lying.size(); ++i) {
        drift = std::max(drift, (lying[i] - later[i]).length());
        lowest = std::min(lowest, lying[i].y);
    }
    EXPECT_LT(drift, 1e-4f) << "a dead animal stays as it fell";
    EXPECT_GT(lowest, -0.15f) << "not sunk into the ground";
    EXPECT_LT(lowest, 0.2f) << "down on the ground";
}

// The returned string becomes part of the test's name, which has to be unique in the suite, so the
// grown and the young model of a kind need different names.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryAnimalModel, ::testing::ValuesIn(everyKindGrownAndYoung()), [](const auto& info) {
    return animalModelName(std::get<0>(info.param), std::get<1>(info.param));
});

// The bounds of the vertices carried by these joints alone, in the rest pose.
std::pair<Vec3, Vec3> partBounds(const Model& m, std::initializer_list<std::string_view> joints) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (std::string_view name : joints) {
        const auto j = static_cast<float>(m.jointIndex(name));
        for (const ModelVertex& v : m.vertices)
            if (v.joints[0] == j && v.weights[0] > 0.99f) {
                const Vec3 p = v.position;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    }
    return {lo, hi};
}

// The head's share of the whole model: the extent of the vertices the head joint alone
// carries, against the model's height.
float headShare(const Model& m) {
    // Joint numbers are stored in the vertices as floats, hence the cast before comparing.
    const auto head = static_cast<float>(m.jointIndex("Head"));
    float lo = 1e9f, hi = -1e9f;
    for (const ModelVertex& v : m.vertices)
        if (v.joints[0] == head && v.weights[0] > 0.99f) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
    // A share of the height does not depend on the model's scale: a head 0.3 high on a model 1.5
    // high gives 0.2. Without a vertex that qualifies the result is 0.
    return hi > lo ? (hi - lo) / (m.boundsMax.y - m.boundsMin.y) : 0;
}

// Takes the kind alone, since each test loads both the grown and the young model of it.
class YoungAnimalModel : public ::testing::TestWithParam<AnimalName> {};

// Only a smaller copy of the parent would pass the checks above: the young must read as
// young by its build.
TEST_P(YoungAnimalModel, HasABiggerHeadShorterLegsAndARounderBody) {
    const Model& grown = modelOf(GetParam());
    const Model& young = modelOf(GetParam(), AnimalRole::Young);
    ASSERT_FALSE(grown.vertices.empty());
    ASSERT_FALSE(young.vertices.empty());
    EXPECT_EQ(young.joints.size(), grown.joints.size()) << "the same skeleton, so the same clips play";
    // The size check above does not stop the test, so the loop is limited to the shorter list.
    for (std::size_t i = 0; i < std::min(young.joints.size(), grown.joints.size()); ++i)
        EXPECT_EQ(young.joints[i].name, grown.joints[i].name);
    const float grownSize = (grown.boundsMax - grown.boundsMin).length();
    const float youngSize = (young.boundsMax - young.boundsMin).length();
    EXPECT_LT(youngSize, grownSize * 1.05f) << "no bigger than its parent before it is drawn at half";
    EXPECT_GT(headShare(young), headShare(grown) * 1.15f) << "a bigger head for its size";
    // The barrel: what the hips, spine and chest carry (legs, neck, head and tail are apart).
    const auto [grownLo, grownHi] = partBounds(grown, {"Hips", "Spine", "Chest"});
    const auto [youngLo, youngHi] = partBounds(young, {"Hips", "Spine", "Chest"});
    const Vec3 g = grownHi - grownLo, y = youngHi - youngLo;
    ASSERT_GT(g.y, 0);
    ASSERT_GT(y.y, 0);
    // The height of the belly above the ground, measured in body depths, so that size cancels out.
    // A grown belly at 0.8 under a depth of 0.5 gives 1.6; a young one at 0.6 with the same depth
    // gives 1.2 and passes.
    EXPECT_LT(youngLo.y / y.y, grownLo.y / g.y) << "shorter legs under a body as deep";
    EXPECT_LT(y.z / y.y, g.z / g.y) << "shorter for its depth: rounder";
}

INSTANTIATE_TEST_SUITE_P(Kinds, YoungAnimalModel, ::testing::ValuesIn(allAnimalNames()),
                         [](const auto& info) { return std::string(toString(info.param)); });

TEST(ModelFile, AMissingOrBrokenFileIsReportedNotLoaded) {
    std::string problem;
    EXPECT_FALSE(loadModelFile(models() / "Unicorn.glb", problem));
    EXPECT_FALSE(problem.empty());
    const test::TempFolder folder("model");
    // Emptied so that the second failure has to bring its own message and cannot pass on the first
    // one's.
    problem.clear();
    EXPECT_FALSE(loadModelFile(folder.write("broken.glb", "glTF but not really"), problem));
    EXPECT_FALSE(problem.empty());

    ModelLibrary library(models());
    std::vector<std::string> reports;
    auto report = [&](const std::string& line) { reports.push_back(line); };
    EXPECT_EQ(library.get("Unicorn", report), nullptr);
    // Asked again on purpose: the library has to remember the miss, or the report count below
    // would be 2.
    EXPECT_EQ(library.get("Unicorn", report), nullptr);
    EXPECT_EQ(reports.size(), 1u) << "reported once";
    // This path leads back to a model that does exist, as the next line shows, so the null comes
    // from refusing the name and not from a missing file.
    EXPECT_EQ(library.get("../models/Zebra", report), nullptr) << "names stay inside the folder";
    EXPECT_NE(library.get("Zebra", report), nullptr);
    EXPECT_EQ(library.get("Zebra", report), library.get("Zebra", report)) << "read once and kept";
}

// The window's renderer uploads both meshes in the prepare step and empties the vertex
// lists: it must see the far mesh already made, once per model, and what it leaves is what
// everyone shares.
TEST(ModelFile, TheLibrarysPrepareStepSeesEachModelOnceWithItsFarMesh) {
    std::vector<std::string> prepared;
    ModelLibrary library(models(), [&](Model& model) {
        prepared.push_back(model.name);
        EXPECT_FALSE(model.vertices.empty());
        EXPECT_FALSE(model.far.indices.empty()) << "the far mesh is made before";
        // Swapping with an empty temporary gives the memory back, which clear() need not do. It
        // also leaves a mark on the model, by which the test recognises below that the shared one
        // went through this step.
        std::vector<ModelVertex>().swap(model.vertices);
    });
    const auto zebra = library.get("Zebra");
    ASSERT_NE(zebra, nullptr);
    EXPECT_TRUE(zebra->vertices.empty()) << "the prepared model is the one shared";
    EXPECT_FALSE(zebra->clips.empty());
    // A repeated, a missing and a refused name must not reach the prepare step, so the list still
    // holds a single entry afterwards.
    library.get("Zebra");
    library.get("Unicorn");
    library.get("../models/Lion");
    EXPECT_EQ(prepared, std::vector<std::string>{"Zebra"});
}

TEST(AnimalPoseChoice, StatesAndSpeedsPickClipsAndRates) {
    AnimalPose pose;
    pose.walkSpeed = 2;
    pose.trotSpeed = 5;
    pose.runSpeed = 10;
    struct Case {
        std::string_view state;
        float speed;
        std::string_view clip;
        float rate;
    };
    // While moving, the rate is the speed divided by the chosen gait's own speed: 3 at a walk of 2
    // gives 1.5, and 4 at a trot of 5 gives 0.8. A speed of 60 at a run of 10 would give 6 but is
    // held at 2.5, and 0.05 still counts as standing. Outside Locomotion the speed has no effect,
    // as the cases for Death at 5 and Jump at 8 show.
    const Case cases[] = {
        {AnimalStates::kIdle, 0, "Idle", 1},
        {AnimalStates::kLocomotion, 0.05f, "Idle", 1},
        {AnimalStates::kLocomotion, 2, "Walk", 1},
        {AnimalStates::kLocomotion, 3, "Walk", 1.5f},
        {AnimalStates::kLocomotion, 4, "Trot", 0.8f},
        {AnimalStates::kLocomotion, 10, "Run", 1},
        {AnimalStates::kLocomotion, 60, "Run", 2.5f},
        {AnimalStates::kDeath, 5, "Death", 1},
        {AnimalStates::kDamaged, 0, "Hit", 1},
        {AnimalStates::kSwim, 3, "Swim", 1},
        {AnimalStates::kEat, 0, "Eat", 1},
        {AnimalStates::kDrink, 0, "Drink", 1},
        {AnimalStates::kAttack, 0, "Attack", 1},
        {AnimalStates::kJump, 8, "Jump", 1},
    };
    for (const Case& c : cases) {
        const auto choice = pose.choose(c.state, c.speed);
        EXPECT_EQ(choice.clip, c.clip) << c.state << " at " << c.speed;
        EXPECT_NEAR(choice.rate, c.rate, 1e-4f) << c.state << " at " << c.speed;
    }
}

} // namespace
} // namespace wr
