#pragma once
// Figure: low-polygon models put together from primitive parts, so a player tells an archer
// from a brute or a slinger at a glance, and an arrow by its head and fletching. Pure: a kind,
// a pose and a body colour in, a list of parts out; the front end draws the parts where it
// would have drawn the node's single shape.
//
// Model space is the node's: feet (or the arrow's middle) at the origin, +y up, facing +z.
// Characters stay within the 1.8 high capsule they replace (Melee within 2.0).

#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"

#include <span>
#include <string_view>
#include <vector>

namespace volley {

enum class FigureKind : int { FK_None, FK_Archer, FK_Melee, FK_Ranged, FK_Arrow, FK_ExplosiveArrow };

inline std::span<const EnumName> DescribeEnum(FigureKind) {
    static constexpr EnumName names[] = {{"None", 0},   {"Archer", 1}, {"Melee", 2},
                                         {"Ranged", 3}, {"Arrow", 4},  {"ExplosiveArrow", 5}};
    return names;
}

enum class FigurePose : int { FP_Idle, FP_Run, FP_Attack, FP_Dead };

struct FigurePart {
    PrimitiveShape shape = PrimitiveShape::PS_Box;
    Vec3 position; // centre in model space
    Quat rotation = Quat::Identity();
    Vec3 size = Vec3::One(); // multiplies the unit shape
    Color color;
};

struct FigureInput {
    FigureKind kind = FigureKind::FK_None;
    FigurePose pose = FigurePose::FP_Idle;
    /// Progress through the pose's clip, 0..1 (looping poses wrap; others hold at 1).
    float phase = 0.0f;
    /// The material's colour: clothes of characters, the shaft of arrows.
    Color body = Color::White();
    /// 0..1: how far every part is blended towards white (a hit).
    float flash = 0.0f;
};

class Figure {
public:
    /// The pose an animator state shows; unknown states stand idle.
    static FigurePose PoseFor(std::string_view animatorState);
    /// Replaces `parts` with the figure's parts; FK_None gives none. Non-finite inputs count as 0.
    static void Build(const FigureInput& input, std::vector<FigurePart>& parts);
};

} // namespace volley
