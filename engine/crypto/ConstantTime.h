#pragma once

#include <cstdint>
#include <span>

namespace volley {

/// True when both hold the same bytes. For equal sizes the time taken does not depend on
/// where they differ, so a digest or tag check leaks nothing through timing. Different sizes
/// return false at once (sizes are not secret here).
bool EqualConstantTime(std::span<const uint8_t> a, std::span<const uint8_t> b);

} // namespace volley
