/*
 * Draws the 3D part of a frame: matrices for repeated models are sent to the GPU, the sun's shadow
 * map is refreshed, the target is cleared, and then come models, their repeated copies, terrain,
 * opaque shapes, sky, see-through shapes and particles. The order carries meaning, since the
 * shadow step and the later copies read ranges recorded by the upload, and the lit programs read
 * the matrix the shadow step leaves behind. Model and terrain meshes are uploaded on first use and
 * kept between frames. init() must have succeeded, with the same GL context current, before
 * drawing.
 */
#include "engine/render/GlScenePass.h"

#include "engine/render/GlTextures.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/SkyHorizon.h"
#include "engine/visual/PrimitiveMesh.h"
#include "engine/visual/TerrainMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace wr {

namespace {

using namespace shaders;

// init() uploads one mesh for each shape listed here and stores it under the enum's value, which
// is how drawMeshes finds it. A new shape has to be added to this list or its slot holds no mesh.
constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box,      PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Plane,  PrimitiveShape::Ring};

// Texture units: the main texture, a model's dye, the sun's shadow map.
constexpr int kDyeUnit = 1, kShadowUnit = 2;
// Where a copy's matrix is read by the instanced shaders: four columns from here on.
constexpr unsigned kInstanceAttribute = 6;
// One 4 by 4 matrix is 64 bytes, which is also the stride between two copies in the instance
// buffer.
constexpr std::size_t kMatrixBytes = 16 * sizeof(float);

void setColor(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

// One attribute of an interleaved vertex, read by the shader as floats: stored as floats,
// or as integers taken as they are or, `normalized`, as 0..1.
struct Attribute {
    unsigned location;
    int size;
    std::size_t offset;
    GLenum type = GL_FLOAT;
    bool normalized = false;
};

// `count` vertices `stride` bytes apart with these attributes, and their triangles.
GlMesh upload(const void* vertices, std::size_t count, std::size_t stride, const std::vector<std::uint32_t>& indices,
              std::initializer_list<Attribute> attributes) {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), vertices, GL_STATIC_DRAW);
    // The element buffer's binding is part of the vertex array's state, so the array has to be
    // bound before this line; a later draw then needs to bind the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // This call records whichever buffer is bound to GL_ARRAY_BUFFER now, so the vertex buffer
        // may be unbound or replaced by another afterwards without disturbing the mesh.
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<void*>(a.offset));
    }
    m.indexCount = static_cast<int>(indices.size());
    return m;
}

GlMesh uploadPrimitive(const MeshData& data) {
    return upload(data.vertices.data(), data.vertices.size(), sizeof(MeshVertex), data.indices,
                  {{0, 3, offsetof(MeshVertex, position)},
                   {1, 3, offsetof(MeshVertex, normal)},
                   {2, 2, offsetof(MeshVertex, uv)}});
}

// A model's vertex as the GPU keeps it: 48 bytes instead of 80. Colours were 8-bit to
// begin with; a skin has far fewer than 256 joints (only 32 are skinned at all); weights
// keep 16 bits, so the four still sum to 1 within 0.00003.
struct GpuModelVertex {
    // The sizes add up as 12 + 12 + 8 + 4 + 4 + 8 bytes. Every field is a multiple of four bytes
    // long, so no padding creeps in between them.
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    std::array<std::uint8_t, 4> color;
    std::array<std::uint8_t, 4> joints;
    std::array<std::uint16_t, 4> weights;
};

// Packs into a temporary array that can go once glBufferData has copied it. Attributes 0 to 5 are
// taken here, which is why the matrix of a repeated copy starts at 6.
GlMesh uploadModelMesh(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    std::vector<GpuModelVertex> packed(vertices.size());
    // Clamping comes before scaling so the narrowing casts cannot wrap round. A colour of 0.5
    // becomes 127.5 and rounds to 128; a weight of 0.25 becomes 16384 of 65535.
    auto unit = [](float v, float most) { return std::lround(std::clamp(v, 0.0f, 1.0f) * most); };
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const ModelVertex& v = vertices[i];
        GpuModelVertex& p = packed[i];
        p.position = v.position;
        p.normal = v.normal;
        p.uv = v.uv;
        for (std::size_t k = 0; k < 4; ++k) {
            p.color[k] = static_cast<std::uint8_t>(unit(v.color[k], 255));
            // A joint is an index, not a share: 7.0 is stored as 7 and, being uploaded without
            // normalizing, reaches the shader as 7.0 again.
            p.joints[k] = static_cast<std::uint8_t>(std::clamp(v.joints[k], 0.0f, 255.0f));
            p.weights[k] = static_cast<std::uint16_t>(unit(v.weights[k], 65535));
        }
    }
    return upload(packed.data(), packed.size(), sizeof(GpuModelVertex), indices,
                  {{0, 3, offsetof(GpuModelVertex, position)},
                   {1, 3, offsetof(GpuModelVertex, normal)},
                   {2, 2, offsetof(GpuModelVertex, uv)},
                   {3, 4, offsetof(GpuModelVertex, color), GL_UNSIGNED_BYTE, true},
                   {4, 4, offsetof(GpuModelVertex, joints), GL_UNSIGNED_BYTE, false},
                   {5, 4, offsetof(GpuModelVertex, weights), GL_UNSIGNED_SHORT, true}});
}

