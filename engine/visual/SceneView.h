#pragma once

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Model.h"
#include "engine/visual/PrimitiveShape.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/Terrain.h"
#include "engine/visual/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wr {

class World;

// The sky as a vertical gradient over view directions: zenith straight up, horizon level,
// ground below it.
struct SkyGradient {
    Color zenith;
    Color horizon;
    Color ground;
};

struct ViewSetup {
    Mat4 view;
    Mat4 projection;
    Vec3 eye;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    // Drawn behind everything when the camera clears to the sky and the world has one.
    std::optional<SkyGradient> sky;
    // False when the scene has no main camera and the front end's own view is used.
    bool fromCamera = false;
};

struct LightSetup {
    Vec3 direction{0, -1, 0};     // the way the light travels, unit length
    Color color = Color::white(); // intensity applied
    Color ambient;
    // Distance haze: none nearer than fogStart metres, all fogColor from fogEnd on.
    Color fogColor{0.8f, 0.85f, 0.9f, 1};
    float fogStart = 1e6f;
    float fogEnd = 2e6f;
    // The sun's shadows fall within this many metres of this point on the ground (none when
    // the radius is 0); models beyond it get a patch of shade instead.
    Vec3 shadowCentre;
    float shadowRadius = 0;
};

// How a sky lights the world: noon's white sun, dusk's low orange one, the night's dim blue
// moon, found from the sky's colour so any sky a level names gets a light to match.
struct SkyLight {
    float day = 1;    // 0 night .. 1 broad day
    float warmth = 0; // 0 .. 1: the sun low and orange
    Color sun;        // intensity applied
    Color ambient;
    float elevation = 50; // degrees above the horizon
    float fogStart = 45, fogEnd = 130;
};
SkyLight skyLightFor(Color sky);

// Which of a model's meshes a copy is drawn with.
enum class ModelDetail : std::uint8_t { Full, Middle, Far };

// The mesh that looks the same as the full one for a model `radius` metres round seen
// `distance` metres off through a projection of this vertical scale (its row 1, column 1):
// under about 60 pixels across at 720 lines the far one, under about 120 the middle one.
ModelDetail modelDetailFor(const Model& model, float radius, float distance, float verticalScale);

struct MeshItem {
    PrimitiveShape shape = PrimitiveShape::Box;
    Mat4 model;
    Color color;
    std::shared_ptr<const Texture> texture; // null: the colour alone
    // A model drawn instead of the shape, with its joints' skin matrices (none: rigid).
    std::shared_ptr<const Model> asset;
    std::vector<Mat4> skin;
    ModelDetail detail = ModelDetail::Full; // the model's mesh for its size on screen
    bool casts = false;                     // a model casting into the sun's shadow map
    bool shade = false;                     // the flat patch of shade under a model
    bool water = false;                     // a water surface: rippling, seen into
};

// The copies in view of one still model drawn together, each by its model matrix: the
// near ones with the full mesh, those small on screen with the far mesh, and those within
// the sun's shadow reach (in view or not) as shadow casters.
struct InstancedItem {
    std::shared_ptr<const Model> asset;
    std::vector<Mat4> near, far, casters;
};

struct TerrainItem {
    std::shared_ptr<const Heightfield> field;
    Color color;                            // the grass's
    std::shared_ptr<const Texture> texture; // the detail repeated over it; null: none
    float tile = 6;                         // metres a repeat of the texture covers
};

// What a frame of the 3D scene shows, gathered from the world without touching a GPU.
struct SceneView {
    ViewSetup view;
    LightSetup light;
    std::vector<MeshItem> meshes;
    std::vector<TerrainItem> terrains;
    std::vector<InstancedItem> instanced;
    float time = 0; // seconds of game, for what moves by itself (the water)
    int culled = 0; // models left out: beyond the haze or outside the view
};

// The part of the world a view can show: inside its frustum and nearer than `farthest`.
struct ViewVolume {
    std::array<std::array<float, 4>, 6> planes{}; // inside where a.x + b.y + c.z + d >= 0
    Vec3 eye;
    float farthest = 1e9f;
    // True when a sphere there may show.
    bool sees(Vec3 centre, float radius) const;
};
ViewVolume viewVolumeOf(const ViewSetup& view, float farthest);

// The look of a renderer without a material.
inline constexpr Color kFallbackSurface{0.8f, 0.8f, 0.8f, 1};
// How far about the view's focus the sun's shadows reach.
inline constexpr float kShadowReach = 28;
// The patch of shade under each model beyond the shadows' reach.
inline constexpr Color kShadowColor{0, 0, 0, 0.32f};
// Where the front end looks from when the scene has no main camera.
inline constexpr Vec3 kDefaultEye{0, 6, -12};

// The main camera's view (the first enabled camera tagged MainCamera, else the default),
// the first directional light (else one from above and behind the default eye), and every
// mesh and skinned mesh renderer and set of model instances that is enabled on an active
// object. `aspect` is the
// screen's width over its height. Skinned renderers with a model found in `models` are
// posed by their playback; without `models` (or the model) they show their shape.
SceneView collectSceneView(World& world, float aspect, ModelLibrary* models = nullptr);

// The pose of `model` for a playback: its clip blended over the one it fades from. A clip
// the model lacks reads as the rest pose.
Pose poseFor(const Model& model, const ClipPlayback& playback);

// The gradient for a sky material of colour `sky`.
SkyGradient skyGradientFor(Color sky);

} // namespace wr
