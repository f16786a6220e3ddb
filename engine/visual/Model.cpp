/*
 * Turns a glTF file into a Model, poses its skeleton and thins its mesh for drawing at a distance.
 * ModelLibrary::get drives the loading: loadModelFile reads vertices, joints and clips through
 * readAccessor, then simplifiedMesh and middleMesh derive the coarser meshes. For a moving model,
 * sample gives local joint poses, blendPoses mixes two of them, jointTransforms chains them from
 * parent to child and skinMatrices adds the inverse bind matrices. Joint numbers tie it together:
 * poses, inverse bind matrices, channels and vertices all count joints by their place in the
 * skin's joint list.
 */
#include "engine/visual/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace wr {

namespace {

// Scales first, then turns, then moves. The rotation must be a unit quaternion, or the axes come
// out with the wrong length. For a quarter turn about y, (0, 0.7071, 0, 0.7071), with scale.x = 2,
// the first column is (0, 0, -2): the x axis now points along -z at twice the length.
Mat4 trsMatrix(const JointPose& p) {
    const Quat q = p.rotation;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const Vec3 s = p.scale;
    // Column by column: the turned and scaled axes, then the offset.
    return {{(1 - 2 * (y * y + z * z)) * s.x, 2 * (x * y + z * w) * s.x, 2 * (x * z - y * w) * s.x, 0, // x
             2 * (x * y - z * w) * s.y, (1 - 2 * (x * x + z * z)) * s.y, 2 * (y * z + x * w) * s.y, 0, // y
             2 * (x * z + y * w) * s.z, 2 * (y * z - x * w) * s.z, (1 - 2 * (x * x + y * y)) * s.z, 0, // z
             p.translation.x, p.translation.y, p.translation.z, 1}};
}

// Blends the four components in a straight line and brings the result back to unit length, which
// trsMatrix relies on. The turn is not quite even in speed between two keys, but it starts and
// ends exactly on them.
Quat nlerp(Quat a, Quat b, float t) {
    // The shorter way round.
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. Without the flip, (0, 0, 0, 1) and (0, 0, 0, -1) would meet
    // at zero halfway, which has no direction to normalise.
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
    const Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
}

Vec3 mixVec(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Values of one key of a channel.
const float* keyAt(const ModelChannel& c, std::size_t key) {
    // These widths must match the ones loadModelFile reads the values with. It also checks that
    // there are that many values for each key, so the offset needs no test here.
    const std::size_t width = c.path == ModelChannel::Path::Rotation ? 4 : 3;
    return c.values.data() + key * width;
}

// Finds the keys on either side of t and writes the mix into the one property the channel drives,
// leaving the rest of the pose alone. With times {0, 0.5, 1} and t = 0.75, upper_bound gives hi =
// 2, so lo = 1 and f = 0.5.
void applyChannel(const ModelChannel& c, float t, JointPose& pose) {
    if (c.times.empty()) return;
    std::size_t hi = static_cast<std::size_t>(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
    std::size_t lo = hi == 0 ? 0 : hi - 1;
    // Past the last key upper_bound gives the end, so hi is pulled back to the last key, where lo
    // already is. Before the first key both are 0. Either way the span is zero, f is 0 and the end
    // key is held.
    hi = std::min(hi, c.times.size() - 1);
    const float span = c.times[hi] - c.times[lo];
    const float f = span > 1e-6f ? std::clamp((t - c.times[lo]) / span, 0.0f, 1.0f) : 0.0f;
    const float* a = keyAt(c, lo);
    const float* b = keyAt(c, hi);
    switch (c.path) {
    case ModelChannel::Path::Rotation:
        pose.rotation = nlerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f);
        break;
    case ModelChannel::Path::Translation:
        pose.translation = mixVec({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, f);
        break;
    case ModelChannel::Path::Scale:
        pose.scale = mixVec({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, f);
        break;
    }
}

// ------------------------------------------------------------------ reading glTF

// Every element of an accessor as floats, `width` per element (normalised integers to 0..1).
bool readAccessor(const tinygltf::Model& m, int index, int width, std::vector<float>& out, std::string& problem) {
    // This also catches the -1 that stands for an absent attribute, which is how a mesh without
    // POSITION is refused.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        problem = "an accessor is missing";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (components != width) {
        problem = "accessor " + std::to_string(index) + " has " + std::to_string(components) + " components, not " +
                  std::to_string(width);
        return false;
    }
    // Filled with zeros before the buffer view is looked at, because glTF defines an accessor
    // without a view as zeros.
    out.assign(a.count * static_cast<std::size_t>(width), 0.0f);
    if (a.bufferView < 0) return true; // all zeros
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[static_cast<std::size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // The distance between elements: the view's own stride when attributes are interleaved, else
    // the packed element size.
    const int stride = a.ByteStride(view);
    if (size <= 0 || stride <= 0) {
        problem = "accessor " + std::to_string(index) + " has an unknown layout";
        return false;
    }
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The end of the last element, which need not fill its whole stride. Three float triples at
    // stride 32 end at start + 2 * 32 + 12 = start + 76; counting full strides would give 96 and
    // refuse a valid interleaved buffer.
    const std::size_t last = a.count == 0 ? start
                                          : start + (a.count - 1) * static_cast<std::size_t>(stride) +
                                                static_cast<std::size_t>(size * width);
    if (last > buffer.data.size() || last > view.byteOffset + view.byteLength) {
        problem = "accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* element = buffer.data.data() + start + i * static_cast<std::size_t>(stride);
        for (int k = 0; k < width; ++k) {
            const unsigned char* p = element + k * size;
            float v = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied byte by byte because the element may sit at an address that is not
                // aligned for a float. The wider integers below do the same.
                std::memcpy(&v, p, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Normalised, 255 becomes 1. Otherwise the number is kept, so a joint number of 7
                // reads as 7.0.
                v = a.normalized ? *p / 255.0f : *p;
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto s = static_cast<signed char>(*p);
                // The signed range has one more step below zero: -128 / 127 is about -1.008, so it
                // is held at -1. The 16-bit case below does likewise.
                v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t u;
                std::memcpy(&u, p, 2);
                v = a.normalized ? u / 65535.0f : u;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t u;
                std::memcpy(&u, p, 4);
                v = static_cast<float>(u);
                break;
            }
            default:
                problem = "accessor " + std::to_string(index) + " has an unknown component type";
                return false;
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(k)] = v;
        }
    }
    return true;
}

// Goes through readAccessor to share its layout and bounds checks, then turns the floats back into
// integers. A float holds whole numbers exactly up to 16,777,216, so indices have to stay within
// that.
bool readIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out, std::string& problem) {
    std::vector<float> values;
    if (!readAccessor(m, index, 1, values, problem)) return false;
    // Exact for every index a 32-bit float holds, which covers any mesh drawn here.
    out.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<std::uint32_t>(values[i]);
    return true;
}

// Answering true tells the loader that the image was handled, so it carries on without the pixels.
// Answering false would make it fail the whole model.
bool noImageDecoding(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                     void*) {
    return true;
}

} // namespace

// The first clip wins when two share a name. The pointer leads into `clips`, so it holds only
// while that vector is left unchanged and the model lives.
const ModelClip* Model::clip(std::string_view clipName) const {
    for (const ModelClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// The result also indexes a Pose and the matrices from jointTransforms. Test for -1 before using
// it that way.
int Model::jointIndex(std::string_view jointName) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == jointName) return static_cast<int>(i);
    return -1;
}

// One entry per joint, in joint order, so a rigid mesh gives an empty pose.
Pose Model::restPose() const {
    Pose pose(joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i)
        pose[i] = {joints[i].translation, joints[i].rotation, joints[i].scale};
    return pose;
}

Pose Model::sample(const ModelClip& c, float seconds) const {
    Pose pose = restPose();
    float t = std::max(seconds, 0.0f);
    // For a clip of 2 seconds, 5 seconds reads as 1 when looping and as 2 when not; exactly 2
    // wraps to 0. A clip whose only keys are at 0 has no duration and skips this, since fmod by
    // zero gives NaN.
    if (c.duration > 0) t = c.loop ? std::fmod(t, c.duration) : std::min(t, c.duration);
    // Channels overwrite the rest pose one property at a time. One that names a joint this model
    // does not have is passed over, so it cannot write outside the pose.
    for (const ModelChannel& channel : c.channels)
        if (channel.joint >= 0 && static_cast<std::size_t>(channel.joint) < pose.size())
            applyChannel(channel, t, pose[static_cast<std::size_t>(channel.joint)]);
    return pose;
}

// Works out each joint once and remembers it in `done`, going up to the parent first when needed.
// Both vectors get their full size before the recursion, so the references that resolve returns
// stay valid.
std::vector<Mat4> Model::jointTransforms(const Pose& pose) const {
    std::vector<Mat4> global(joints.size(), Mat4::identity());
    std::vector<char> done(joints.size(), 0);
    // Parents may come after their children in an artist's file: resolve on demand.
    std::function<const Mat4&(std::size_t, int)> resolve = [&](std::size_t i, int depth) -> const Mat4& {
        if (done[i]) return global[i];
        // A joint beyond the end of a short pose gets the identity, not its rest pose.
        const Mat4 local = i < pose.size() ? trsMatrix(pose[i]) : Mat4::identity();
        const int parent = joints[i].parent;
        // The depth limit ends a loop of parents. If two joints name each other, the chain goes 0,
        // 1, 0 and stops at depth 2, treating that last visit as a root.
        const bool hasParent =
            parent >= 0 && static_cast<std::size_t>(parent) < joints.size() && depth < static_cast<int>(joints.size());
        // The parent stands on the left: a point is first taken by the local transform into the
        // parent's space and from there into the model's. Swapping them would turn children about
        // the wrong origin.
        global[i] = hasParent ? resolve(static_cast<std::size_t>(parent), depth + 1) * local : local;
        done[i] = 1;
        return global[i];
    };
    for (std::size_t i = 0; i < joints.size(); ++i) resolve(i, 0);
    return global;
}

// The inverse bind matrix acts first, taking a vertex from the model's space into the joint's, and
// the posed joint then carries it back out. In the pose the mesh was bound in, the two cancel and
// the vertex stays put. Joints without an inverse bind matrix keep their plain transform.
std::vector<Mat4> Model::skinMatrices(const Pose& pose) const {
    std::vector<Mat4> skin = jointTransforms(pose);
    for (std::size_t i = 0; i < skin.size() && i < inverseBind.size(); ++i) skin[i] = skin[i] * inverseBind[i];
    return skin;
}

// A weighted sum of where each joint would put the vertex. With weights 0.75 and 0.25 on joints
// that take it to heights 1 and 3, it lands at 1.5. The weights are used as they are, so they need
// to add up to 1; less draws the vertex towards the origin.
Vec3 Model::skinned(const ModelVertex& v, const std::vector<Mat4>& skin) const {
    if (skin.empty()) return v.position;
    Vec3 sum;
    for (int k = 0; k < 4; ++k) {
        const float w = v.weights[static_cast<std::size_t>(k)];
        if (w <= 0) continue;
        const auto j = static_cast<std::size_t>(v.joints[static_cast<std::size_t>(k)]);
        if (j < skin.size()) sum = sum + skin[j].transformPoint(v.position) * w;
    }
    return sum;
}

Pose blendPoses(const Pose& a, const Pose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Poses of different lengths blend only over the joints both have, and the result is as short
    // as the shorter one.
    Pose out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {mixVec(a[i].translation, b[i].translation, t), nlerp(a[i].rotation, b[i].rotation, t),
                  mixVec(a[i].scale, b[i].scale, t)};
    return out;
}

// Positions come first because their count is what the other attributes and the indices are
// checked against. The skin comes before the animations, which need its mapping from nodes to
// joints. Any failure returns at once, so no half-filled model gets out.
std::optional<Model> loadModelFile(const std::filesystem::path& file, std::string& problem) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(noImageDecoding, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    // The comparison is case-sensitive, and any extension other than .glb is parsed as JSON text.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, file.string())
                           : loader.LoadASCIIFromFile(&m, &err, &warn, file.string());
    if (!ok) {
        problem = err.empty() ? "not a glTF file" : err;
        return std::nullopt;
    }
    // The first node with a skinned mesh, else the first with any mesh.
    const tinygltf::Node* meshNode = nullptr;
    // A skinned node may replace a rigid one but nothing replaces a skinned one. For nodes rigid
    // A, skinned B, skinned C, A is taken first, B replaces it and C is passed over.
    for (const tinygltf::Node& n : m.nodes)
        if (n.mesh >= 0 && (n.skin >= 0 || !meshNode) && (!meshNode || meshNode->skin < 0)) meshNode = &n;
    if (!meshNode || m.meshes[static_cast<std::size_t>(meshNode->mesh)].primitives.empty()) {
        problem = "no mesh";
        return std::nullopt;
    }
    const tinygltf::Primitive& prim = m.meshes[static_cast<std::size_t>(meshNode->mesh)].primitives.front();
    // A mode left unset counts as triangles, which is glTF's default.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
        problem = "the mesh is not made of triangles";
        return std::nullopt;
    }
    auto attribute = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    Model model;
    model.name = file.stem().string();
    std::vector<float> pos, nrm, uv, col, jnt, wgt;
    if (!readAccessor(m, attribute("POSITION"), 3, pos, problem)) return std::nullopt;
    const std::size_t count = pos.size() / 3;
    // An absent attribute is a success that leaves `out` empty, and the vertex loop takes empty to
    // mean keeping ModelVertex's defaults. One that is present must have an entry for each
    // position, since that loop indexes it by vertex.
    auto optional = [&](const char* name, int width, std::vector<float>& out) {
        if (attribute(name) < 0) return true;
        if (!readAccessor(m, attribute(name), width, out, problem)) return false;
        if (out.size() != count * static_cast<std::size_t>(width)) {
            problem = std::string(name) + " does not match the positions";
            return false;
        }
        return true;
    };
    if (!optional("NORMAL", 3, nrm) || !optional("TEXCOORD_0", 2, uv) || !optional("JOINTS_0", 4, jnt) ||
        !optional("WEIGHTS_0", 4, wgt))
        return std::nullopt;
    if (attribute("COLOR_0") >= 0) {
        const int a = attribute("COLOR_0");
        const int width =
            tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(m.accessors[static_cast<std::size_t>(a)].type));
        if ((width != 3 && width != 4) || !readAccessor(m, a, width, col, problem)) return std::nullopt;
        // Colours without alpha are widened to four values and made opaque, because the vertex
        // loop steps through them by four.
        if (width == 3) {
            std::vector<float> rgba;
            for (std::size_t i = 0; i + 2 < col.size(); i += 3)
                rgba.insert(rgba.end(), {col[i], col[i + 1], col[i + 2], 1});
            col = std::move(rgba);
        }
    }
    model.vertices.resize(count);
    // Starts the bounds inside out, so that the first vertex sets both corners.
    model.boundsMin = {1e30f, 1e30f, 1e30f};
    model.boundsMax = {-1e30f, -1e30f, -1e30f};
    for (std::size_t i = 0; i < count; ++i) {
        ModelVertex& v = model.vertices[i];
        v.position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        if (!nrm.empty()) v.normal = {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        if (!uv.empty()) v.uv = {uv[i * 2], uv[i * 2 + 1]};
        for (std::size_t k = 0; k < 4; ++k) {
            if (!col.empty()) v.color[k] = col[i * 4 + k];
            if (!jnt.empty()) v.joints[k] = jnt[i * 4 + k];
            if (!wgt.empty()) v.weights[k] = wgt[i * 4 + k];
        }
        model.boundsMin = {std::min(model.boundsMin.x, v.position.x), std::min(model.boundsMin.y, v.position.y),
                           std::min(model.boundsMin.z, v.position.z)};
        model.boundsMax = {std::max(model.boundsMax.x, v.position.x), std::max(model.boundsMax.y, v.position.y),
                           std::max(model.boundsMax.z, v.position.z)};
    }
    if (prim.indices >= 0) {
        if (!readIndices(m, prim.indices, model.indices, problem)) return std::nullopt;
    } else {
        // Without indices each run of three vertices is a triangle, so six vertices become 0 to 5.
        // Writing them out lets later code handle one form only.
        for (std::uint32_t i = 0; i < count; ++i) model.indices.push_back(i);
    }
    // simplifiedMesh looks up its vertex table with these indices unchecked, so bad ones have to
    // be refused here.
    for (std::uint32_t i : model.indices)
        if (i >= count) {
            problem = "an index points past the vertices";
            return std::nullopt;
        }

    if (meshNode->skin >= 0) {
        const tinygltf::Skin& skin = m.skins[static_cast<std::size_t>(meshNode->skin)];
        // From a node's number to its joint number, -1 for nodes outside the skin. If the skin
        // lists nodes 4 and 2, node 4 becomes joint 0 and node 2 joint 1. The table is completed
        // before the next loop, which looks up children that may come anywhere in the list.
        std::vector<int> jointOfNode(m.nodes.size(), -1);
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const int node = skin.joints[j];
            if (node < 0 || static_cast<std::size_t>(node) >= m.nodes.size()) {
                problem = "a joint is not a node";
                return std::nullopt;
            }
            jointOfNode[static_cast<std::size_t>(node)] = static_cast<int>(j);
        }
        model.joints.resize(skin.joints.size());
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(skin.joints[j])];
            ModelJoint& joint = model.joints[j];
            joint.name = n.name;
            // A part the node leaves out arrives as an empty vector, and the joint then keeps its
            // default: no offset, no turn, scale one.
            if (n.translation.size() == 3)
                joint.translation = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                     static_cast<float>(n.translation[2])};
            if (n.rotation.size() == 4)
                joint.rotation = Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                      static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                                     .normalized();
            if (n.scale.size() == 3)
                joint.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])};
            // glTF lists children while ModelJoint holds a parent, so each joint writes its own
            // number into its children. With the joints above, node 4 having child 2 gives joint 1
            // the parent 0.
            for (int child : n.children)
                if (child >= 0 && static_cast<std::size_t>(child) < jointOfNode.size() &&
                    jointOfNode[static_cast<std::size_t>(child)] >= 0)
                    model.joints[static_cast<std::size_t>(jointOfNode[static_cast<std::size_t>(child)])].parent =
                        static_cast<int>(j);
        }
        // Identity is what glTF prescribes when a skin brings no matrices. Those in the file are
        // stored column by column like the ones trsMatrix builds, so the 16 floats are copied
        // straight across.
        model.inverseBind.assign(skin.joints.size(), Mat4::identity());
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> ibm;
            if (!readAccessor(m, skin.inverseBindMatrices, 16, ibm, problem)) return std::nullopt;
            for (std::size_t j = 0; j < model.inverseBind.size() && (j + 1) * 16 <= ibm.size(); ++j)
                std::copy_n(ibm.begin() + static_cast<std::ptrdiff_t>(j * 16), 16, model.inverseBind[j].m.begin());
        }
        // All four slots are checked, even those of weight zero, so an unused slot must still name
        // an existing joint.
        for (const ModelVertex& v : model.vertices)
            for (float j : v.joints)
                if (static_cast<std::size_t>(j) >= model.joints.size()) {
                    problem = "a vertex names a joint the skin does not have";
                    return std::nullopt;
                }
        // Read only for a skinned mesh: clips move joints, so a rigid one ends up with none.
        for (const tinygltf::Animation& a : m.animations) {
            ModelClip clip;
            clip.name = a.name;
            // A clip loops unless its extras hold a boolean `loop` set to false; a value of
            // another type is ignored.
            if (a.extras.Has("loop") && a.extras.Get("loop").IsBool()) clip.loop = a.extras.Get("loop").Get<bool>();
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= jointOfNode.size()) continue;
                const int joint = jointOfNode[static_cast<std::size_t>(ch.target_node)];
                // A channel on a node outside the skin is dropped without failing the model, and
                // so is a path other than the three below, such as morph weights.
                if (joint < 0 || ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= a.samplers.size()) continue;
                ModelChannel c;
                c.joint = joint;
                int width = 3;
                if (ch.target_path == "rotation") {
                    c.path = ModelChannel::Path::Rotation;
                    width = 4;
                } else if (ch.target_path == "translation") {
                    c.path = ModelChannel::Path::Translation;
                } else if (ch.target_path == "scale") {
                    c.path = ModelChannel::Path::Scale;
                } else {
                    continue;
                }
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(ch.sampler)];
                if (!readAccessor(m, s.input, 1, c.times, problem) ||
                    !readAccessor(m, s.output, width, c.values, problem))
                    return std::nullopt;
                // This also turns away cubic spline channels, which store three values per key:
                // ten rotation keys need 40 floats here and a spline brings 120.
                if (c.values.size() != c.times.size() * static_cast<std::size_t>(width)) {
                    problem = "animation " + a.name + " has keys without values";
                    return std::nullopt;
                }
                // The clip lasts as long as its longest channel. If channels end at 1.2 and 1.5
                // seconds, it lasts 1.5 and the first one holds its last key for the rest.
                if (!c.times.empty()) clip.duration = std::max(clip.duration, c.times.back());
                clip.channels.push_back(std::move(c));
            }
            model.clips.push_back(std::move(clip));
        }
    }
    if (prim.material >= 0) {
        const tinygltf::Material& mat = m.materials[static_cast<std::size_t>(prim.material)];
        const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0 && static_cast<std::size_t>(tex) < m.textures.size()) {
            const int source = m.textures[static_cast<std::size_t>(tex)].source;
            // An image embedded in the file has no uri, which leaves `texture` empty. A uri is
            // taken relative to the model's folder, then tidied as text without touching the disk.
            if (source >= 0 && static_cast<std::size_t>(source) < m.images.size() &&
                !m.images[static_cast<std::size_t>(source)].uri.empty())
                model.texture =
                    (file.parent_path() / m.images[static_cast<std::size_t>(source)].uri).lexically_normal();
        }
    }
    return model;
}

