/*
 * Turns a navigation mesh into bytes for a file and back, and computes the key that ties those
 * bytes to the input they were built from. Encoding writes a fixed prefix, then each filled Detour
 * tile with its length in front, then a hash of everything before it. Decoding takes the same
 * fields in the same order, so a change to one side needs the matching change in the other and a
 * raised format version. It checks the hash before reading any field, and the key before
 * allocating a mesh.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/base/ContentHash.h"
#include "engine/nav/NavMeshSource.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <fmt/format.h>

#include <cstring>
#include <type_traits>

namespace wr {

namespace {

// Raised whenever the stored form or the builder's output changes, so files written by an
// older game are rebuilt rather than misread.
constexpr std::uint32_t kFormatVersion = 1;
// Exactly eight characters with no terminating zero, so it is compared with memcmp and not as a
// string.
constexpr char kMagic[8] = {'W', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};

class Writer {
public:
    template <typename T>
    void value(const T& v) {
        // The object's raw memory is stored, in the machine's own byte order, so a type holding
        // pointers or owned memory would not survive the trip.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
    std::vector<std::uint8_t> out;
};

// Reads in order from a view it does not own. at_ never passes the end, which keeps the
// subtractions below from wrapping; a read that doesn't fit leaves at_ where it was.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    template <typename T>
    bool value(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    // An empty view means either too few bytes or a requested size of 0, so the caller has to
    // compare sizes to tell them apart.
    std::span<const std::uint8_t> take(std::size_t size) {
        if (bytes_.size() - at_ < size) return {};
        auto part = bytes_.subspan(at_, size);
        at_ += size;
        return part;
    }
    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};

// Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
int align4(std::size_t n) { return static_cast<int>((n + 3) & ~std::size_t{3}); }

// The size Detour will read from a tile, worked out from its header as Detour itself lays
// the tile out; a tile shorter than that would be read past its end.
bool tileFits(std::span<const std::uint8_t> tile, std::string& problem) {
    if (tile.size() < sizeof(dtMeshHeader)) {
        problem = "a tile shorter than its header";
        return false;
    }
    // Copied out because a tile starts at an arbitrary offset in the file, which may not suit the
    // header's alignment.
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        problem = "a tile of another Detour format";
        return false;
    }
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would become a huge size_t in the sum below, and the cap of 16777216 keeps
    // each section's size within the int that align4 returns.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) {
            problem = "a tile with impossible counts";
            return false;
        }
    const std::size_t need =
        static_cast<std::size_t>(align4(sizeof(dtMeshHeader))) + align4(sizeof(float) * 3 * h.vertCount) +
        align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(sizeof(float) * 3 * h.detailVertCount) +
        align4(4 * static_cast<std::size_t>(h.detailTriCount)) + align4(sizeof(dtBVNode) * h.bvNodeCount) +
        align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    if (tile.size() < need) {
        problem = "a tile cut short";
        return false;
    }
    return true;
}

} // namespace

std::uint64_t NavMeshCache::keyOf(std::span<NavMeshSource* const> sources, const NavMeshBuildSettings& settings) {
    ContentHash h;
    h.value(kFormatVersion);
    h.value(DT_NAVMESH_VERSION);
    h.value(settings.cellSize);
    h.value(settings.cellHeight);
    h.value(settings.agentRadius);
    h.value(settings.agentHeight);
    h.value(settings.agentMaxSlope);
    h.value(settings.agentMaxClimb);
    h.value(settings.minRegionArea);
    h.value(settings.tileSize);
    // Order counts here: the same sources hashed in another sequence give another key.
    h.value(sources.size());
    for (const NavMeshSource* source : sources) source->addToKey(h);
    return h.result();
}

std::vector<std::uint8_t> NavMeshCache::encode(const NavMesh& mesh, std::uint64_t key) {
    const dtNavMesh& detour = mesh.detourMesh();
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.value(kFormatVersion);
    w.value(key);
    w.value(mesh.surfaceLift());
    const dtNavMeshParams& params = *detour.getParams();
    w.value(params);
    // The count precedes the tiles in the stream, so the slots are walked twice. Both loops must
    // skip the same slots, or decode would expect the wrong number of tiles.
    std::uint32_t tiles = 0;
    for (int i = 0; i < detour.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = detour.getTile(i); tile && tile->header && tile->dataSize > 0) ++tiles;
    w.value(tiles);
    for (int i = 0; i < detour.getMaxTiles(); ++i) {
        const dtMeshTile* tile = detour.getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        w.value(static_cast<std::uint32_t>(tile->dataSize));
        w.bytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    ContentHash sum;
    sum.bytes(w.out.data(), w.out.size());
    w.value(sum.result());
    // The buffer is a member of w, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

NavMeshCache::DecodeResult NavMeshCache::decode(std::span<const std::uint8_t> bytes, std::uint64_t key) {
    DecodeResult result;
    // Moves the shared result out, so each call has to be returned at once.
    auto damaged = [&](std::string problem) {
        result.outcome = Decoded::Damaged;
        result.problem = std::move(problem);
        return std::move(result);
    };
    // Also keeps the subtraction on the next line from wrapping when there are fewer than eight
    // bytes.
    if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t)) return damaged("too short");
    const auto body = bytes.first(bytes.size() - sizeof(std::uint64_t));
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body.size(), sizeof stored);
    ContentHash sum;
    sum.bytes(body.data(), body.size());
    if (sum.result() != stored) return damaged("checksum mismatch");

    Reader r(body);
    char magic[sizeof kMagic];
    std::uint32_t version = 0;
    std::uint64_t storedKey = 0;
    float lift = 0;
    dtNavMeshParams params{};
    std::uint32_t tiles = 0;
    if (!r.value(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return damaged("not a mesh cache");
    if (!r.value(version) || version != kFormatVersion) return damaged(fmt::format("format {}", version));
    if (!r.value(storedKey)) return damaged("too short");
    // The bytes are intact but belong to other input, which is reported apart from damage.
    if (storedKey != key) {
        result.outcome = Decoded::OtherKey;
        return result;
    }
    if (!r.value(lift) || !r.value(params) || !r.value(tiles)) return damaged("too short");
    // Testing for a positive maxTiles first makes the cast to unsigned safe to compare.
    if (params.maxTiles <= 0 || static_cast<std::uint32_t>(params.maxTiles) < tiles) return damaged("bad tile count");

    // Until release below, every early return frees the mesh along with the tiles already added to
    // it.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return damaged("Detour refused the mesh parameters");
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::uint32_t size = 0;
        if (!r.value(size)) return damaged("too short");
        const auto tile = r.take(size);
        // A stored size of 0 passes the first comparison, since take(0) is also empty, so it needs
        // its own test.
        if (tile.size() != size || size == 0) return damaged("too short");
        std::string problem;
        if (!tileFits(tile, problem)) return damaged(problem);
        // Detour frees a tile it owns with dtFree, so the copy comes from dtAlloc.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) return damaged("out of memory");
        std::memcpy(data, tile.data(), size);
        // With DT_TILE_FREE_DATA the mesh owns the buffer only once addTile succeeds; after a
        // failure it still has to be freed here.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return damaged("Detour refused a tile");
        }
    }
    if (r.remaining() != 0) return damaged("trailing bytes");
    result.mesh = NavMesh::adopt(mesh.release(), lift);
    if (!result.mesh) return damaged("Detour could not set up the mesh query");
    result.outcome = Decoded::Mesh;
    return result;
}

} // namespace wr