// GL ignores the name 0, so a mesh that was not uploaded may be released too, and the reset makes
// a second release harmless.
void release(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m = {};
}

// The pieces are joined in the order given with nothing put between them, so what a later piece
// uses has to come from an earlier one.
std::string compose(std::initializer_list<const char*> pieces) {
    std::string source;
    for (const char* piece : pieces) source += piece;
    return source;
}

// The projection with its far plane pulled in to `farthest` when that is nearer: everything
// beyond the haze's end is the haze's colour, which the sky below the horizon already is,
// so the land and the scenery out there need not be drawn.
Mat4 clippedAt(Mat4 projection, float farthest) {
    // Only a perspective projection (w from z) has a far plane worth moving.
    if (projection.at(3, 2) != 1.0f || projection.at(3, 3) != 0.0f) return projection;
    const float a = projection.at(2, 2), b = projection.at(2, 3);
    // Solves the two matrix entries back for the planes. With near 1 and far 100, a is 101/99 and
    // b is -200/99: -b / (a + 1) gives 1 and -b / (a - 1) gives 100.
    const float nearPlane = -b / (a + 1), farPlane = -b / (a - 1);
    // The comparisons are negated so that a NaN also keeps the projection as it was. A distance at
    // or barely past the near plane is refused because the divisions below would blow up, and one
    // beyond the far plane because it would push that plane out.
    if (!(farthest > nearPlane * 1.01f) || !(farthest < farPlane)) return projection;
    // Pulling the far plane of that example in to 50 makes the entries 51/49 and -100/49. The x
    // and y rows are untouched, so nothing moves on the screen.
    projection.at(2, 2) = (farthest + nearPlane) / (farthest - nearPlane);
    projection.at(2, 3) = -2.0f * farthest * nearPlane / (farthest - nearPlane);
    return projection;
}

// A model's skin goes to the driver as one array of matrices straight from the vector.
static_assert(sizeof(Mat4) == kMatrixBytes);

// Both the shadow and the model drawing ask this, so an item and its shadow agree. A skin with
// more than kMaxJoints matrices is drawn unskinned, as is an item with none, since the count goes
// straight to glUniformMatrix4fv.
bool skinnedItem(const MeshItem& item) {
    return !item.skin.empty() && item.skin.size() <= static_cast<std::size_t>(kMaxJoints);
}

} // namespace

// Needs the GL context still current. The meshes are plain names without an owner of their own, so
// they are released by hand; the programs delete themselves.
GlScenePass::~GlScenePass() {
    for (auto& [model, gpu] : models_) {
        release(gpu.mesh);
        release(gpu.middle);
        release(gpu.far);
    }
    for (GlMesh& m : meshes_) release(m);
    for (GpuTerrain& t : terrains_) release(t.mesh);
    release(disc_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &pointVao_);
    glDeleteBuffers(1, &pointVbo_);
}

