/*
 * Gathers from the world what a renderer needs for one frame, as plain lists of items.
 * collectSceneView() fixes the view first, then the light, whose haze sets how far anything is
 * seen, and from both the volume that models and instanced copies are tested against. After that
 * it walks the enabled terrains, instance sets, mesh renderers and skinned renderers, picking
 * detail, pose and kind of shadow on the way. The sky's colour alone decides the hour:
 * skyLightFor() derives the sun, ambient and haze from it, and skyGradientFor() the horizon.
 */
#include "engine/visual/SceneView.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/visual/Cameras.h"
#include "engine/visual/EnabledSet.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ModelInstances.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// Does not clamp t; the callers here pass values already within 0..1.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Mat4 modelOf(const Transform& t) { return Mat4::trs(t.position(), t.rotation(), t.lossyScale()); }

// Puts the item last in the list, and callers rely on that to adjust or remove it through the
// list's end.
void addItem(SceneView& out, const Component& renderer, PrimitiveShape shape, const Material* material) {
    MeshItem item;
    item.shape = shape;
    item.model = modelOf(renderer.transform());
    item.color = material ? material->color : kFallbackSurface;
    if (material) item.texture = material->mainTexture();
    out.meshes.push_back(std::move(item));
}

LightSetup sunFrom(World& world);

// A soft dark patch on the ground under a model, as wide and long as it stands, so it
// sits on the ground rather than floating over it.
void addShadow(SceneView& out, const Transform& t, const Model& model) {
    const Vec3 scale = t.lossyScale();
    const Vec3 size = model.boundsMax - model.boundsMin;
    const Vec3 centre = (model.boundsMax + model.boundsMin) * 0.5f;
    // Only the turn about the vertical is kept, so the patch stays flat when the model leans or
    // falls.
    const Quat heading = Quat::fromEuler({0, t.rotation().eulerAngles().y, 0});
    MeshItem shadow;
    shadow.shape = PrimitiveShape::Sphere;
    // The object's own height is taken as the ground's, and 3 cm above it keeps the patch from
    // sinking into the surface.
    const Vec3 at = t.position() + heading * Vec3{centre.x * scale.x, 0, centre.z * scale.z} + Vec3{0, 0.03f, 0};
    // A ball squashed to 2 cm: a model 1 m wide and 2 m long at scale 1 gets a patch of 1.1 by 1.8
    // m.
    shadow.model = Mat4::trs(at, heading, {std::max(size.x, 0.3f) * scale.x * 1.1f, 0.02f, size.z * scale.z * 0.9f});
    shadow.color = kShadowColor;
    shadow.shade = true;
    out.meshes.push_back(std::move(shadow));
}

