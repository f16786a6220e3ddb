#pragma once

#include <cstdint>

namespace wr {

// A set of object layers, one bit per layer 0..31, as ray casts and overlap queries take it.
using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFF'FFFFu;

// The bit of `layer`; none for a layer outside 0..31, which no mask can then select.
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

constexpr bool inMask(int layer, LayerMask mask) { return (layerBit(layer) & mask) != 0; }

} // namespace wr