ModelMesh simplifiedMesh(const Model& model, int cellsAlongLongest) {
    const Vec3 size = model.boundsMax - model.boundsMin;
    // The lower limits keep the cell size above zero for a mesh without extent or a cell count
    // below one. A longest side of 4.5 in 9 cells gives cells of 0.5, and a vertex right at the
    // far edge falls in cell 9, one past 0 to 8, which the map takes like any other.
    const float cell = std::max({size.x, size.y, size.z, 1e-3f}) / static_cast<float>(std::max(cellsAlongLongest, 1));
    struct Cluster {
        Vec3 position, normal;
        std::array<float, 4> color{};
        int count = 0;
        std::uint32_t first = 0;
    };
    std::map<std::array<int, 4>, std::uint32_t> clusterOf;
    std::vector<Cluster> clusters;
    std::vector<std::uint32_t> remap(model.vertices.size());
    for (std::size_t i = 0; i < model.vertices.size(); ++i) {
        const ModelVertex& v = model.vertices[i];
        // A cell's vertices on different joints stay apart, or a leg would bend with the body.
        std::size_t main = 0;
        // The heaviest slot decides; on a tie the earlier one stays.
        for (std::size_t k = 1; k < 4; ++k)
            if (v.weights[k] > v.weights[main]) main = k;
        const Vec3 p = (v.position - model.boundsMin) / cell;
        const std::array<int, 4> key{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                     static_cast<int>(std::floor(p.z)), static_cast<int>(v.joints[main])};
        // The number offered is the size before the push, so it equals the index the new cluster
        // gets. A known key ignores it and keeps its own.
        auto [it, added] = clusterOf.try_emplace(key, static_cast<std::uint32_t>(clusters.size()));
        if (added) clusters.push_back({{}, {}, {}, 0, static_cast<std::uint32_t>(i)});
        // Taken only after the push, which may move the clusters in memory.
        Cluster& c = clusters[it->second];
        c.position = c.position + v.position;
        c.normal = c.normal + v.normal;
        for (std::size_t k = 0; k < 4; ++k) c.color[k] += v.color[k];
        ++c.count;
        remap[i] = it->second;
    }
    ModelMesh out;
    out.vertices.reserve(clusters.size());
    for (const Cluster& c : clusters) {
        // The first vertex supplies the texture coordinates, joints and weights, since joint
        // numbers cannot be averaged. Position and colour become the cluster's mean.
        ModelVertex v = model.vertices[c.first];
        const float n = static_cast<float>(c.count);
        v.position = c.position / n;
        // Normals on the two sides of a thin part can cancel out, and a zero sum has no direction,
        // so the first vertex's normal is used then.
        v.normal = c.normal.lengthSquared() > 1e-12f ? c.normal.normalized() : v.normal;
        for (std::size_t k = 0; k < 4; ++k) v.color[k] = c.color[k] / n;
        out.vertices.push_back(v);
    }
    std::set<std::array<std::uint32_t, 3>> seen;
    for (std::size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        const std::uint32_t a = remap[model.indices[t]], b = remap[model.indices[t + 1]],
                            c = remap[model.indices[t + 2]];
        // With two corners in one cluster the triangle has shrunk to a line or a point.
        if (a == b || b == c || a == c) continue;
        // The same triangle once, whichever corner it starts from.
        std::array<std::uint32_t, 3> key{a, b, c};
        // Rotating keeps the winding: (5, 2, 7) and (7, 5, 2) both become (2, 7, 5), while (2, 5,
        // 7) faces the other way and counts as a separate triangle.
        std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
        if (!seen.insert(key).second) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

ModelMesh middleMesh(const Model& model) {
    // A long, low body (a crocodile) needs finer cells along its length, or its thin
    // middle merges away.
    const Vec3 size = model.boundsMax - model.boundsMin;
    std::array<float, 3> sides{size.x, size.y, size.z};
    std::sort(sides.begin(), sides.end());
    // The longest side against the second longest. Up to a ratio of 2 the cells stay at 18; sides
    // of 0.5, 1 and 3 give 18 * 3 / 2 = 27, and from a ratio of 4 on the count stops at 36.
    const float stretch = sides[1] > 1e-3f ? sides[2] / sides[1] : 1.0f;
    const int cells = std::clamp(static_cast<int>(std::lround(kMiddleMeshCells * stretch / 2)), kMiddleMeshCells,
                                 2 * kMiddleMeshCells);
    ModelMesh middle = simplifiedMesh(model, cells);
    // From 3000 indices, a middle mesh of 1600 is thrown away and one of 1500 is kept.
    if (middle.indices.size() * 2 > model.indices.size()) return {};
    return middle;
}

std::shared_ptr<const Model> ModelLibrary::get(const std::string& name,
                                               const std::function<void(const std::string&)>& report) {
    // A stored null counts as found, so a model that failed is neither read nor reported again,
    // even if the first call gave no `report`.
    if (auto it = models_.find(name); it != models_.end()) return it->second;
    std::shared_ptr<const Model> loaded;
    // Only plain names: a model's name never leaves the models folder.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    std::string problem = plain ? "" : "not a model name";
    if (plain) {
        const std::filesystem::path file = folder_ / (name + ".glb");
        if (auto model = loadModelFile(file, problem)) {
            // Both coarser meshes have to be made before prepare_ runs, because it may empty the
            // vertices they are built from.
            model->far = simplifiedMesh(*model, kFarMeshCells);
            model->middle = middleMesh(*model);
            auto shared = std::make_shared<Model>(std::move(*model));
            if (prepare_) prepare_(*shared);
            loaded = std::move(shared);
        }
    }
    if (!loaded && report) report("Model " + name + ": " + problem);
    // Stored whether or not loading worked; the null entry is what stops another attempt.
    models_.emplace(name, loaded);
    return loaded;
}

} // namespace wr