bool GlScenePass::init(bool gles, std::string& problem) {
    gles_ = gles;
    // The define goes in front of the shader text, but GlProgram::build puts the version line
    // ahead of it, as GLSL demands.
    const std::string instanced = "#define INSTANCED\n";
    const std::string meshVertex = compose({kLight, kMeshVertex});
    const std::string meshFragment = compose({kHaze, kSunShare, kMeshFragment});
    const std::string shadowVertex = compose({kSkin, kShadowVertex});
    // The chain stops at the first program that does not build, so `problem` holds that one's log.
    // Slot 0 draws plain shapes and slot 1 textured ones, the index drawMeshes works out from the
    // item.
    if (!meshPrograms_[0].build(meshVertex, meshFragment, gles, problem) ||
        !meshPrograms_[1].build(meshVertex, "#define TEXTURED\n" + meshFragment, gles, problem) ||
        !skyProgram_.build(kSkyVertex, kSkyFragment, gles, problem) ||
        !terrainProgram_.build(compose({kLight, kHaze, kTerrainVertex}), compose({kSunShare, kTerrainFragment}), gles,
                               problem) ||
        !shadowProgram_.build(shadowVertex, kShadowFragment, gles, problem) ||
        !instancedShadowProgram_.build(instanced + shadowVertex, kShadowFragment, gles, problem) ||
        !pointProgram_.build(kPointVertex, kPointFragment, gles, problem))
        return false;
    const std::string modelVertex = compose({kSkin, kLight, kHaze, kModelVertex});
    const std::string modelFragment = compose({kSunShare, kModelFragment});
    // The index is a set of bits, and drawModels puts together the same bits to choose a program.
    // With both set, the source gets both defines; with neither, none.
    for (std::size_t variant = 0; variant < modelPrograms_.size(); ++variant) {
        std::string defines;
        if (variant & kCoat) defines += "#define COAT\n";
        if (variant & kDyed) defines += "#define DYED\n";
        if (!modelPrograms_[variant].build(modelVertex, defines + modelFragment, gles, problem)) return false;
    }
    // Repeated copies carry no dye of their own, so the coat is the one choice here.
    for (std::size_t variant = 0; variant < instancedPrograms_.size(); ++variant) {
        const std::string defines = variant & kCoat ? "#define COAT\n" : "";
        if (!instancedPrograms_[variant].build(instanced + modelVertex, defines + modelFragment, gles, problem))
            return false;
    }
    for (PrimitiveShape shape : kShapes)
        meshes_[static_cast<std::size_t>(shape)] = uploadPrimitive(makePrimitiveMesh(shape));
    // This flat mesh replaces the shape's own mesh for items marked `shade`.
    disc_ = uploadPrimitive(makeDisc(16));
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits split the sun's depth range into steps far finer than the map's texels are
    // wide, at half the memory of 24 (a software driver keeps those in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // The texture has a single level, so the filter must not be a mipmap one, or GL would treat
    // the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now gives the outcome of a comparison instead of a depth: 1 where the point is no
    // farther from the sun than what the map recorded, 0 where something nearer covers it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth and no colour. Desktop GL may call it incomplete while a draw or
    // read buffer still names a colour attachment.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Without a shadow map the world is drawn unshadowed, with patches of shade.
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        // Zero is what drawShadowMap checks before it does anything, so a missing map does not
        // fail init().
        shadowFramebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &pointVao_);
    glGenBuffers(1, &pointVbo_);
    // The particle layout is recorded once. drawParticles later replaces the buffer's contents
    // under the same name, so these pointers stay right.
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
    // The haze's end may cut the view short when there is a sky, because the ground colour then
    // fills what is left out. Without one, the camera's own far plane stands.
    projection_ = scene.view.sky ? clippedAt(scene.view.projection, scene.light.fogEnd) : scene.view.projection;
    viewProjection_ = projection_ * scene.view.view;
    // Comes before the shadow map and the meshes, since both look up their copies in
    // instanceRanges_ by the item's position in the scene's list.
    uploadInstances(scene);
    // Comes before the meshes, which sample the map through lightViewProjection_. It puts the
    // framebuffer and viewport back, so the clear that follows hits the scene's target.
    drawShadowMap(scene);
    clear(scene.view);
    drawMeshes(scene, textures);
    drawParticles(scene, particles, viewport);
    // With no vertex array bound, an element buffer bound by later code cannot replace the one
    // stored in the last mesh.
    glBindVertexArray(0);
}

