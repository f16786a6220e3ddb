#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 4> joints{}; // joint numbers, as floats for the vertex shader
    std::array<float, 4> weights{1, 0, 0, 0};
};

struct ModelJoint {
    std::string name;
    int parent = -1; // -1: a root
    // The rest pose, relative to the parent.
    Vec3 translation;
    Quat rotation = Quat::identity();
    Vec3 scale = Vec3::one();
};

// One animated property of one joint, sampled linearly between keys.
struct ModelChannel {
    enum class Path : std::uint8_t { Translation, Rotation, Scale };
    int joint = 0;
    Path path = Path::Rotation;
    std::vector<float> times;  // seconds, ascending
    std::vector<float> values; // 3 or 4 per key
};

struct ModelClip {
    std::string name;
    float duration = 0; // seconds
    bool loop = true;
    std::vector<ModelChannel> channels;
};

// A joint's local transform at a moment.
struct JointPose {
    Vec3 translation;
    Quat rotation = Quat::identity();
    Vec3 scale = Vec3::one();
};
using Pose = std::vector<JointPose>;

// A skinned mesh with its skeleton and clips, as read from a glTF file: metres, feet at
// the origin, facing +z. Data only; the front end makes its GPU copy on first draw.
// Triangles over their own vertices.
struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct Model {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The same shape with far fewer vertices, drawn when the model is small on screen, and
    // with about twice the far one's detail, drawn at middling sizes. Once a window's
    // renderer holds the meshes (keepOnGpu), `vertices`, `indices`, `far.vertices` and
    // `middle.vertices` are empty; `far.indices` and `middle.indices` stay, as the marks
    // that there are such meshes.
    ModelMesh far, middle;
    std::vector<ModelJoint> joints; // empty: a rigid mesh
    std::vector<Mat4> inverseBind;
    std::vector<ModelClip> clips;
    std::filesystem::path texture; // the base colour image; empty: none
    Vec3 boundsMin, boundsMax;     // of the rest pose

    const ModelClip* clip(std::string_view clipName) const;
    Pose restPose() const;
    // The pose `seconds` into `clip`: wrapped round a looping clip, held at the end of one
    // that does not loop. Joints the clip leaves alone keep their rest pose.
    Pose sample(const ModelClip& clip, float seconds) const;
    // Each joint's transform from its space to the model's.
    std::vector<Mat4> jointTransforms(const Pose& pose) const;
    // What the vertex shader multiplies each joint's vertices by: the joint transform
    // after the inverse bind matrix.
    std::vector<Mat4> skinMatrices(const Pose& pose) const;
    // A vertex moved by the skin matrices.
    Vec3 skinned(const ModelVertex& v, const std::vector<Mat4>& skin) const;
    int jointIndex(std::string_view jointName) const;
};

// `model`'s mesh with the vertices in each cell of a grid (`cellsAlongLongest` cells along
// the bounds' longest side) that follow the same main joint merged into one, and the
// triangles that collapse dropped: the far look, made when a model is read.
ModelMesh simplifiedMesh(const Model& model, int cellsAlongLongest);
inline constexpr int kFarMeshCells = 9, kMiddleMeshCells = 18;
// The middle mesh: about twice the far one's detail, finer along a stretched body; none
// when that would not halve the triangles.
ModelMesh middleMesh(const Model& model);

// `a` towards `b` by `t` (0..1), joint by joint.
Pose blendPoses(const Pose& a, const Pose& b, float t);

// Reads a .glb or .gltf file: its first skinned (else first) mesh primitive, the skin's
// joints and every animation on them. Images are not decoded here; `texture` names the
// file beside the model. Nothing, with the reason in `problem`, when it cannot be used.
std::optional<Model> loadModelFile(const std::filesystem::path& file, std::string& problem);

// Models by name from one folder ("Zebra" is models/Zebra.glb there), read on first use
// and kept; a file that cannot be read is reported once through `report` and reads as
// null afterwards. `prepare`, when given, sees each model once read and before it is
// shared: a window's renderer makes the GPU copy there and lets the vertices go.
class ModelLibrary {
public:
    using Prepare = std::function<void(Model&)>;
    explicit ModelLibrary(std::filesystem::path folder, Prepare prepare = {})
        : folder_(std::move(folder)), prepare_(std::move(prepare)) {}
    std::shared_ptr<const Model> get(const std::string& name,
                                     const std::function<void(const std::string&)>& report = {});

private:
    std::filesystem::path folder_;
    Prepare prepare_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
};

} // namespace wr
