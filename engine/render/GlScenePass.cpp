#include "engine/render/GlScenePass.h"

#include "engine/render/GlTextures.h"
#include "engine/visual/PrimitiveMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace wr {

namespace {

// Software renderers pay for every instruction of a fragment shader at every pixel, so
// light is worked out at the vertices (the meshes are low and evenly tessellated) and the
// fragment shaders only look up colours and mix the haze.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uNormalMatrix;
uniform mat4 uModel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec2 vUv;
out vec3 vWorld;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vUv = aUv;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vLight;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uGlow;
uniform int uWater;
uniform float uTime;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 lit = base.rgb * vLight;
    // A glow gives its own light, brightest at its foot, gone at its top.
    if (uGlow != 0) {
        lit = base.rgb;
        base.a *= (1.0 - vUv.y) * (1.0 - vUv.y);
    }
    // Water: slow crossing ripples catch the light; the bed shows through.
    if (uWater != 0) {
        float ripple = sin(vWorld.x * 0.8 + uTime * 1.3) * sin(vWorld.z * 0.6 - uTime * 0.9) +
                       0.5 * sin((vWorld.x + vWorld.z) * 1.7 - uTime * 2.1);
        lit *= 0.92 + 0.12 * ripple;
        base.a = min(base.a, 0.7);
    }
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// The ground: tinted at its posts by height and slope, the detail texture laid over it
// in world metres.
constexpr const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTile;
out vec3 vAmbient;
out vec3 vDirect;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vAmbient = aColor * uAmbient;
    vDirect = aColor * uLightColor * max(dot(aNormal, -uLightDirection), 0.0);
    vUv = aPosition.xz / uTile;
    vWorld = aPosition;
    vShadow = (uShadowMatrix * vec4(aPosition, 1.0)).xyz;
}
)";

// The sun's share is what the shadow map says reaches the ground; outside the map, all.
constexpr const char* kTerrainFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadow;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    float sun = 1.0;
    if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        sun = texture(uShadow, vShadow);
    vec3 lit = (vAmbient + vDirect * sun) * texture(uTexture, vUv).rgb * 1.25;
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

// Depth from the sun for the shadow map: the models' skinned positions and nothing else.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
uniform mat4 uJoints[32];
uniform int uSkinned;
void main() {
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    gl_Position = uLightViewProjection * (uModel * skin * vec4(aPosition, 1.0));
}
)";

constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Models skinned on the GPU: each vertex follows up to four joints of its skeleton. A model
// is small on screen, so its haze is worked out at the vertices as well.
constexpr int kMaxJoints = 32;
constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uJoints[32];
uniform int uSkinned;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec3 vLight;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
    vec4 world = toWorld * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(mat3(toWorld) * aNormal);
    // Light from the sky above and the ground below, so shaded sides keep their shape.
    float hemi = 0.75 + 0.25 * n.y;
    vLight = uAmbient * hemi + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vFog = clamp((distance(world.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    // glTF counts v from the top of the image, the textures here from the bottom.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
}
)";

// COAT: the model has its own texture; DYED: the material's colour and texture dye the
// parts whose vertex alpha is 0, as clothes are. The rest keep their own colours.
constexpr const char* kModelFragment = R"(
in vec3 vLight;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uDye;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef COAT
    vec4 own = texture(uTexture, vUv);
#else
    vec4 own = vec4(1.0);
#endif
#ifdef DYED
    vec3 dye = uColor.rgb * texture(uDye, vUv).rgb;
    vec3 rgb = vColor.rgb * own.rgb * mix(dye, vec3(1.0), vColor.a);
#else
    vec3 rgb = vColor.rgb * own.rgb * mix(uColor.rgb, vec3(1.0), vColor.a);
#endif
    fragColor = vec4(mix(rgb * vLight, uFogColor, vFog), uColor.a * own.a);
}
)";

// One triangle over the whole screen, made from the vertex number alone, on the far plane:
// drawn after the opaque scene, it is shaded only where nothing else is. The far plane is
// flat, so the view ray is an affine function of the screen position and is interpolated.
constexpr const char* kSkyVertex = R"(
uniform vec3 uRayCentre;
uniform vec3 uRayRight;
uniform vec3 uRayUp;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uRayCentre + p.x * uRayRight + p.y * uRayUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, min(-y * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kPointVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelsAtOneMetre;
out vec4 vColor;
void main() {
    vec4 clip = uViewProjection * vec4(aPosition, 1.0);
    gl_Position = clip;
    gl_PointSize = max(aSize * uPixelsAtOneMetre / max(clip.w, 0.01), 1.0);
    vColor = aColor;
}
)";

