/*
 * Gives each character type a fixed number and a display name.
 */
#pragma once

#include "engine/data/FieldVisitor.h"

#include <span>

enum class CharacterType : int { CT_Melee = 0, CT_Range = 1 };

/* The argument only picks the overload; its value is ignored. */
inline std::span<const volley::EnumName> DescribeEnum(CharacterType) {
    static constexpr volley::EnumName names[] = {{"Melee", 0}, {"Range", 1}};
    return names;
}
