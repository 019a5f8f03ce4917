// Hash and equality functors that weld positions and UV pairs in unordered maps.
// The hash is exact (XOR of bit patterns); the equality tolerates 127 units in the last place.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "vector_types.h"

namespace one_x_mesh {

// A float on the ordered integer scale where adjacent floats differ by 1 and +0 == -0.
inline std::int32_t ulp_scale(float value) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    std::int32_t magnitude = static_cast<std::int32_t>(bits & 0x7FFFFFFFu);
    return (bits & 0x80000000u) ? -magnitude : magnitude;
}

// True when a and b lie within 127 steps of each other (difference taken with 32-bit wrap-around).
inline bool within_127_ulps(float a, float b) {
    std::uint32_t difference =
        static_cast<std::uint32_t>(ulp_scale(a)) - static_cast<std::uint32_t>(ulp_scale(b));
    std::int32_t steps = static_cast<std::int32_t>(difference);
    return steps >= -127 && steps <= 127;
}

inline std::size_t sign_widened(std::uint32_t bits) {
    return static_cast<std::size_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(bits)));
}

struct PositionHash {
    std::size_t operator()(const Vector3<float>& p) const {
        return sign_widened(std::bit_cast<std::uint32_t>(p.x) ^ std::bit_cast<std::uint32_t>(p.y) ^
                            std::bit_cast<std::uint32_t>(p.z));
    }
};

struct PositionCompare {
    bool operator()(const Vector3<float>& a, const Vector3<float>& b) const {
        return within_127_ulps(a.x, b.x) && within_127_ulps(a.y, b.y) && within_127_ulps(a.z, b.z);
    }
};

struct UVHash {
    std::size_t operator()(const Vector2<float>& uv) const {
        return sign_widened(std::bit_cast<std::uint32_t>(uv.x) ^ std::bit_cast<std::uint32_t>(uv.y));
    }
};

struct UVCompare {
    bool operator()(const Vector2<float>& a, const Vector2<float>& b) const {
        return within_127_ulps(a.x, b.x) && within_127_ulps(a.y, b.y);
    }
};

} // namespace one_x_mesh