constexpr const char* kPointFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r));
}
)";

constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box,      PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Plane,  PrimitiveShape::Ring};

void setColor(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

// The light and the haze, shared by the mesh and the model programs.
void setLighting(const GlProgram& program, const SceneView& scene) {
    const LightSetup& light = scene.light;
    glUniform3f(program.uniform("uLightDirection"), light.direction.x, light.direction.y, light.direction.z);
    setColor(program.uniform("uLightColor"), light.color);
    setColor(program.uniform("uAmbient"), light.ambient);
    glUniform3f(program.uniform("uEye"), scene.view.eye.x, scene.view.eye.y, scene.view.eye.z);
    setColor(program.uniform("uFogColor"), light.fogColor);
    glUniform2f(program.uniform("uFogRange"), light.fogStart, std::max(light.fogEnd, light.fogStart + 1));
    glUniform1i(program.uniform("uTexture"), 0);
}

} // namespace

GlScenePass::~GlScenePass() {
    auto release = [](Mesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    };
    for (auto& [model, gpu] : models_) {
        release(gpu.mesh);
        release(gpu.far);
    }
    for (Mesh& m : meshes_) release(m);
    for (auto& [field, m] : terrains_) release(m);
    release(disc_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &pointVao_);
    glDeleteBuffers(1, &pointVbo_);
}