ViewSetup viewFrom(World& world, float aspect) {
    ViewSetup v;
    // Read for its field defaults, which serve when the world has no main camera.
    const Camera defaults;
    Vec3 eye = kDefaultEye;
    Quat rotation = Quat::lookRotation(-kDefaultEye);
    float fov = defaults.fieldOfView, nearPlane = defaults.nearClipPlane, farPlane = defaults.farClipPlane;
    v.background = defaults.backgroundColor;
    if (Camera* camera = Camera::main(world)) {
        eye = camera->transform().position();
        rotation = camera->transform().rotation();
        // The limits keep the projection valid whatever the camera's fields hold: an angle of 0 or
        // 180 degrees, a near plane at 0 or a far plane not beyond the near one would break it.
        fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
        nearPlane = std::max(camera->nearClipPlane, 1e-3f);
        farPlane = std::max(camera->farClipPlane, nearPlane * 1.01f);
        v.clearFlags = camera->clearFlags;
        v.background = camera->backgroundColor;
        v.fromCamera = true;
    }
    v.eye = eye;
    v.view = Mat4::view(eye, rotation);
    v.projection = Mat4::perspective(fov, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
    const RenderSettings& settings = world.module<RenderSettings>();
    if (v.clearFlags == CameraClearFlags::Skybox && settings.skybox) v.sky = skyGradientFor(settings.skybox->color);
    return v;
}

// Starts from sunFrom(); with a sky, the light keeps just its heading and strength from there, and
// its height, tint, ambient and haze come from the sky's colour.
LightSetup lightFrom(World& world) {
    LightSetup light = sunFrom(world);
    const RenderSettings& settings = world.module<RenderSettings>();
    if (!settings.skybox) return light;
    // A sky sets the hour: the sun's height and colour, the ambient and the haze.
    const SkyLight sky = skyLightFor(settings.skybox->color);
    const SkyGradient gradient = skyGradientFor(settings.skybox->color);
    Vec3 flat{light.direction.x, 0, light.direction.z};
    // A light shining straight down has no heading, so +Z stands in for it.
    if (flat.lengthSquared() < 1e-6f) flat = {0, 0, 1};
    flat = flat.normalized();
    const float e = sky.elevation * kDegToRad;
    // The direction is the way the light travels, hence the minus: an elevation of 50 degrees
    // towards +Z gives about (0, -0.77, 0.64).
    light.direction = Vec3{flat.x * std::cos(e), -std::sin(e), flat.z * std::cos(e)}.normalized();
    // The brightest channel counts as the strength, so a scene's dimmed light stays dim while its
    // tint is replaced.
    const float strength = std::max({light.color.r, light.color.g, light.color.b});
    light.color = {sky.sun.r * strength, sky.sun.g * strength, sky.sun.b * strength, 1};
    light.ambient = sky.ambient;
    light.fogColor = gradient.horizon;
    light.fogStart = sky.fogStart;
    light.fogEnd = sky.fogEnd;
    return light;
}

LightSetup sunFrom(World& world) {
    LightSetup light;
    light.ambient = world.module<RenderSettings>().ambientLight;
    const Light* sun = nullptr;
    world.module<EnabledSet<Light>>().forEach([&](const Light& l) {
        // The first directional light in the set's order is the sun; further ones are ignored.
        if (!sun && l.lightType == LightType::Directional) sun = &l;
    });
    if (sun) {
        light.direction = sun->transform().forward().normalized();
        light.color = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
        return light;
    }
    // The mainstream engines' default sun: 50 degrees down, turned 30 degrees.
    light.direction = (Quat::fromEuler({50, -30, 0}) * Vec3::forward()).normalized();
    return light;
}

// The copies of a set of instances that show, by the same tests as a single model's, and
// those that cast a shadow into the reach of the sun's map.
void addInstances(SceneView& out, const ModelInstances& set, std::shared_ptr<const Model> model,
                  const ViewVolume& seen) {
    InstancedItem item;
    // Half the diagonal of the bounds: the ball of this radius about their centre holds the model
    // however it is turned.
    const float radius = (model->boundsMax - model->boundsMin).length() * 0.5f;
    const float centreHeight = (model->boundsMin.y + model->boundsMax.y) * 0.5f;
    ViewVolume within = seen;
    // A set's own distance can only shorten the view, never reach past the haze; 0 leaves it as it
    // is.
    if (set.drawDistance > 0) within.farthest = std::min(within.farthest, set.drawDistance);
    const bool hasFar = !model->far.indices.empty();
    // The far test of modelDetailFor() solved for the radius, so the division is done once a set.
    // With a vertical scale of 1.73 this is about 0.049, and a copy of radius 1 m turns to its far
    // mesh from about 20 m on.
    const float farAt = 0.085f / std::max(out.view.projection.at(1, 1), 1e-3f);
    const float reach = out.light.shadowRadius;
    for (const Placement& p : set.placements) {
        const Vec3 centre = p.position + Vec3{0, centreHeight * p.scale, 0};
        bool casts = false;
        if (set.castsShadows && reach > 0) {
            const Vec3 d = centre - out.light.shadowCentre;
            // Measured flat on the ground, and touching the circle is enough. A copy out of view
            // is kept as a caster, since its shadow may still fall into view.
            casts = Vec2{d.x, d.z}.length() < reach + radius * p.scale;
        }
        const bool inView = within.sees(centre, radius * p.scale);
        // Counts copies not seen, including those that still cast a shadow.
        if (!inView) ++out.culled;
        // Most copies are neither: their matrices are not worth making.
        if (!inView && !casts) continue;
        const Mat4 m = Mat4::trs(p.position, Quat::angleAxis(p.yaw, Vec3::up()), Vec3::one() * p.scale);
        if (casts) item.casters.push_back(m);
        if (!inView) continue;
        // Under about 60 pixels across at 720 lines the far mesh looks the same.
        const bool far = hasFar && radius * p.scale < farAt * (centre - out.view.eye).length();
        (far ? item.far : item.near).push_back(m);
    }
    if (item.near.empty() && item.far.empty() && item.casters.empty()) return;
    // Moved last, because the loop above still reads the model.
    item.asset = std::move(model);
    out.instanced.push_back(std::move(item));
}

} // namespace

ModelDetail modelDetailFor(const Model& model, float radius, float distance, float verticalScale) {
    const float across = radius * verticalScale / std::max(distance, 1e-3f);
    if (across < 0.085f && !model.far.indices.empty()) return ModelDetail::Far;
    if (across < 0.17f && !model.middle.indices.empty()) return ModelDetail::Middle;
    return ModelDetail::Full;
}

