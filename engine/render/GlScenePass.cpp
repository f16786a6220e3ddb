#include "engine/render/GlScenePass.h"

#include "engine/render/GlTextures.h"
#include "engine/render/PrimitiveMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace wr {

namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uNormalMatrix;
uniform mat4 uModel;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uGlow;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    // A glow gives its own light, brightest at its foot, gone at its top.
    if (uGlow != 0) {
        lit = base.rgb;
        base.a *= (1.0 - vUv.y) * (1.0 - vUv.y);
    }
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Models skinned on the GPU: each vertex follows up to four joints of its skeleton.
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 skin = mat4(1.0);
    if (uSkinned != 0)
        skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
               aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
    vec4 world = toWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    vNormal = mat3(toWorld) * aNormal;
    // glTF counts v from the top of the image, the textures here from the bottom.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
}
)";

constexpr const char* kModelFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uDye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Light from the sky above and the ground below, so shaded sides keep their shape.
    float hemi = 0.75 + 0.25 * n.y;
    // Parts whose vertex alpha is 0 are dyed by the material (its colour and texture), as
    // clothes are; the rest keep their own colours.
    vec3 dye = uColor.rgb * texture(uDye, vUv).rgb;
    vec4 own = texture(uTexture, vUv);
    vec4 base = vec4(vColor.rgb * own.rgb * mix(dye, vec3(1.0), vColor.a), uColor.a * own.a);
    vec3 lit = base.rgb * (uAmbient * hemi + uLightColor * diffuse);
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// One triangle over the whole screen, made from the vertex number alone.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y)) : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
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
    for (auto& [model, gpu] : models_) {
        glDeleteVertexArrays(1, &gpu.mesh.vao);
        glDeleteBuffers(1, &gpu.mesh.vbo);
        glDeleteBuffers(1, &gpu.mesh.ebo);
    }
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &pointVao_);
    glDeleteBuffers(1, &pointVbo_);
}

bool GlScenePass::init(bool gles, std::string& problem) {
    gles_ = gles;
    if (!meshProgram_.build(kMeshVertex, kMeshFragment, gles, problem) ||
        !skyProgram_.build(kSkyVertex, kSkyFragment, gles, problem) ||
        !pointProgram_.build(kPointVertex, kPointFragment, gles, problem) ||
        !modelProgram_.build(kModelVertex, kModelFragment, gles, problem))
        return false;
    for (PrimitiveShape shape : kShapes) {
        const MeshData data = makePrimitiveMesh(shape);
        Mesh& m = meshes_[static_cast<std::size_t>(shape)];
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
    }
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
    clear(scene.view);
    if (scene.view.sky) drawSky(scene.view, *scene.view.sky);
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

void GlScenePass::drawSky(const ViewSetup& view, const SkyGradient& sky) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    skyProgram_.use();
    const Mat4 inverse = (view.projection * view.view).inverse();
    glUniformMatrix4fv(skyProgram_.uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.m.data());
    glUniform3f(skyProgram_.uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    setColor(skyProgram_.uniform("uZenith"), sky.zenith);
    setColor(skyProgram_.uniform("uHorizon"), sky.horizon);
    setColor(skyProgram_.uniform("uGround"), sky.ground);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlScenePass::drawMeshes(const SceneView& scene, GlTextures& textures) {
    // See-through meshes go last, farthest first, and leave the depth buffer alone, so
    // what is behind them is already drawn when they blend over it.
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
    std::sort(seeThrough.begin(), seeThrough.end(),
              [&](const MeshItem* a, const MeshItem* b) { return distance2(a) > distance2(b); });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    meshProgram_.use();
    setLighting(meshProgram_, scene);
    glActiveTexture(GL_TEXTURE0);
    const int mvpAt = meshProgram_.uniform("uMvp"), normalAt = meshProgram_.uniform("uNormalMatrix"),
              colorAt = meshProgram_.uniform("uColor"), worldAt = meshProgram_.uniform("uModel"),
              glowAt = meshProgram_.uniform("uGlow");
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    auto drawItem = [&](const MeshItem& item) {
        const Mat4 mvp = viewProjection * item.model;
        const Mat4 normal = item.model.normalMatrix();
        glUniformMatrix4fv(mvpAt, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(normalAt, 1, GL_FALSE, normal.m.data());
        glUniformMatrix4fv(worldAt, 1, GL_FALSE, item.model.m.data());
        glUniform1i(glowAt, item.shape == PrimitiveShape::Ring ? 1 : 0);
        glUniform4f(colorAt, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindTexture(GL_TEXTURE_2D, textures.get(item.texture.get()).id);
        const Mesh& m = meshes_[static_cast<std::size_t>(item.shape)];
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshItem* item : opaque) drawItem(*item);
    drawModels(scene, models, textures);
    meshProgram_.use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshItem* item : seeThrough) drawItem(*item);
    glDepthMask(GL_TRUE);
}

const GlScenePass::GpuModel& GlScenePass::gpuModel(const Model& model) {
    if (auto it = models_.find(&model); it != models_.end()) return it->second;
    GpuModel& gpu = models_[&model];
    if (!model.texture.empty()) gpu.texture = std::make_shared<Texture>(Texture{model.name, model.texture, 0, 0});
    Mesh& m = gpu.mesh;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.vertices.size() * sizeof(ModelVertex)),
                 model.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * sizeof(std::uint32_t)),
                 model.indices.data(), GL_STATIC_DRAW);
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
    m.indexCount = static_cast<int>(model.indices.size());
    return gpu;
}

void GlScenePass::drawModels(const SceneView& scene, const std::vector<const MeshItem*>& items, GlTextures& textures) {
    if (items.empty()) return;
    modelProgram_.use();
    setLighting(modelProgram_, scene);
    glUniform1i(modelProgram_.uniform("uDye"), 1);
    const Mat4 viewProjection = scene.view.projection * scene.view.view;
    glUniformMatrix4fv(modelProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    const int modelAt = modelProgram_.uniform("uModel"), jointsAt = modelProgram_.uniform("uJoints[0]"),
              skinnedAt = modelProgram_.uniform("uSkinned"), colorAt = modelProgram_.uniform("uColor");
    for (const MeshItem* item : items) {
        const GpuModel& gpu = gpuModel(*item->asset);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, item->model.m.data());
        const bool skinned = !item->skin.empty() && item->skin.size() <= static_cast<std::size_t>(kMaxJoints);
        glUniform1i(skinnedAt, skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(jointsAt, static_cast<GLsizei>(item->skin.size()), GL_FALSE, item->skin.front().data());
        glUniform4f(colorAt, item->color.r, item->color.g, item->color.b, item->color.a);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures.get(item->texture.get()).id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.get(gpu.texture.get()).id);
        glBindVertexArray(gpu.mesh.vao);
        glDrawElements(GL_TRIANGLES, gpu.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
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
