#pragma once

#include "engine/base/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/visual/ParticleVisuals.h"
#include "engine/visual/SceneView.h"
#include "engine/visual/TerrainMesh.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wr {

class GlTextures;

// A mesh's GPU copy: its vertex array, buffers and the count of indices to draw.
struct GlMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
};

// Draws the 3D part of a frame: the sun's shadow map, the clear or the sky gradient, the
// models, their instanced copies, the land and the primitives with one directional light
// and ambient (opaque ones first, then the see-through ones from far to near), and the
// particles as round points that fade out.
class GlScenePass {
public:
    GlScenePass() = default;
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;
    ~GlScenePass();

    bool init(bool gles, std::string& problem);
    void draw(const SceneView& scene, const std::vector<ParticlePoint>& particles, GlTextures& textures, Vec2 viewport);
    // Makes `model`'s GPU copy now and empties its vertex lists, which nothing in a window
    // reads again: the model's other data (joints, clips, bounds) stays.
    void keepOnGpu(Model& model);

private:
    struct GpuModel {
        GlMesh mesh, middle, far;
        std::shared_ptr<const Texture> texture;
    };
    // A ground's GPU copy with its chunks' bounds and index ranges.
    struct GpuTerrain {
        std::shared_ptr<const Heightfield> field;
        GlMesh mesh;
        std::vector<TerrainChunk> chunks;
    };
    // Where each instanced item's matrices start in the frame's instance buffer.
    struct InstanceRange {
        std::size_t near = 0, far = 0, casters = 0;
    };

    void clear(const ViewSetup& view);
    void drawSky(Vec3 eye, const SkyGradient& sky);
    void drawMeshes(const SceneView& scene, GlTextures& textures);
    void drawShadowMap(const SceneView& scene);
    void drawTerrains(const SceneView& scene, GlTextures& textures);
    const GpuTerrain& terrainMesh(const std::shared_ptr<const Heightfield>& field, Color grass);
    void drawModels(const SceneView& scene, const std::vector<const MeshItem*>& items, GlTextures& textures);
    void drawInstanced(const SceneView& scene, GlTextures& textures);
    void uploadInstances(const SceneView& scene);
    void drawCopies(const GlMesh& mesh, std::size_t first, std::size_t count);
    const GpuModel& gpuModel(const Model& model);
    void drawParticles(const SceneView& scene, const std::vector<ParticlePoint>& particles, Vec2 viewport);
    // Puts `program` in use with the frame's light, haze, view and shadow map.
    void useLit(const GlProgram& program, const SceneView& scene) const;

    bool gles_ = false;
    // This frame's projection, its far plane at the haze's end, and with the view.
    Mat4 projection_, viewProjection_;
    // Shader variants: meshes without and with a texture; models by kCoat | kDyed;
    // instanced copies without and with a coat.
    static constexpr std::size_t kCoat = 1, kDyed = 2;
    std::array<GlProgram, 2> meshPrograms_;
    std::array<GlProgram, 4> modelPrograms_;
    std::array<GlProgram, 2> instancedPrograms_;
    GlProgram skyProgram_, pointProgram_, terrainProgram_, shadowProgram_, instancedShadowProgram_;
    // The sun's depth over the ground about the view's focus, drawn first each frame.
    static constexpr int kShadowSize = 1024;
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    bool shadowReady_ = false;
    std::array<float, 4> shadowSun_{}; // the sun's way and reach the map was drawn for
    std::uint64_t shadowFrame_ = 0;
    Mat4 lightViewProjection_;
    // Each ground's GPU copy, made when first shown, while it is shown.
    std::vector<GpuTerrain> terrains_;
    std::map<const Model*, GpuModel> models_;
    std::array<GlMesh, 6> meshes_{};
    GlMesh disc_; // the patches of shade: a flat round of diameter 1
    // Every instanced copy's matrix this frame, written once and read by both passes.
    unsigned instanceVbo_ = 0;
    std::vector<InstanceRange> instanceRanges_;
    unsigned emptyVao_ = 0;
    unsigned pointVao_ = 0, pointVbo_ = 0;
};

} // namespace wr
