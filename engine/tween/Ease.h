#pragma once
// Ease: the shape of a tween's progress over time. Evaluate(ease, t) maps the share of the
// duration gone, t in 0..1, to the share of the way from the start value to the end value.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back and Elastic curves
// overshoot in between (values below 0 or above 1), Bounce never does.
//
// A tween's default is E_OutQuad (fast start, gentle stop). Data files name the kinds without
// the prefix: "Linear", "OutQuad", "InOutSine", ...

#include "engine/data/FieldVisitor.h"

#include <span>

namespace volley {

enum class Ease : int {
    E_Linear,
    E_InSine,
    E_OutSine,
    E_InOutSine,
    E_InQuad,
    E_OutQuad,
    E_InOutQuad,
    E_InCubic,
    E_OutCubic,
    E_InOutCubic,
    E_InQuart,
    E_OutQuart,
    E_InOutQuart,
    E_InQuint,
    E_OutQuint,
    E_InOutQuint,
    E_InExpo,
    E_OutExpo,
    E_InOutExpo,
    E_InCirc,
    E_OutCirc,
    E_InOutCirc,
    E_InBack,
    E_OutBack,
    E_InOutBack,
    E_InElastic,
    E_OutElastic,
    E_InOutElastic,
    E_InBounce,
    E_OutBounce,
    E_InOutBounce,
};

inline std::span<const EnumName> DescribeEnum(Ease) {
    static constexpr EnumName names[] = {
        {"Linear", 0},      {"InSine", 1},      {"OutSine", 2},      {"InOutSine", 3},   {"InQuad", 4},
        {"OutQuad", 5},     {"InOutQuad", 6},   {"InCubic", 7},      {"OutCubic", 8},    {"InOutCubic", 9},
        {"InQuart", 10},    {"OutQuart", 11},   {"InOutQuart", 12},  {"InQuint", 13},    {"OutQuint", 14},
        {"InOutQuint", 15}, {"InExpo", 16},     {"OutExpo", 17},     {"InOutExpo", 18},  {"InCirc", 19},
        {"OutCirc", 20},    {"InOutCirc", 21},  {"InBack", 22},      {"OutBack", 23},    {"InOutBack", 24},
        {"InElastic", 25},  {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28},  {"OutBounce", 29},
        {"InOutBounce", 30}};
    return names;
}

/// The ease a tween gets unless told otherwise.
inline constexpr Ease DEFAULT_EASE = Ease::E_OutQuad;

/// Share of the way at time share `t`. t is clamped to 0..1 (NaN counts as 0).
float Evaluate(Ease ease, float t);

} // namespace volley
