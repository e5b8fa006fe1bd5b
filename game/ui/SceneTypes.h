#pragma once
// Which kind of scene a SceneSystem runs in.

#include "engine/data/FieldVisitor.h"

#include <cstdint>
#include <span>

enum class SceneTypes : int32_t { None = 0, Logo = 1, Loading = 2, Game = 3 };

inline std::span<const volley::EnumName> DescribeEnum(SceneTypes) {
    static constexpr volley::EnumName names[] = {
        {"None", 0}, {"Logo", 1}, {"Loading", 2}, {"Game", 3}};
    return names;
}