SkyLight skyLightFor(Color sky) {
    SkyLight out;
    const float luma = 0.2126f * sky.r + 0.7152f * sky.g + 0.0722f * sky.b;
    // Night up to a luma of 0.12, full day from 0.42 on, and a blend between.
    out.day = std::clamp((luma - 0.12f) / 0.3f, 0.0f, 1.0f);
    // Full warmth needs red 0.4 above blue; the factor of day keeps a dark reddish sky from
    // counting as a sunset.
    out.warmth = std::clamp((sky.r - sky.b) * 2.5f, 0.0f, 1.0f) * out.day;
    const Color noon{1.0f, 0.97f, 0.9f, 1}, lowSun{1.0f, 0.62f, 0.36f, 1}, moon{0.32f, 0.4f, 0.62f, 1};
    const Color sunlit = mix(noon, lowSun, out.warmth);
    out.sun = mix(moon, sunlit, out.day);
    out.ambient = mix(Color{0.05f, 0.06f, 0.11f, 1},
                      mix(Color{0.5f, 0.52f, 0.56f, 1}, Color{0.45f, 0.34f, 0.3f, 1}, out.warmth), out.day);
    // A step, not a blend: the sun drops from 50 to 14 degrees as warmth passes 0.5.
    out.elevation = out.warmth > 0.5f ? 14.0f : 50.0f;
    // The night sees less far; the haze hides the world's edge by day.
    out.fogStart = 30 + 20 * out.day;
    // The haze spans 30 to 70 m at night and 50 to 130 m by day. collectSceneView() also culls at
    // its end, so a change here alters what is drawn.
    out.fogEnd = 70 + 60 * out.day;
    return out;
}

SkyGradient skyGradientFor(Color sky) {
    const SkyLight light = skyLightFor(sky);
    Color horizon = mix(sky, Color::white(), 0.55f * light.day);
    horizon = mix(horizon, Color{1.0f, 0.7f, 0.45f, 1}, 0.5f * light.warmth);
    // In the dark the horizon is half the sky and half a deep blue, giving way to the daylight
    // horizon as day nears 1.
    if (light.day < 1) horizon = mix(mix(sky, Color{0.12f, 0.15f, 0.26f, 1}, 0.5f), horizon, light.day);
    // Below the horizon the sky is the haze itself, so far ground fades into it unbroken.
    return {sky, horizon, horizon};
}

Pose poseFor(const Model& model, const ClipPlayback& playback) {
    // A name the model has no clip for yields the rest pose, so a wrong clip name still gives
    // something to draw.
    auto at = [&](const std::string& name, float seconds) {
        const ModelClip* clip = model.clip(name);
        return clip ? model.sample(*clip, seconds) : model.restPose();
    };
    Pose pose = at(playback.clip, playback.clipTime);
    // With the fade complete, or no clip to fade from, the second sampling is spared.
    if (playback.fade < 1 && !playback.fadeFrom.empty())
        pose = blendPoses(at(playback.fadeFrom, playback.fadeFromTime), pose, playback.fade);
    return pose;
}

