/*
 * Builds small worlds in memory, has collectSceneView gather them into a SceneView, and checks the
 * camera, background, light and lists of things to draw without opening a window. Several rules
 * pick the first match, so the order in which the tests create objects is part of their setup.
 * Helpers below the scene level, such as skyLightFor, viewVolumeOf and modelDetailFor, are also
 * called directly with plain numbers. The tests that need real models pass a ModelLibrary as the
 * last argument, which reads the content directory.
 */
#include "engine/visual/SceneView.h"

#include "engine/core/World.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ModelInstances.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace wr {
namespace {

// The object has no parent, so its local position is also its place in the world. The reference
// goes to the component held by the world, which lets callers disable it or change its settings
// before the view is collected.
Camera& camera(World& world, const std::string& name, Vec3 position, bool tagged = true) {
    GameObject& o = world.createObject(name);
    if (tagged) o.tag = std::string(Camera::kMainCameraTag);
    o.transform().setLocalPosition(position);
    return o.addComponent<Camera>();
}

// Each renderer gets a material of its own, so its colour can be told apart in the collected
// items.
MeshRenderer& renderer(World& world, const std::string& name, PrimitiveShape shape, Color color) {
    GameObject& o = world.createObject(name);
    auto& r = o.addComponent<MeshRenderer>();
    r.shape = shape;
    r.material = std::make_shared<Material>(name);
    r.material->color = color;
    return r;
}

Vec3 eyeOf(const SceneView& v) { return v.view.eye; }

TEST(SceneView, TheViewComesFromTheFirstEnabledMainCamera) {
    struct Case {
        const char* what;
        std::function<void(World&)> build;
        Vec3 expectedEye;
        bool fromCamera;
    };
    // Each case holds a function rather than a finished world, so it is built afresh and no camera
    // is left over from the case before.
    const Case cases[] = {
        {"no camera: the default view", [](World&) {}, kDefaultEye, false},
        {"an untagged camera is not the main one",
         [](World& w) {
             camera(w, "Side", {9, 9, 9}, false);
         },
         kDefaultEye, false},
        {"the tagged camera",
         [](World& w) {
             camera(w, "Side", {9, 9, 9}, false), camera(w, "Main", {1, 2, 3});
         },
         {1, 2, 3},
         true},
        {"the first of two tagged cameras",
         [](World& w) {
             // The comma operator finishes its left side first, so A is certain to exist before B.
             // Swapping them would change the expected eye.
             camera(w, "A", {1, 0, 0}), camera(w, "B", {2, 0, 0});
         },
         {1, 0, 0},
         true},
        {"a disabled camera is skipped",
         [](World& w) {
             camera(w, "A", {1, 0, 0}).setEnabled(false);
             camera(w, "B", {2, 0, 0});
         },
         {2, 0, 0},
         true},
        {"a camera on an inactive object is skipped",
         [](World& w) {
             // This switches off the whole object while the component itself stays enabled, unlike
             // the case above; either is enough to pass the camera over.
             camera(w, "A", {1, 0, 0}).gameObject().setActive(false);
             camera(w, "B", {2, 0, 0});
         },
         {2, 0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        c.build(world);
        const SceneView view = collectSceneView(world, 16.0f / 9.0f);
        EXPECT_EQ(eyeOf(view), c.expectedEye);
        EXPECT_EQ(view.view.fromCamera, c.fromCamera);
    }
}

TEST(SceneView, TheCameraFieldOfViewAndTurnShapeTheProjection) {
    World world;
    Camera& cam = camera(world, "Main", {0, 0, 0});
    cam.fieldOfView = 90;
    // An unturned camera looks along +z, and a yaw of 90 degrees swings that round to +x.
    cam.transform().setLocalEulerAngles({0, 90, 0}); // looking along +x
    const SceneView view = collectSceneView(world, 1.0f);
    const Mat4 vp = view.view.projection * view.view.view;
    // A point on the line of sight must land in the middle of the picture. The transform has to
    // divide by w: the point checked last is 10 up and 10 ahead, and 10 / 10 over the tangent of
    // 45 degrees gives 1, the top edge.
    const Vec3 ahead = vp.transformPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    // 45 degrees up is the top edge with a 90 degree field.
    EXPECT_NEAR(vp.transformPoint({10, 10, 0}).y, 1, 1e-3f);
}

TEST(SceneView, TheBackgroundFollowsClearFlagsAndTheSkyMaterial) {
    const Color blue{0.2f, 0.4f, 0.9f, 1};
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* what;
        bool skyMaterial;
        CameraClearFlags flags;
        bool expectSky;
    };
    // The gradient needs both a sky material and a camera that clears to the sky; missing either
    // one leaves the plain colour.
    const Case cases[] = {
        {"sky material and a sky camera: the gradient", true, CameraClearFlags::Skybox, true},
        {"no sky material: the camera's colour", false, CameraClearFlags::Skybox, false},
        {"a solid-colour camera ignores the sky", true, CameraClearFlags::SolidColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        if (c.skyMaterial) {
            world.module<RenderSettings>().skybox = std::make_shared<Material>("Sky");
            world.module<RenderSettings>().skybox->color = blue;
        }
        Camera& cam = camera(world, "Main", {0, 1, 0});
        cam.clearFlags = c.flags;
        cam.backgroundColor = grey;
        const SceneView view = collectSceneView(world, 1.5f);
        // This has to stop the test on a mismatch, because the sky is read through the optional
        // below.
        ASSERT_EQ(view.view.sky.has_value(), c.expectSky);
        // The camera's colour is handed over even when a gradient is shown as well.
        EXPECT_EQ(view.view.background, grey);
        if (c.expectSky) {
            // The material's colour becomes the top of the sky unchanged.
            EXPECT_EQ(view.view.sky->zenith, blue);
        }
    }
}

TEST(SceneView, SkyGradientIsPalerAtTheHorizonThanAtTheZenith) {
    const SkyGradient g = skyGradientFor({0.2f, 0.4f, 0.9f, 1});
    EXPECT_GT(g.horizon.r + g.horizon.g + g.horizon.b, g.zenith.r + g.zenith.g + g.zenith.b);
    EXPECT_EQ(g.ground, g.horizon) << "below the horizon the sky is the haze the far ground fades into";
}

// A plain sum of the channels with alpha left out, enough to rank colours. It may exceed 3, since
// light colours are multiplied by intensity.
float brightness(Color c) { return c.r + c.g + c.b; }

TEST(SceneView, TheViewVolumeSeesWhatIsInFrontAndNearerThanTheHaze) {
    ViewSetup view;
    view.eye = {0, 2, 0};
    view.view = Mat4::view(view.eye, Quat::identity()); // looking along +z
    // The far plane at 1000 lies well beyond the haze at 100, so it is the haze that hides the
    // distant spheres.
    view.projection = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    const ViewVolume v = viewVolumeOf(view, 100);
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool seen;
    };
    // Half the height seen at 20 m is 20 * tan(30), about 11.5, and half the width is 16/9 of
    // that, about 20.5. A sphere at x = 30 with radius 25 reaches in to x = 5, while one at x = 80
    // with radius 1 stays out. In depth, 105 - 8 = 97 is short of the haze, but 150 - 1 is not.
    const Case cases[] = {
        {"straight ahead", {0, 2, 20}, 1, true},
        {"behind the eye", {0, 2, -20}, 1, false},
        {"far off to the side", {80, 2, 20}, 1, false},
        {"to the side but big enough to reach in", {30, 2, 20}, 25, true},
        {"beyond the haze", {0, 2, 150}, 1, false},
        {"at the haze, reaching into it", {0, 2, 105}, 8, true},
        {"just behind but round the eye", {0, 2, -1}, 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(v.sees(c.centre, c.radius), c.seen) << c.what;
}

// The hour is judged from the sky's colour alone; the names serve only the messages. Dusk is
// nearly as bright as noon but redder than it is blue, which makes it warm, and night is dark in
// all channels.
TEST(SceneView, EachSkyLightsTheWorldAsItsHour) {
    struct Case {
        const char* name;
        Color sky;
        bool night, warm;
    };
    const Case cases[] = {{"morning", {0.75f, 0.82f, 0.95f, 1}, false, false},
                          {"noon", {0.45f, 0.65f, 0.95f, 1}, false, false},
                          {"dusk", {0.85f, 0.5f, 0.35f, 1}, false, true},
                          {"night", {0.08f, 0.1f, 0.22f, 1}, true, false}};
    // Noon is the measure for the night checks and is taken by position, so it must stay second in
    // the table.
    const SkyLight noon = skyLightFor(cases[1].sky);
    for (const Case& c : cases) {
        const SkyLight l = skyLightFor(c.sky);
        if (c.night) {
            EXPECT_LT(l.day, 0.2f) << c.name;
            EXPECT_LT(brightness(l.sun), brightness(noon.sun) * 0.5f) << c.name << ": the moon is dimmer than the sun";
            EXPECT_GT(l.sun.b, l.sun.r) << c.name << ": moonlight is blue";
            EXPECT_LT(brightness(l.ambient), brightness(noon.ambient) * 0.4f) << c.name;
            EXPECT_LT(l.fogEnd, noon.fogEnd) << c.name << ": the night sees less far";
        } else {
            // Dusk comes through here too: it is warm but still counts as day.
            EXPECT_GT(l.day, 0.8f) << c.name;
        }
        // Comparing two truths checks both directions: dusk must be above 0.5 and the other three
        // must not be.
        EXPECT_EQ(l.warmth > 0.5f, c.warm) << c.name;
        if (c.warm) {
            EXPECT_GT(l.sun.r, l.sun.b * 1.5f) << c.name << ": a low sun is orange";
            EXPECT_LT(l.elevation, 25) << c.name;
        }
        // The haze needs some depth to fade over, whatever the hour.
        EXPECT_LT(l.fogStart, l.fogEnd) << c.name;
    }
}

TEST(SceneView, ASkyOverridesTheSunsHeightAndColourButKeepsItsHeading) {
    World world;
    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    auto sky = std::make_shared<Material>("Sky_Night");
    sky->color = {0.08f, 0.1f, 0.22f, 1};
    // Collected before the sky is set, from the same world and sun, so the difference between the
    // two results comes from the sky alone.
    const Vec3 before = collectSceneView(world, 1).light.direction;
    world.module<RenderSettings>().skybox = sky;
    const LightSetup night = collectSceneView(world, 1).light;
    // The angle of x against z is the compass heading and ignores how steeply the light falls, so
    // the sun's height may change while this stays at -30 degrees.
    EXPECT_NEAR(std::atan2(night.direction.x, night.direction.z), std::atan2(before.x, before.z), 1e-3f);
    EXPECT_LT(brightness(night.color), 1.5f);
    EXPECT_LT(night.fogEnd, 200);
}

TEST(SceneView, OnlyRenderersThatAreEnabledOnActiveObjectsAreDrawn) {
    World world;
    renderer(world, "Shown", PrimitiveShape::Sphere, {1, 0, 0, 1});
    renderer(world, "Disabled", PrimitiveShape::Box, {0, 1, 0, 1}).setEnabled(false);
    renderer(world, "Hidden", PrimitiveShape::Box, {0, 0, 1, 1}).gameObject().setActive(false);
    // The child and its renderer are both switched on; it is the inactive parent that has to hide
    // them.
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent);
    child.addComponent<MeshRenderer>();
    parent.setActive(false);
    const SceneView view = collectSceneView(world, 1);
    // The items are read by index below, so a wrong count must end the test here.
    ASSERT_EQ(view.meshes.size(), 1u);
    EXPECT_EQ(view.meshes[0].shape, PrimitiveShape::Sphere);
    EXPECT_EQ(view.meshes[0].color, (Color{1, 0, 0, 1}));
}

TEST(SceneView, MeshItemsCarryTheWorldPlacementMaterialAndTexture) {
    World world;
    GameObject& parent = world.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = world.createObject("Child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    auto& r = child.addComponent<MeshRenderer>();
    r.shape = PrimitiveShape::Cylinder;
    r.material = std::make_shared<Material>("Bark");
    r.material->color = {0.4f, 0.3f, 0.2f, 1};
    auto texture = std::make_shared<Texture>(Texture{"bark", "textures/bark.png", 64, 64});
    r.material->setMainTexture(texture);
    // This object has no material, so it must still be drawn, in the fallback colour and without a
    // texture.
    GameObject& plain = world.createObject("Plain");
    plain.addComponent<MeshRenderer>();

    const SceneView view = collectSceneView(world, 1);
    ASSERT_EQ(view.meshes.size(), 2u);
    // Items come out in the order their objects were created, so the bark is first.
    const MeshItem& bark = view.meshes[0];
    EXPECT_EQ(bark.shape, PrimitiveShape::Cylinder);
    // (0.5, 0, 0) lies on the cylinder's rim in its own space, so its place in the world proves
    // that the parent's move and scale were applied as well as the child's.
    const Vec3 tip = bark.model.transformPoint({0.5f, 0, 0});
    EXPECT_NEAR(tip.x, 13, 1e-4f); // (1 + 0.5) scaled by 2, from 10
    EXPECT_EQ(bark.color, r.material->color);
    // The item shares the material's texture rather than holding a copy.
    EXPECT_EQ(bark.texture, texture);
    EXPECT_EQ(view.meshes[1].color, kFallbackSurface);
    EXPECT_EQ(view.meshes[1].texture, nullptr);
}

TEST(SceneView, SkinnedRenderersShowTheirFirstMaterialSlot) {
    World world;
    GameObject& rider = world.createObject("Rider");
    auto& skin = rider.addComponent<SkinnedMeshRenderer>();
    auto coat = std::make_shared<Material>("Coat");
    coat->color = {0.1f, 0.2f, 0.3f, 1};
    // Only the first slot colours the item, so the boots must leave no trace.
    skin.materials = {coat, std::make_shared<Material>("Boots")};
    GameObject& bare = world.createObject("Bare");
    // With no slots filled there is no first one to read, and the fallback colour has to step in.
    bare.addComponent<SkinnedMeshRenderer>();
    const SceneView view = collectSceneView(world, 1);
    ASSERT_EQ(view.meshes.size(), 2u);
    // No model is named and no library is passed, so a capsule stands in for the figure.
    EXPECT_EQ(view.meshes[0].shape, PrimitiveShape::Capsule);
    EXPECT_EQ(view.meshes[0].color, coat->color);
    EXPECT_EQ(view.meshes[1].color, kFallbackSurface);
}

TEST(SceneView, TheFirstEnabledDirectionalLightLightsTheScene) {
    World world;
    world.module<RenderSettings>().ambientLight = {0.1f, 0.2f, 0.3f, 1};
    GameObject& lamp = world.createObject("Lamp");
    // Both lights made before the sun must be passed over, this one for its type and the next for
    // being disabled. The sun keeps the default type, so that default has to be directional.
    lamp.addComponent<Light>().lightType = LightType::Point;
    GameObject& off = world.createObject("Off");
    off.addComponent<Light>().setEnabled(false);
    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({90, 0, 0}); // straight down
    auto& light = sun.addComponent<Light>();
    light.color = {1, 0.5f, 0.25f, 1};
    light.intensity = 2;

    const LightSetup setup = collectSceneView(world, 1).light;
    EXPECT_NEAR(setup.direction.y, -1, 1e-4f);
    // Intensity multiplies the colour channels, 2 * (1, 0.5, 0.25), and may take them past 1, but
    // alpha stays 1.
    EXPECT_EQ(setup.color, (Color{2, 1, 0.5f, 1}));
    // Without a sky material the ambient light comes straight from the render settings.
    EXPECT_EQ(setup.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(SceneView, WithoutALightASunShinesDownwards) {
    World world;
    const LightSetup setup = collectSceneView(world, 1).light;
    // The default light has to fall steeply and have unit length, as one taken from a Light would.
    EXPECT_LT(setup.direction.y, -0.5f);
    EXPECT_NEAR(setup.direction.length(), 1, 1e-4f);
}

// A camera at the origin looking along +z at a row of rocks, one every 5 m.
struct RockRow {
    World world;
    ModelLibrary models{test::contentDir() / "models"};
    ModelInstances* rocks = nullptr;
    RockRow() {
        camera(world, "Eye", {0, 1, 0});
        rocks = &world.createObject("Rocks").addComponent<ModelInstances>();
        rocks->model = "Rock";
        // i from -4 to 40 gives 45 rocks: four behind the eye at -20 to -5 m, and 41 from 0 to 200
        // m. Each is turned by 30 degrees at scale 1.
        for (int i = -4; i <= 40; ++i) rocks->placements.push_back({{0, 0, 5.0f * static_cast<float>(i)}, 30, 1});
    }
};

TEST(SceneView, InstancesInViewAreGatheredNearOrFarByTheirSizeOnScreen) {
    RockRow row;
    const SceneView view = collectSceneView(row.world, 1, &row.models);
    ASSERT_EQ(view.instanced.size(), 1u);
    const InstancedItem& item = view.instanced.front();
    // The library must have found the model, since its name is read next.
    ASSERT_NE(item.asset, nullptr);
    EXPECT_EQ(item.asset->name, "Rock");
    // Behind the eye (z < 0) and past the haze (the default's is far away) none; the rest
    // shown, the nearest with the full mesh.
    EXPECT_GT(item.near.size(), 0u);
    EXPECT_GT(item.far.size(), 0u) << "a rock 150 m off is a few pixels";
    // The rock at z = 0 is right under the eye but big enough to reach into view, so it counts
    // with the 40 ahead. The other four are the culled ones.
    EXPECT_EQ(item.near.size() + item.far.size(), 41u);
    EXPECT_EQ(view.culled, 4);
    // Row 2, column 3 of the matrix holds the move along z.
    auto z = [](const Mat4& m) { return m.at(2, 3); };
    // One distance parts the two lists, since all copies have the same size: no near rock may
    // stand beyond a far one.
    for (const Mat4& m : item.near)
        for (const Mat4& f : item.far) EXPECT_LT(z(m), z(f));
    // Each copy is placed, turned and sized by its own placement.
    const Vec3 turned = item.near.front().transformPoint({1, 0, 0}) - item.near.front().transformPoint({0, 0, 0});
    EXPECT_NEAR(turned.length(), 1, 1e-4f);
    EXPECT_NEAR(std::abs(turned.z), std::sin(30 * kDegToRad), 1e-4f);
    // Shadows are cast from within the map's reach about the focus ahead, seen or not: a
    // rock just behind the eye still shades the ground in front of it.
    const Vec3 focus = view.light.shadowCentre;
    ASSERT_GT(view.light.shadowRadius, 0);
    EXPECT_FALSE(item.casters.empty());
    bool behind = false;
    for (const Mat4& m : item.casters) {
        // The extra metre allows for a rock whose centre is just outside the reach while its body
        // still extends into it.
        EXPECT_LT(std::abs(z(m) - focus.z), view.light.shadowRadius + 1) << z(m);
        behind = behind || z(m) < 0;
    }
    EXPECT_TRUE(behind);
}

TEST(SceneView, InstancesStopAtTheirDrawDistanceAndNeedAModelLibrary) {
    RockRow row;
    // The eye is 1 m up, so the rock at 20 m is about 20.02 m away and shown, while the one at 25
    // m is not. Those behind at -5 to -20 m are also within 22 m but out of view, which leaves
    // five.
    row.rocks->drawDistance = 22;
    const SceneView view = collectSceneView(row.world, 1, &row.models);
    ASSERT_EQ(view.instanced.size(), 1u);
    EXPECT_EQ(view.instanced.front().near.size() + view.instanced.front().far.size(), 5u) << "at 0, 5, 10, 15, 20 m";
    // The default for the last argument is no library, and instances are then left out altogether
    // rather than replaced by a simple shape.
    EXPECT_TRUE(collectSceneView(row.world, 1).instanced.empty()) << "a headless run reads no model";
    row.rocks->setEnabled(false);
    EXPECT_TRUE(collectSceneView(row.world, 1, &row.models).instanced.empty());
}

TEST(SceneView, AModelIsDrawnWithTheCoarsestMeshThatLooksTheSameAtItsSizeOnScreen) {
    Model both, farOnly, middleOnly, neither;
    // One triangle is enough for a mesh to count as present. The models that are not given one
    // keep it empty, and the choice has to skip it.
    const ModelMesh triangle{{ModelVertex{}, ModelVertex{}, ModelVertex{}}, {0, 1, 2}};
    both.far = both.middle = farOnly.far = middleOnly.middle = triangle;
    struct Case {
        const char* what;
        const Model* model;
        float distance; // metres, for a model a metre round seen through a vertical scale of 1
        ModelDetail detail;
    };
    const Case cases[] = {
        {"near: the full mesh", &both, 4, ModelDetail::Full},
        {"middling", &both, 8, ModelDetail::Middle},
        {"small on screen", &both, 20, ModelDetail::Far},
        {"eye inside it", &both, 0, ModelDetail::Full},
        {"no middle mesh: the full one until the far one will do", &farOnly, 8, ModelDetail::Full},
        {"no middle mesh, small", &farOnly, 20, ModelDetail::Far},
        {"no far mesh: the middle one however small", &middleOnly, 200, ModelDetail::Middle},
        {"neither", &neither, 200, ModelDetail::Full},
    };
    for (const Case& c : cases) EXPECT_EQ(modelDetailFor(*c.model, 1, c.distance, 1), c.detail) << c.what;
    // A narrower view (a larger scale) makes the same model bigger on screen.
    EXPECT_EQ(modelDetailFor(both, 1, 20, 2), ModelDetail::Middle);
}

// Models within the sun's reach cast into its map; those beyond it, and those too small on
// screen to show a shadow's shape, stand on a patch of shade instead.
TEST(SceneView, OnlyModelsNearAndBigEnoughCastTheRestStandOnAPatchOfShade) {
    World world;
    ModelLibrary models{test::contentDir() / "models"};
    camera(world, "Eye", {0, 2, 0}); // looking along +z
    struct Case {
        const char* what;
        float ahead; // metres
        bool casts;
    };
    // The middle case is the telling one: it is within the sun's reach and still may not cast, so
    // distance alone does not decide.
    const Case cases[] = {
        {"near the focus, big on screen", 10, true},
        {"within the reach but a few pixels", 40, false},
        {"beyond the reach", 90, false},
    };
    for (const Case& c : cases) {
        GameObject& o = world.createObject(c.what);
        o.transform().setLocalPosition({0, 0, c.ahead});
        // No materials or other settings are needed; naming the model is what makes the collected
        // item carry an asset.
        o.addComponent<SkinnedMeshRenderer>().model = "Horse1";
    }
    const SceneView view = collectSceneView(world, 16.0f / 9.0f, &models);
    ASSERT_GT(view.light.shadowRadius, 0);
    for (const Case& c : cases) {
        const MeshItem* model = nullptr;
        int patches = 0;
        for (const MeshItem& item : view.meshes) {
            // Items carry no object name, so they are matched by depth. The slack of 3 m allows
            // for a patch or model set a little off its object, and the cases are at least 30 m
            // apart, so they cannot be mixed up.
            if (std::abs(item.model.at(2, 3) - c.ahead) > 3) continue;
            if (item.asset) model = &item;
            if (item.shade) ++patches;
        }
        ASSERT_NE(model, nullptr) << c.what;
        EXPECT_EQ(model->casts, c.casts) << c.what;
        // Shadow and patch exclude each other: a model that casts has no patch, and one that
        // doesn't has exactly one.
        EXPECT_EQ(patches, c.casts ? 0 : 1) << c.what;
    }
}

} // namespace
} // namespace wr