void GlScenePass::clear(const ViewSetup& view) {
    Color c = view.clearFlags == CameraClearFlags::DepthOnly ? Color::black() : view.background;
    // Below the horizon, the sky is its ground colour: cleared to it, so only the part above
    // is drawn.
    if (view.sky) c = view.sky->ground;
    glClearColor(c.r, c.g, c.b, 1);
    // glClear obeys the depth mask: if an earlier draw had left depth writes off, the old depths
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Makes the program current and gives it what is the same for the whole frame, so callers run it
// whenever they switch programs and then set the values of the single item. Texture unit 0 is
// active on return, and the callers bind their main texture relying on that.
void GlScenePass::useLit(const GlProgram& program, const SceneView& scene) const {
    program.use();
    const LightSetup& light = scene.light;
    glUniform3f(program.uniform("uLightDirection"), light.direction.x, light.direction.y, light.direction.z);
    setColor(program.uniform("uLightColor"), light.color);
    setColor(program.uniform("uAmbient"), light.ambient);
    glUniform3f(program.uniform("uEye"), scene.view.eye.x, scene.view.eye.y, scene.view.eye.z);
    setColor(program.uniform("uFogColor"), light.fogColor);
    // The end is kept at least 1 past the start: a start and end of 50 become 50 to 51, so the
    // shader has no range of zero width to divide by.
    glUniform2f(program.uniform("uFogRange"), light.fogStart, std::max(light.fogEnd, light.fogStart + 1));
    glUniform1i(program.uniform("uTexture"), 0);
    glUniform1i(program.uniform("uDye"), kDyeUnit);
    glUniform1f(program.uniform("uTime"), scene.time);
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
    // Clip space to the map's 0..1; without a map, every point falls outside it and is lit.
    Mat4 toMap = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scaling({0.5f, 0.5f, 0.5f}) * lightViewProjection_;
    if (!shadowReady_) toMap = Mat4::translation({-10, -10, -10});
    glUniformMatrix4fv(program.uniform("uShadowMatrix"), 1, GL_FALSE, toMap.m.data());
    glUniform1i(program.uniform("uShadow"), kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
}

// Lays the matrices of all copies end to end in one buffer and notes where each list starts,
// counted in matrices. An item with 3 near, 2 far and 4 casters gets starts 0, 3 and 5, and the
// next item begins at 9. An empty list still gets a start, so the ranges keep step with
// scene.instanced.
void GlScenePass::uploadInstances(const SceneView& scene) {
    instanceRanges_.clear();
    std::vector<float> matrices;
    auto add = [&](const std::vector<Mat4>& list) {
        const std::size_t first = matrices.size() / 16;
        for (const Mat4& m : list) matrices.insert(matrices.end(), m.m.begin(), m.m.end());
        return first;
    };
    for (const InstancedItem& item : scene.instanced) {
        InstanceRange range;
        range.near = add(item.near);
        range.far = add(item.far);
        range.casters = add(item.casters);
        instanceRanges_.push_back(range);
    }
    // The buffer then keeps old contents, but they are not read: the lists are empty and
    // drawCopies returns on a count of 0.
    if (matrices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting for
    // draws that still read the last frame's matrices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(float)), matrices.data(),
                 GL_STREAM_DRAW);
}

// `first` counts matrices in the instance buffer. The attribute pointers are moved to that place
// before the draw, because GL 3.3 and ES 3.0 have no instanced draw that takes a first copy.
void GlScenePass::drawCopies(const GlMesh& mesh, std::size_t first, std::size_t count) {
    if (count == 0 || mesh.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned at = kInstanceAttribute + column;
        glEnableVertexAttribArray(at);
        // Starting at matrix 5, column 2 lies at 5 * 64 + 2 * 16 = 352 bytes.
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(kMatrixBytes),
                              reinterpret_cast<void*>(first * kMatrixBytes + column * 4 * sizeof(float)));
        // A divisor of 1 moves the attribute on once per copy; at 0 it would move on with each
        // vertex.
        glVertexAttribDivisor(at, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    // The same vertex array draws single models too, which read no matrix per copy.
    for (unsigned column = 0; column < 4; ++column) glDisableVertexAttribArray(kInstanceAttribute + column);
}

namespace {

// From world space to the sun's view of the ground about `centre`: x and y across the
// reach, z along the light, all in -1..1. The centre moves in whole texels of the map, so
// the shadows' edges hold still as the camera moves.
Mat4 sunViewProjection(const LightSetup& light, int mapSize) {
    // A direction too short to normalize is replaced by light from straight above.
    const Vec3 direction = light.direction.lengthSquared() > 1e-6f ? light.direction.normalized() : Vec3{0, -1, 0};
    // A sun nearly overhead is almost parallel to the usual up vector, which would leave the
    // rotation about its axis undefined, so the z axis takes over.
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up();
    const Quat facing = Quat::lookRotation(direction, up);
    const float reach = light.shadowRadius, depth = 160;
    Mat4 view = Mat4::view({0, 0, 0}, facing);
    Vec3 centre = view.transformPoint(light.shadowCentre);
    // A reach of 32 on a map 1024 texels wide gives 64 / 1024 = 0.0625 units a texel. A centre at
    // x = 10.04 is then 160.64 texels along and is moved to texel 161, at 10.0625.
    const float texel = 2 * reach / static_cast<float>(mapSize);
    // The rounding happens in a view anchored at the world's origin, so its grid depends on the
    // sun's direction and not on the camera. Depth is not rounded; it is set back by half the
    // range, which puts the centre at 80 of 160 and so at 0 in clip space.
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
    // A radius of 0 would also be divided by when the sun's projection is built. Marking the map
    // not ready makes the next usable sun draw a new one at once.
    if (!shadowFramebuffer_ || scene.light.shadowRadius <= 0) {
        shadowReady_ = false;
        return;
    }
    // The map is drawn every second frame and kept, with the matrix it was drawn with, for
    // the frame between: still things cast the same shadow, and a moving one's shadow a
    // frame behind is not seen at 60 frames a second. A new sun is drawn at once.
    const std::array<float, 4> sun{scene.light.direction.x, scene.light.direction.y, scene.light.direction.z,
                                   scene.light.shadowRadius};
    // The counter is stepped last in the chain, so it moves only for a ready map under an
    // unchanged sun: from 0 it goes to 1 and the map is kept, then to 2 and it is redrawn. The
    // shadow centre is not compared; a kept map is still read with the matrix it was drawn with,
    // so its shadows stay in place while the camera moves.
    const bool kept = shadowReady_ && sun == shadowSun_ && (++shadowFrame_ & 1) != 0;
    if (kept) return;
    shadowSun_ = sun;
    // The target is not necessarily the window, as the renderer may have bound its smaller
    // framebuffer, so the current one is asked for and put back at the end.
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
    // With both sides of a triangle drawn, the winding of a model makes no difference to its
    // shadow.
    glDisable(GL_CULL_FACE);
    // Pushed away from the sun a little, so the ground does not shade itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadowProgram_.use();
    glUniformMatrix4fv(shadowProgram_.uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection_.m.data());
    const int modelAt = shadowProgram_.uniform("uModel"), skinnedAt = shadowProgram_.uniform("uSkinned"),
              jointsAt = shadowProgram_.uniform("uJoints[0]");
    for (const MeshItem& item : scene.meshes) {
        // Shapes without a model cast nothing into the map. A model that is partly see-through
        // casts a full shadow, since its alpha is tested for 0 alone.
        if (!item.asset || !item.casts || item.color.a <= 0) continue;
        const GpuModel& gpu = gpuModel(*item.asset);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.m.data());
        const bool skinned = skinnedItem(item);
        glUniform1i(skinnedAt, skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(jointsAt, static_cast<GLsizei>(item.skin.size()), GL_FALSE, item.skin.front().m.data());
        // A shadow is soft at the edges anyway: the far mesh casts it.
        const GlMesh& mesh = gpu.far.indexCount > 0 ? gpu.far : gpu.mesh;
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    instancedShadowProgram_.use();
    glUniformMatrix4fv(instancedShadowProgram_.uniform("uLightViewProjection"), 1, GL_FALSE,
                       lightViewProjection_.m.data());
    // The casters are a list apart from the near and far copies, so a copy that is not drawn
    // itself can still throw its shadow into the picture.
    for (std::size_t i = 0; i < scene.instanced.size(); ++i) {
        const InstancedItem& item = scene.instanced[i];
        const GpuModel& gpu = gpuModel(*item.asset);
        drawCopies(gpu.far.indexCount > 0 ? gpu.far : gpu.mesh, instanceRanges_[i].casters, item.casters.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    shadowReady_ = true;
}

void GlScenePass::drawSky(Vec3 eye, const SkyGradient& sky) {
    const Mat4 inverse = viewProjection_.inverse();
    // Takes three points of the far plane back to world space. The ray through screen point (x, y)
    // is then centre + x * right + y * up, which the shader can work out without a matrix.
    const Vec3 centre = inverse.transformPoint({0, 0, 1}) - eye;
    const Vec3 right = inverse.transformPoint({1, 0, 1}) - eye - centre;
    const Vec3 up = inverse.transformPoint({0, 1, 1}) - eye - centre;
    // The heights of the three rays are enough to find the part of the screen that looks above the
    // horizon. No corners means the camera sees ground alone, and the cleared colour already shows
    // that.
    const std::vector<Vec2> corners = aboveHorizon(centre.y, right.y, up.y);
    if (corners.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass as well, so a sky placed at the far plane still fills pixels that the
    // clear left at 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.use();
    // The corners are handed over as one run of floats, which relies on Vec2 being just its x and
    // y.
    glUniform2fv(skyProgram_.uniform("uCorners[0]"), static_cast<GLsizei>(corners.size()), &corners.front().x);
    glUniform3f(skyProgram_.uniform("uRayCentre"), centre.x, centre.y, centre.z);
    glUniform3f(skyProgram_.uniform("uRayRight"), right.x, right.y, right.z);
    glUniform3f(skyProgram_.uniform("uRayUp"), up.x, up.y, up.z);
    setColor(skyProgram_.uniform("uZenith"), sky.zenith);
    setColor(skyProgram_.uniform("uHorizon"), sky.horizon);
    // The corners come from a uniform and no attribute is read, but a core profile still refuses
    // to draw without a vertex array bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
    glDepthMask(GL_TRUE);
}

void GlScenePass::drawMeshes(const SceneView& scene, GlTextures& textures) {
    // Opaque things go nearest first, so the depth test turns away the pixels they hide
    // before those are shaded, and the sky fills only what is left. See-through meshes go
    // last, farthest first, and leave the depth buffer alone, so what is behind them is
    // already drawn when they blend over it.
    std::vector<const MeshItem*> opaque, seeThrough, models;
    // Sorts the items into the three lists. An item with a model joins the models whatever its
    // shape, and a ring counts as see-through even at full alpha.
    for (const MeshItem& item : scene.meshes) {
        if (item.color.a <= 0) continue;
        if (item.asset) {
            models.push_back(&item);
            continue;
        }
        (item.color.a < 1 || item.shape == PrimitiveShape::Ring ? seeThrough : opaque).push_back(&item);
    }
    // Measured from the eye to the item's origin, the translation column of its matrix. The square
    // gives the same order as the distance and saves the root.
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
    drawInstanced(scene, textures);
    glFrontFace(GL_CCW);
    // The terrain is drawn with both faces showing, so it does not depend on the winding set for
    // the models or the shapes.
    glDisable(GL_CULL_FACE);
    drawTerrains(scene, textures);
    glEnable(GL_CULL_FACE);
    // Remembers the program in use so that neighbours in the list which share one do not send the
    // light and fog again.
    const GlProgram* current = nullptr;
    auto drawItem = [&](const MeshItem& item) {
        const GlProgram& program = meshPrograms_[item.texture ? 1 : 0];
        if (current != &program) {
            current = &program;
            useLit(program, scene);
        }
        const Mat4 mvp = viewProjection_ * item.model;
        const Mat4 normal = item.model.normalMatrix();
        glUniformMatrix4fv(program.uniform("uMvp"), 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, normal.m.data());
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, item.model.m.data());
        glUniform1i(program.uniform("uGlow"), item.shape == PrimitiveShape::Ring ? 1 : 0);
        glUniform1i(program.uniform("uWater"), item.water ? 1 : 0);
        glUniform4f(program.uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
        if (item.texture) glBindTexture(GL_TEXTURE_2D, textures.get(item.texture.get()).id);
        const GlMesh& m = item.shade ? disc_ : meshes_[static_cast<std::size_t>(item.shape)];
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const MeshItem* item : opaque) drawItem(*item);
    glDisable(GL_CULL_FACE);
    if (scene.view.sky) drawSky(scene.view.eye, *scene.view.sky);
    // The sky has switched to its own program, so the remembered one is no longer current. Without
    // this reset, the first see-through item could skip useLit and send its uniforms to the sky's
    // program.
    current = nullptr;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off but the test stays on: solid things in front still hide a see-through
    // one, while it cannot hide what is blended after it.
    glDepthMask(GL_FALSE);
    for (const MeshItem* item : seeThrough) drawItem(*item);
    glDepthMask(GL_TRUE);
}

// The upload has to come first, since it reads the very vectors emptied below. From then on the
// GPU copy is found by the model's address, so the model has to stay where it is; a copy of it
// elsewhere would be uploaded with no vertices.
void GlScenePass::keepOnGpu(Model& model) {
    gpuModel(model);
    // Swapped out, not cleared: a cleared vector keeps its storage.
    std::vector<ModelVertex>().swap(model.vertices);
    std::vector<std::uint32_t>().swap(model.indices);
    std::vector<ModelVertex>().swap(model.far.vertices);
    std::vector<ModelVertex>().swap(model.middle.vertices);
}

// Uploads a model the first time it is seen and afterwards finds it by address. Changes to its
// vertices after that are not picked up, and one address has to keep meaning the same model for as
// long as this pass lives.
const GlScenePass::GpuModel& GlScenePass::gpuModel(const Model& model) {
    if (auto it = models_.find(&model); it != models_.end()) return it->second;
    GpuModel& gpu = models_[&model];
    if (!model.texture.empty()) gpu.texture = std::make_shared<Texture>(Texture{model.name, model.texture, 0, 0});
    gpu.mesh = uploadModelMesh(model.vertices, model.indices);
    // A level the model lacks keeps an index count of 0, which the draws take as the sign to use
    // the full mesh.
    if (!model.far.indices.empty()) gpu.far = uploadModelMesh(model.far.vertices, model.far.indices);
    if (!model.middle.indices.empty()) gpu.middle = uploadModelMesh(model.middle.vertices, model.middle.indices);
    return gpu;
}

// Fields are matched by identity, not contents, and the entry shares ownership, so the address
// cannot be reused by another field while it is listed. The grass colour is baked into the
// vertices on the first build. Use the returned reference before the next call, which may grow the
// list and move its entries.
const GlScenePass::GpuTerrain& GlScenePass::terrainMesh(const std::shared_ptr<const Heightfield>& field, Color grass) {
    for (const GpuTerrain& known : terrains_)
        if (known.field == field) return known;
    TerrainMesh built = buildTerrainMesh(*field, grass);
    GpuTerrain gpu;
    gpu.field = field;
    gpu.mesh = upload(built.vertices.data(), built.vertices.size(), sizeof(TerrainVertex), built.indices,
                      {{0, 3, offsetof(TerrainVertex, position)},
                       {1, 3, offsetof(TerrainVertex, normal)},
                       {2, 3, offsetof(TerrainVertex, color)}});
    gpu.chunks = std::move(built.chunks);
    terrains_.push_back(std::move(gpu));
    return terrains_.back();
}

void GlScenePass::drawTerrains(const SceneView& scene, GlTextures& textures) {
    // A ground no longer shown lets its GPU copy go.
    std::erase_if(terrains_, [&](GpuTerrain& entry) {
        // The test also frees the mesh, which works because erase_if runs it exactly once per
        // entry. Entries are compared by field, so two items sharing a ground share its mesh.
        const bool shown = std::any_of(scene.terrains.begin(), scene.terrains.end(),
                                       [&](const TerrainItem& t) { return t.field == entry.field; });
        if (!shown) release(entry.mesh);
        return !shown;
    });
    if (scene.terrains.empty()) return;
    useLit(terrainProgram_, scene);
    // Only the chunks in view, each only as fine as the screen can tell, nearest first
    // so hills hide what lies behind them before it is shaded.
    const ViewVolume seen = viewVolumeOf(scene.view, scene.light.fogEnd);
    GLint viewport[4] = {};
    // The height is read back from GL because the scene may be drawn into a smaller picture than
    // the window; the level of detail then fits the pixels really drawn.
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const TerrainItem& t : scene.terrains) {
        const GpuTerrain& gpu = terrainMesh(t.field, t.color);
        const std::vector<TerrainPatch> patches =
            terrainPatchesSeen(gpu.chunks, seen, scene.view.projection.at(1, 1), static_cast<float>(viewport[3]));
        glUniform1f(terrainProgram_.uniform("uTile"), t.tile);
        glBindTexture(GL_TEXTURE_2D, textures.get(t.texture.get()).id);
        if (t.texture) {
            // Wrapping belongs to the texture, not to the draw, so it is set after the bind.
            // Repeating lets coordinates past 1 start the picture again.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        glBindVertexArray(gpu.mesh.vao);
        for (const TerrainPatch& patch : patches) {
            const IndexRange& range =
                gpu.chunks[static_cast<std::size_t>(patch.chunk)].lods[static_cast<std::size_t>(patch.lod)];
            // All chunks and their levels lie in one element buffer, so a patch is a stretch of
            // it. The offset is in bytes: first index 300 starts at 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(range.first * sizeof(std::uint32_t)));
        }
    }
}

void GlScenePass::drawModels(const SceneView& scene, const std::vector<const MeshItem*>& items, GlTextures& textures) {
    const GlProgram* current = nullptr;
    for (const MeshItem* item : items) {
        const GpuModel& gpu = gpuModel(*item->asset);
        // The coat is the model's own texture and the dye is the item's; together they give the
        // variant that init() built under the same bits.
        const GlProgram& program = modelPrograms_[(gpu.texture ? kCoat : 0) | (item->texture ? kDyed : 0)];
        if (current != &program) {
            current = &program;
            useLit(program, scene);
        }
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, item->model.m.data());
        const bool skinned = skinnedItem(*item);
        glUniform1i(program.uniform("uSkinned"), skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(program.uniform("uJoints[0]"), static_cast<GLsizei>(item->skin.size()), GL_FALSE,
                               item->skin.front().m.data());
        glUniform4f(program.uniform("uColor"), item->color.r, item->color.g, item->color.b, item->color.a);
        if (item->texture) {
            // The dye goes to its own unit, and unit 0 is made active again because the coat's
            // bind just below, and later draws, expect it.
            glActiveTexture(GL_TEXTURE0 + kDyeUnit);
            glBindTexture(GL_TEXTURE_2D, textures.get(item->texture.get()).id);
            glActiveTexture(GL_TEXTURE0);
        }
        if (gpu.texture) glBindTexture(GL_TEXTURE_2D, textures.get(gpu.texture.get()).id);
        // A level that was not uploaded falls back to the full mesh, not to the next coarser or
        // finer one.
        const GlMesh& mesh = item->detail == ModelDetail::Far && gpu.far.indexCount > 0         ? gpu.far
                             : item->detail == ModelDetail::Middle && gpu.middle.indexCount > 0 ? gpu.middle
                                                                                                : gpu.mesh;
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlScenePass::drawInstanced(const SceneView& scene, GlTextures& textures) {
    for (std::size_t i = 0; i < scene.instanced.size(); ++i) {
        const InstancedItem& item = scene.instanced[i];
        // An item may have casters alone; its shadow is already in the map and there is nothing
        // more to draw.
        if (item.near.empty() && item.far.empty()) continue;
        const GpuModel& gpu = gpuModel(*item.asset);
        const GlProgram& program = instancedPrograms_[gpu.texture ? kCoat : 0];
        useLit(program, scene);
        // White leaves the model's colours as they are. The value is shared by the whole draw, so
        // copies cannot be tinted one by one.
        glUniform4f(program.uniform("uColor"), 1, 1, 1, 1);
        if (gpu.texture) glBindTexture(GL_TEXTURE_2D, textures.get(gpu.texture.get()).id);
        drawCopies(gpu.mesh, instanceRanges_[i].near, item.near.size());
        // Without a far mesh the distant copies use the full one, so they cost more but do not
        // vanish.
        drawCopies(gpu.far.indexCount > 0 ? gpu.far : gpu.mesh, instanceRanges_[i].far, item.far.size());
    }
}

void GlScenePass::drawParticles(const SceneView& scene, const std::vector<ParticlePoint>& particles, Vec2 viewport) {
    if (particles.empty()) return;
    // Core profile sizes points only when asked to; ES always takes gl_PointSize.
    if (!gles_) glEnable(GL_PROGRAM_POINT_SIZE);
    // Particles are hidden by solid things but do not write depth, so they do not cut holes in one
    // another. They blend in the order of the list.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    pointProgram_.use();
    glUniformMatrix4fv(pointProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection_.m.data());
    // How many pixels one unit spans at a distance of 1. With a 60 degree view the entry is about
    // 1.732, so a viewport 720 high gives 1.732 * 360, about 624.
    glUniform1f(pointProgram_.uniform("uPixelsAtOneMetre"), scene.view.projection.at(1, 1) * viewport.y * 0.5f);
    glBindVertexArray(pointVao_);
    // The vertex array remembers the buffer for its attributes but not the GL_ARRAY_BUFFER
    // binding, which the upload below writes through.
    glBindBuffer(GL_ARRAY_BUFFER, pointVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(ParticlePoint)), particles.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particles.size()));
    glDepthMask(GL_TRUE);
}

} // namespace wr