bool GlScenePass::init(bool gles, std::string& problem) {
    gles_ = gles;
    if (!meshPrograms_[0].build(kMeshVertex, kMeshFragment, gles, problem) ||
        !meshPrograms_[1].build(kMeshVertex, std::string("#define TEXTURED\n") + kMeshFragment, gles, problem) ||
        !skyProgram_.build(kSkyVertex, kSkyFragment, gles, problem) ||
        !terrainProgram_.build(kTerrainVertex, kTerrainFragment, gles, problem) ||
        !shadowProgram_.build(kShadowVertex, kShadowFragment, gles, problem) ||
        !pointProgram_.build(kPointVertex, kPointFragment, gles, problem))
        return false;
    for (std::size_t variant = 0; variant < modelPrograms_.size(); ++variant) {
        std::string defines;
        if (variant & kCoat) defines += "#define COAT\n";
        if (variant & kDyed) defines += "#define DYED\n";
        if (!modelPrograms_[variant].build(kModelVertex, defines + kModelFragment, gles, problem)) return false;
    }
    auto upload = [](const MeshData& data, Mesh& m) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        m.indexCount = static_cast<int>(data.indices.size());
    };
    for (PrimitiveShape shape : kShapes) upload(makePrimitiveMesh(shape), meshes_[static_cast<std::size_t>(shape)]);
    upload(makeDisc(16), disc_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Without a shadow map the world is drawn unshadowed, with patches of shade.
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &pointVao_);
    glGenBuffers(1, &pointVbo_);
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pointVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticlePoint),
                          reinterpret_cast<void*>(offsetof(ParticlePoint, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(ParticlePoint),
                          reinterpret_cast<void*>(offsetof(ParticlePoint, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticlePoint),
                          reinterpret_cast<void*>(offsetof(ParticlePoint, color)));
    glBindVertexArray(0);
    return true;
}

void GlScenePass::draw(const SceneView& scene, const std::vector<ParticlePoint>& particles, GlTextures& textures,
                       Vec2 viewport) {
    drawShadowMap(scene);
    clear(scene.view);
    drawMeshes(scene, textures);
    drawParticles(scene, particles, viewport);
    glBindVertexArray(0);
}

void GlScenePass::clear(const ViewSetup& view) {
    const Color c = view.clearFlags == CameraClearFlags::DepthOnly ? Color::black() : view.background;
    glClearColor(c.r, c.g, c.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

namespace {

// From world space to the sun's view of the ground about `centre`: x and y across the
// reach, z along the light, all in -1..1. The centre moves in whole texels of the map, so
// the shadows' edges hold still as the camera moves.
Mat4 sunViewProjection(const LightSetup& light, int mapSize) {
    const Vec3 direction = light.direction.lengthSquared() > 1e-6f ? light.direction.normalized() : Vec3{0, -1, 0};
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up();
    const Quat facing = Quat::lookRotation(direction, up);
    const float reach = light.shadowRadius, depth = 160;
    Mat4 view = Mat4::view({0, 0, 0}, facing);
    Vec3 centre = view.transformPoint(light.shadowCentre);
    const float texel = 2 * reach / static_cast<float>(mapSize);
    centre = {std::round(centre.x / texel) * texel, std::round(centre.y / texel) * texel, centre.z - depth / 2};
    view = Mat4::translation(-centre) * view;
    Mat4 projection;
    projection.at(0, 0) = 1 / reach;
    projection.at(1, 1) = 1 / reach;
    projection.at(2, 2) = 2 / depth;
    projection.at(2, 3) = -1;
    return projection * view;
}

} // namespace

void GlScenePass::drawShadowMap(const SceneView& scene) {
    shadowReady_ = false;
    if (!shadowFramebuffer_ || scene.light.shadowRadius <= 0) return;
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    lightViewProjection_ = sunViewProjection(scene.light, kShadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Pushed away from the sun a little, so the ground does not shade itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadowProgram_.use();
    glUniformMatrix4fv(shadowProgram_.uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection_.m.data());
    const int modelAt = shadowProgram_.uniform("uModel"), skinnedAt = shadowProgram_.uniform("uSkinned"),
              jointsAt = shadowProgram_.uniform("uJoints[0]");
    const float reach2 = scene.light.shadowRadius * scene.light.shadowRadius;
    for (const MeshItem& item : scene.meshes) {
        if (!item.asset || item.color.a <= 0) continue;
        const float dx = item.model.at(0, 3) - scene.light.shadowCentre.x;
        const float dz = item.model.at(2, 3) - scene.light.shadowCentre.z;
        if (dx * dx + dz * dz > reach2 * 1.3f) continue;
        const GpuModel& gpu = gpuModel(*item.asset);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.m.data());
        const bool skinned = !item.skin.empty() && item.skin.size() <= static_cast<std::size_t>(kMaxJoints);
        glUniform1i(skinnedAt, skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(jointsAt, static_cast<GLsizei>(item.skin.size()), GL_FALSE, item.skin.front().data());
        // A shadow is soft at the edges anyway: the far mesh casts it.
        const Mesh& mesh = gpu.far.indexCount > 0 ? gpu.far : gpu.mesh;
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    shadowReady_ = true;
}

void GlScenePass::drawSky(const ViewSetup& view, const SkyGradient& sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.use();
    const Mat4 inverse = (view.projection * view.view).inverse();
    const Vec3 centre = inverse.transformPoint({0, 0, 1});
    glUniform3f(skyProgram_.uniform("uRayCentre"), centre.x - view.eye.x, centre.y - view.eye.y, centre.z - view.eye.z);
    const Vec3 right = inverse.transformPoint({1, 0, 1}) - centre, up = inverse.transformPoint({0, 1, 1}) - centre;
    glUniform3f(skyProgram_.uniform("uRayRight"), right.x, right.y, right.z);
    glUniform3f(skyProgram_.uniform("uRayUp"), up.x, up.y, up.z);
    setColor(skyProgram_.uniform("uZenith"), sky.zenith);
    setColor(skyProgram_.uniform("uHorizon"), sky.horizon);
    setColor(skyProgram_.uniform("uGround"), sky.ground);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlScenePass::drawMeshes(const SceneView& scene, GlTextures& textures) {
    // Opaque things go nearest first, so the depth test turns away the pixels they hide
    // before those are shaded, and the sky fills only what is left. See-through meshes go
    // last, farthest first, and leave the depth buffer alone, so what is behind them is
    // already drawn when they blend over it.
    std::vector<const MeshItem*> opaque, seeThrough, models;
    for (const MeshItem& item : scene.meshes) {
        if (item.color.a <= 0) continue;
        if (item.asset) {
            models.push_back(&item);
            continue;
        }
        (item.color.a < 1 || item.shape == PrimitiveShape::Ring ? seeThrough : opaque).push_back(&item);
    }
    auto distance2 = [&](const MeshItem* item) {
        const Vec3 d{item->model.at(0, 3) - scene.view.eye.x, item->model.at(1, 3) - scene.view.eye.y,
                     item->model.at(2, 3) - scene.view.eye.z};
        return d.lengthSquared();
    };
    auto nearer = [&](const MeshItem* a, const MeshItem* b) { return distance2(a) < distance2(b); };
    std::sort(models.begin(), models.end(), nearer);
    std::sort(opaque.begin(), opaque.end(), nearer);
    std::sort(seeThrough.begin(), seeThrough.end(),
              [&](const MeshItem* a, const MeshItem* b) { return distance2(a) > distance2(b); });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    // Closed shapes: the faces turned away are hidden behind the near ones anyway.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The glTF models are wound for a right-handed space, the primitives for the engine's
    // left-handed one; on screen their outward faces turn opposite ways.
    glFrontFace(GL_CW);
    drawModels(scene, models, textures);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    drawTerrains(scene, textures);
    glEnable(GL_CULL_FACE);
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    const GlProgram* current = nullptr;
    auto drawItem = [&](const MeshItem& item) {
        const GlProgram& program = meshPrograms_[item.texture ? 1 : 0];
        if (current != &program) {
            current = &program;
            program.use();
            setLighting(program, scene);
            glUniform1f(program.uniform("uTime"), scene.time);
        }
        const Mat4 mvp = viewProjection * item.model;
        const Mat4 normal = item.model.normalMatrix();
        glUniformMatrix4fv(program.uniform("uMvp"), 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, normal.m.data());
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, item.model.m.data());
        glUniform1i(program.uniform("uGlow"), item.shape == PrimitiveShape::Ring ? 1 : 0);
        glUniform1i(program.uniform("uWater"), item.water ? 1 : 0);
        glUniform4f(program.uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
        if (item.texture) glBindTexture(GL_TEXTURE_2D, textures.get(item.texture.get()).id);
        const Mesh& m = item.shade ? disc_ : meshes_[static_cast<std::size_t>(item.shape)];
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const MeshItem* item : opaque) drawItem(*item);
    glDisable(GL_CULL_FACE);
    if (scene.view.sky) drawSky(scene.view, *scene.view.sky);
    current = nullptr;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshItem* item : seeThrough) drawItem(*item);
    glDepthMask(GL_TRUE);
}

namespace {

void uploadModelMesh(unsigned& vao, unsigned& vbo, unsigned& ebo, const std::vector<ModelVertex>& vertices,
                     const std::vector<std::uint32_t>& indices) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto attribute = [](unsigned index, int size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(2, 2, offsetof(ModelVertex, uv));
    attribute(3, 4, offsetof(ModelVertex, color));
    attribute(4, 4, offsetof(ModelVertex, joints));
    attribute(5, 4, offsetof(ModelVertex, weights));
}

} // namespace

const GlScenePass::GpuModel& GlScenePass::gpuModel(const Model& model) {
    if (auto it = models_.find(&model); it != models_.end()) return it->second;
    GpuModel& gpu = models_[&model];
    if (!model.texture.empty()) gpu.texture = std::make_shared<Texture>(Texture{model.name, model.texture, 0, 0});
    uploadModelMesh(gpu.mesh.vao, gpu.mesh.vbo, gpu.mesh.ebo, model.vertices, model.indices);
    gpu.mesh.indexCount = static_cast<int>(model.indices.size());
    if (!model.far.indices.empty()) {
        uploadModelMesh(gpu.far.vao, gpu.far.vbo, gpu.far.ebo, model.far.vertices, model.far.indices);
        gpu.far.indexCount = static_cast<int>(model.far.indices.size());
    }
    return gpu;
}

namespace {

struct TerrainVertex {
    Vec3 position, normal, color;
};

Vec3 mixColor(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float ramp(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The ground's own colour at a post: grass, drier higher up, sand at the water's edge, mud
// under it, rock where it is steep.
Vec3 groundColor(Vec3 grass, float height, float steepness) {
    const Vec3 dry{0.66f, 0.6f, 0.34f}, sand{0.78f, 0.71f, 0.52f}, mud{0.36f, 0.29f, 0.2f}, rock{0.52f, 0.5f, 0.47f};
    Vec3 c = mixColor(grass, dry, 0.75f * ramp(1.1f, 2.4f, height));
    c = mixColor(c, dry * 0.9f, ramp(3.0f, 6.0f, height));
    c = mixColor(c, sand, ramp(0.25f, 0.02f, height));
    c = mixColor(c, mud, ramp(-0.1f, -0.45f, height));
    return mixColor(c, rock, ramp(0.18f, 0.4f, steepness));
}

} // namespace

const GlScenePass::Mesh& GlScenePass::terrainMesh(const std::shared_ptr<const Heightfield>& field, Color grass) {
    for (auto& [known, mesh] : terrains_)
        if (known == field) return mesh;
    terrains_.emplace_back(field, Mesh{});
    Mesh& m = terrains_.back().second;
    const Heightfield& f = *field;
    std::vector<TerrainVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(f.posts) * static_cast<std::size_t>(f.posts));
    const Vec3 base{grass.r, grass.g, grass.b};
    for (int z = 0; z < f.posts; ++z)
        for (int x = 0; x < f.posts; ++x) {
            const Vec3 p = f.point(x, z);
            // The post's normal from its neighbours, so the light changes smoothly over a hill.
            const Vec3 n =
                Vec3{f.post(x - 1, z) - f.post(x + 1, z), 2 * f.cell, f.post(x, z - 1) - f.post(x, z + 1)}.normalized();
            vertices.push_back({p, n, groundColor(base, p.y, 1 - n.y)});
        }
    std::vector<std::uint32_t> indices;
    const auto posts = static_cast<std::uint32_t>(f.posts);
    for (std::uint32_t z = 0; z + 1 < posts; ++z)
        for (std::uint32_t x = 0; x + 1 < posts; ++x) {
            const std::uint32_t a = z * posts + x, b = a + 1, c = a + posts, d = c + 1;
            indices.insert(indices.end(), {a, c, d, a, d, b});
        }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TerrainVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (unsigned i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * sizeof(Vec3)));
    }
    m.indexCount = static_cast<int>(indices.size());
    return m;
}

void GlScenePass::drawTerrains(const SceneView& scene, GlTextures& textures) {
    // A ground no longer shown lets its GPU copy go.
    std::erase_if(terrains_, [&](const auto& entry) {
        const bool shown = std::any_of(scene.terrains.begin(), scene.terrains.end(),
                                       [&](const TerrainItem& t) { return t.field == entry.first; });
        if (!shown) {
            Mesh m = entry.second;
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        return !shown;
    });
    if (scene.terrains.empty()) return;
    terrainProgram_.use();
    setLighting(terrainProgram_, scene);
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    glUniformMatrix4fv(terrainProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    // Clip space to the map's 0..1; without a map, every point falls outside it and is lit.
    Mat4 toMap = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scaling({0.5f, 0.5f, 0.5f}) * lightViewProjection_;
    if (!shadowReady_) toMap = Mat4::translation({-10, -10, -10});
    glUniformMatrix4fv(terrainProgram_.uniform("uShadowMatrix"), 1, GL_FALSE, toMap.m.data());
    glUniform1i(terrainProgram_.uniform("uShadow"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (const TerrainItem& t : scene.terrains) {
        const Mesh& m = terrainMesh(t.field, t.color);
        glUniform1f(terrainProgram_.uniform("uTile"), t.tile);
        glBindTexture(GL_TEXTURE_2D, textures.get(t.texture.get()).id);
        if (t.texture) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlScenePass::drawModels(const SceneView& scene, const std::vector<const MeshItem*>& items, GlTextures& textures) {
    if (items.empty()) return;
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    const GlProgram* current = nullptr;
    for (const MeshItem* item : items) {
        const GpuModel& gpu = gpuModel(*item->asset);
        const GlProgram& program = modelPrograms_[(gpu.texture ? kCoat : 0) | (item->texture ? kDyed : 0)];
        if (current != &program) {
            current = &program;
            program.use();
            setLighting(program, scene);
            glUniform1i(program.uniform("uDye"), 1);
            glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
        }
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, item->model.m.data());
        const bool skinned = !item->skin.empty() && item->skin.size() <= static_cast<std::size_t>(kMaxJoints);
        glUniform1i(program.uniform("uSkinned"), skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(program.uniform("uJoints[0]"), static_cast<GLsizei>(item->skin.size()), GL_FALSE,
                               item->skin.front().data());
        glUniform4f(program.uniform("uColor"), item->color.r, item->color.g, item->color.b, item->color.a);
        if (item->texture) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures.get(item->texture.get()).id);
            glActiveTexture(GL_TEXTURE0);
        }
        if (gpu.texture) glBindTexture(GL_TEXTURE_2D, textures.get(gpu.texture.get()).id);
        const Mesh& mesh = item->far && gpu.far.indexCount > 0 ? gpu.far : gpu.mesh;
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlScenePass::drawParticles(const SceneView& scene, const std::vector<ParticlePoint>& particles, Vec2 viewport) {
    if (particles.empty()) return;
    // Core profile sizes points only when asked to; ES always takes gl_PointSize.
    if (!gles_) glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    pointProgram_.use();
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    glUniformMatrix4fv(pointProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform1f(pointProgram_.uniform("uPixelsAtOneMetre"), scene.view.projection.at(1, 1) * viewport.y * 0.5f);
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pointVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(ParticlePoint)), particles.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particles.size()));
    glDepthMask(GL_TRUE);
}

} // namespace wr
