#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

namespace volley {

/// Linear RGBA, each channel nominally 0..1; a is opacity (1 opaque).
/// == is approximate (squared difference of the four channels below 1e-10).
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// A warm yellow, (1, 0.92, 0.016), rather than the harsh pure (1, 1, 0).
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    /// Transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// a at t = 0, b at t = 1, channel by channel; t is clamped to 0..1.
    static Color Lerp(Color a, Color b, float t);
    /// Parses "#rrggbb" (opaque) or "#rrggbbaa", hex digits in either case; nullopt otherwise.
    static std::optional<Color> FromHex(std::string_view text);
    static constexpr bool ExactlyEquals(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
/// Channel-wise product, alpha included: tinting.
constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
constexpr Color operator*(Color c, float scale) { return {c.r * scale, c.g * scale, c.b * scale, c.a * scale}; }
/// Lighter (k > 1) or darker (k < 1), as lighting does: the opacity stays.
constexpr Color Shaded(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// Approximate: true when the squared difference of the four channels is below 1e-10.
constexpr bool operator==(Color p, Color q) {
    Color d = p - q;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(Color p, Color q) { return !(p == q); }

/// Writes "RGBA(r, g, b, a)", for logs and test failures.
std::ostream& operator<<(std::ostream& out, Color c);

} // namespace volley
