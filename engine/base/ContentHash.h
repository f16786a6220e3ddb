#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace wr {

// A 64-bit hash over whole words: fast enough to run over a megabyte on every load, the
// same in every run, and any changed, cut or swapped byte changes it. Not a defence
// against crafted input: it names content the game made or the player's own files.
class ContentHash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        std::uint64_t tail = size; // the length goes in too, so trailing zeros count
        for (std::size_t i = 0; i < size; ++i) tail = tail << 8 | p[i];
        word(tail ^ 0xa5a5a5a5a5a5a5a5ULL);
    }
    template <typename T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    std::uint64_t result() const {
        std::uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return h;
    }

private:
    void word(std::uint64_t w) { h_ = std::rotl((h_ ^ w) * 0x9e3779b97f4a7c15ULL, 29) * 0xbf58476d1ce4e5b9ULL; }
    std::uint64_t h_ = 0x243f6a8885a308d3ULL;
};

} // namespace wr
