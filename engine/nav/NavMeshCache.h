#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace wr {

class NavMeshSource;

// A built mesh depends only on its input triangles and the build settings, so a mesh is
// kept by a key made of what both follow from and built again only when they change. This is the key and
// the stored form; Navigation decides where the bytes live.
struct NavMeshCache {
    // The key of a build from these sources (in the order they are gathered) and settings,
    // worked out without gathering their triangles: the same for the same input in every
    // run of this build of the game; anything that changes a triangle, a role, a placement
    // or a setting changes it.
    static std::uint64_t keyOf(std::span<NavMeshSource* const> sources, const NavMeshBuildSettings& settings);

    // The mesh and the key it was built for, as bytes for a file.
    static std::vector<std::uint8_t> encode(const NavMesh& mesh, std::uint64_t key);

    enum class Decoded { Mesh, OtherKey, Damaged };
    struct DecodeResult {
        Decoded outcome = Decoded::Damaged;
        std::unique_ptr<NavMesh> mesh; // with Decoded::Mesh
        std::string problem;           // what was wrong, with Decoded::Damaged
    };
    // The mesh back from encode's bytes when they were made for `key`. Bytes that were
    // cut short, changed on the disk or made by another format are Damaged, never trusted
    // as a mesh.
    static DecodeResult decode(std::span<const std::uint8_t> bytes, std::uint64_t key);
};

} // namespace wr
