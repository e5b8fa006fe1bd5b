/*
 * Blends, parses and prints colors; FromHex cuts its text into digit pairs and relies on a
 * negative result from HexChannel to reject a bad one.
 */
#include "engine/math/Color.h"

#include <ostream>

#include "engine/math/MathUtil.h"

namespace volley {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel from two hex digits, or a negative number if either is not a hex digit.
float HexChannel(std::string_view digits) {
    int high = HexDigit(digits[0]);
    int low = HexDigit(digits[1]);
    // Valid pairs give 0..1, so -1 cannot be mistaken for a channel: "80" is 8 * 16 + 0 = 128,
    // about 0.502.
    if (high < 0 || low < 0) return -1;
    return static_cast<float>(high * 16 + low) / 255.0f;
}

} // namespace

Color Color::Lerp(Color p, Color q, float t) {
    t = Clamp01(t);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 1 and stays there for six digits, since the loop then fills only channels 0
    // to 2.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 < digits.size(); ++i) {
        channels[i] = HexChannel(digits.substr(i * 2, 2));
        if (channels[i] < 0) return std::nullopt;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace volley