// Tests a ball, not the model itself: it is out when wholly past the farthest distance or wholly
// behind one plane. Near a corner of the frustum a ball outside may still pass, which costs some
// drawing but hides nothing.
bool ViewVolume::sees(Vec3 centre, float radius) const {
    if ((centre - eye).length() - radius > farthest) return false;
    for (const auto& p : planes)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

ViewVolume viewVolumeOf(const ViewSetup& view, float farthest) {
    ViewVolume v;
    v.eye = view.eye;
    v.farthest = farthest;
    const Mat4 m = view.projection * view.view;
    // Each side of the view's frustum as a plane, from the rows of the matrix.
    const int rows[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (std::size_t i = 0; i < 6; ++i) {
        std::array<float, 4> p{};
        for (int c = 0; c < 4; ++c)
            p[static_cast<std::size_t>(c)] = m.at(3, c) + static_cast<float>(rows[i][1]) * m.at(rows[i][0], c);
        // With normals of length 1 the plane's sum is a distance in metres, which sees() needs to
        // compare it with a radius.
        const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (n > 0)
            for (float& x : p) x /= n;
        v.planes[i] = p;
    }
    return v;
}

SceneView collectSceneView(World& world, float aspect, ModelLibrary* models) {
    SceneView out;
    out.view = viewFrom(world, aspect);
    out.light = lightFrom(world);
    // Wrapped every hour while still a double, because a float loses the fine steps between frames
    // as the time grows.
    out.time = static_cast<float>(std::fmod(world.time().time(), 3600.0));
    // Shadows cover the ground ahead of the camera, where the player looks.
    if (out.view.fromCamera) {
        const Vec3 forward{out.view.view.at(2, 0), 0, out.view.view.at(2, 2)}; // the camera's z, flat
        // Looking straight up or down leaves no flat direction, so +Z is used.
        const Vec3 flat = forward.lengthSquared() > 1e-6f ? forward.normalized() : Vec3{0, 0, 1};
        out.light.shadowRadius = kShadowReach;
        // Centred 0.6 of the reach ahead, so the circle still covers 0.4 of it behind the eye.
        out.light.shadowCentre = out.view.eye + flat * (kShadowReach * 0.6f);
    }
    // What lies beyond the haze or outside the view is not posed or drawn.
    const ViewVolume seen = viewVolumeOf(out.view, out.light.fogEnd);
    world.module<EnabledSet<TerrainRenderer>>().forEach([&](const TerrainRenderer& t) {
        if (!t.field) return;
        const Material* material = t.material.get();
        out.terrains.push_back({t.field, material ? material->color : kFallbackSurface,
                                material ? material->mainTexture() : nullptr, std::max(t.tile, 0.1f)});
    });
    // Without a library the sets are left out altogether, as they have no primitive to fall back
    // on; skinned renderers then keep theirs.
    if (models)
        world.module<EnabledSet<ModelInstances>>().forEach([&](const ModelInstances& set) {
            if (set.model.empty() || set.placements.empty()) return;
            auto model = models->get(set.model, [&](const std::string& problem) { world.log().write(problem); });
            if (model) addInstances(out, set, std::move(model), seen);
        });
    world.module<EnabledSet<MeshRenderer>>().forEach([&](const MeshRenderer& r) {
        addItem(out, r, r.shape, r.material.get());
        out.meshes.back().water = r.water;
    });
    world.module<EnabledSet<SkinnedMeshRenderer>>().forEach([&](const SkinnedMeshRenderer& r) {
        const Material* material = r.materials.empty() ? nullptr : r.materials.front().get();
        // The primitive goes in first and stays if there is no model to load; otherwise its item
        // is changed into the model's below, or taken off again when out of view.
        addItem(out, r, r.shape, material);
        if (!models || r.model.empty()) return;
        auto model = models->get(r.model, [&](const std::string& problem) { world.log().write(problem); });
        if (!model) return;
        const Vec3 scale = r.transform().lossyScale();
        // The largest axis, so the ball holds the model under uneven scaling; absolute, as a
        // mirrored axis is negative.
        const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const Vec3 centre = (model->boundsMin + model->boundsMax) * 0.5f;
        // Scaled before it is turned, in the order the model matrix applies them.
        const Vec3 at = r.transform().position() +
                        r.transform().rotation() * Vec3{centre.x * scale.x, centre.y * scale.y, centre.z * scale.z};
        // Twice the rest radius: a pose (a fall, a jump) may reach beyond the rest bounds.
        if (!seen.sees(at, (model->boundsMax - model->boundsMin).length() * size)) {
            out.meshes.pop_back();
            ++out.culled;
            return;
        }
        MeshItem& item = out.meshes.back();
        const float radius = (model->boundsMax - model->boundsMin).length() * 0.5f * size;
        item.detail = modelDetailFor(*model, radius, (at - out.view.eye).length(), out.view.projection.at(1, 1));
        // A model without a material is white, not the fallback colour addItem() gave the
        // primitive.
        item.color = material ? material->color : Color::white();
        item.texture = material ? material->mainTexture() : nullptr;
        if (!model->joints.empty()) {
            item.skin = model->skinMatrices(poseFor(*model, r.playback));
        }
        const Vec3 fromCentre = at - out.light.shadowCentre;
        // A model small on screen would cast a shadow too small to show its shape: a patch
        // of shade looks the same and costs the shadow map nothing.
        const bool inShadowMap = item.detail != ModelDetail::Far && out.light.shadowRadius > 0 &&
                                 Vec2{fromCentre.x, fromCentre.z}.length() < out.light.shadowRadius - radius;
        item.casts = inShadowMap;
        if (!inShadowMap) {
            // Adds to the same list, which may move its storage, so item must not be used from
            // here on. The model's own entry is now the last but one, and the patch is the last.
            addShadow(out, r.transform(), *model);
            out.meshes[out.meshes.size() - 2].asset = std::move(model);
        } else {
            out.meshes.back().asset = std::move(model);
        }
    });
    return out;
}

} // namespace wr
