#pragma once

#include <cstdint>
#include <cstring>

namespace volley {

/// The IEEE-754 bit pattern of a float; the same on every platform, so hashes built on it are too.
inline uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// Reinterprets 32 bits as a signed hash value without relying on narrowing conversions.
inline int32_t HashFromBits(uint32_t bits) {
    int32_t hash = 0;
    std::memcpy(&hash, &bits, sizeof hash);
    return hash;
}

} // namespace volley
