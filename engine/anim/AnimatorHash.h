#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wr {

namespace detail {
constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr auto kCrc32Table = makeCrc32Table();
} // namespace detail

// The id of an animator parameter or state name: the CRC-32 of its bytes read as a signed
// 32-bit value. Stable across runs and builds, so ids may be kept in constants and data.
constexpr int animatorHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) crc = detail::kCrc32Table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

} // namespace wr
