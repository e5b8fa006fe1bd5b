#include "game/ui/NumberFormat.h"

#include <cmath>
#include <limits>

std::string FormatWhole(double value) {
    if (std::isnan(value)) return "0";
    constexpr double LIMIT = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    // llround has no specified result outside long long, so huge and infinite values are clamped
    // first.
    if (value > LIMIT) value = LIMIT;
    if (value < -LIMIT) value = -LIMIT;
    const long long whole = std::llround(value);
    return std::to_string(whole);
}

std::string FormatPercent(double part, double whole) {
    return FormatWhole(whole > 0.0 ? part / whole * 100.0 : 0.0);
}
