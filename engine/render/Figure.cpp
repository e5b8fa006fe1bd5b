#include "engine/render/Figure.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace volley {

namespace {

constexpr Color SKIN{0.93f, 0.76f, 0.60f, 1.0f};
constexpr Color BRUTE_SKIN{0.62f, 0.70f, 0.42f, 1.0f};
constexpr Color WOOD{0.55f, 0.35f, 0.17f, 1.0f};
constexpr Color DARK_WOOD{0.36f, 0.22f, 0.11f, 1.0f};
constexpr Color STRING{0.92f, 0.90f, 0.84f, 1.0f};
constexpr Color BONE{0.93f, 0.89f, 0.76f, 1.0f};
constexpr Color LEATHER{0.42f, 0.30f, 0.20f, 1.0f};
constexpr Color STEEL{0.72f, 0.74f, 0.78f, 1.0f};
constexpr Color FEATHER{0.96f, 0.94f, 0.88f, 1.0f};
constexpr Color BLAST_HEAD{1.0f, 0.42f, 0.08f, 1.0f};
constexpr Color BLAST_CHARGE{0.86f, 0.14f, 0.10f, 1.0f};
constexpr Color BLAST_FEATHER{1.0f, 0.62f, 0.16f, 1.0f};

// The moment of the animation event that looses the arrow, as a fraction of the archer's clip.
constexpr float ARCHER_RELEASE = 0.35f / 0.8f;

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// 0 before `from`, 1 after `to`, eased between.
float Ramp(float phase, float from, float to) { return Smooth((phase - from) / (to - from)); }

Quat Pitch(float degrees) { return Quat::AngleAxis(degrees, Vec3::Right()); }

// A joint: where it sits in model space and how it is turned.
struct Frame {
    Vec3 origin;
    Quat rotation = Quat::Identity();
    Vec3 At(Vec3 local) const { return origin + rotation * local; }
    Frame Then(Vec3 offset, Quat turn) const { return {At(offset), rotation * turn}; }
};

class Builder {
public:
    Builder(std::vector<FigurePart>& into, float whiteness) : parts(into), flash(whiteness) {}

    void Add(const Frame& frame, PrimitiveShape shape, Vec3 centre, Vec3 size, Color color,
             Quat turn = Quat::Identity()) {
        parts.push_back({shape, frame.At(centre), frame.rotation * turn, size, Lit(color)});
    }
    void Box(const Frame& frame, Vec3 centre, Vec3 size, Color color, Quat turn = Quat::Identity()) {
        Add(frame, PrimitiveShape::PS_Box, centre, size, color, turn);
    }
    /// A bar from `a` to `b` (frame space) of square section `thickness`.
    void Bar(const Frame& frame, Vec3 a, Vec3 b, float thickness, Color color) {
        const Vec3 along = b - a;
        const float length = along.Length();
        if (!(length > 1e-4f)) return;
        Add(frame, PrimitiveShape::PS_Box, (a + b) * 0.5f, {thickness, length, thickness}, color,
            Quat::FromToRotation(Vec3::Up(), along / length));
    }
    /// A flat strip from `a` to `b`, seen from both sides: two triangles where a bar costs six.
    /// Rolled half way about its length, so it shows from behind and from the side alike.
    void Strip(const Frame& frame, Vec3 a, Vec3 b, float width, Color color) {
        const Vec3 along = b - a;
        const float length = along.Length();
        if (!(length > 1e-4f)) return;
        Add(frame, PrimitiveShape::PS_Plane, (a + b) * 0.5f, {width, 1.0f, length}, color,
            Quat::FromToRotation(Vec3::Forward(), along / length) * Quat::AngleAxis(45.0f, Vec3::Forward()));
    }

private:
    Color Lit(Color c) const { return Color::Lerp(c, Color{1.0f, 1.0f, 1.0f, c.a}, flash); }

    std::vector<FigurePart>& parts;
    float flash;
};

// Proportions of a character; heights from the feet.
struct Proportions {
    float hipY, legX;
    Vec3 leg;   // width, length, depth
    Vec3 torso; // width, height, depth
    float head;
    float shoulderX, shoulderY; // shoulderY below the top of the torso
    float arm, armThickness;
};

constexpr Proportions ARCHER{0.78f, 0.11f, {0.15f, 0.78f, 0.16f}, {0.44f, 0.56f, 0.25f}, 0.27f, 0.29f, 0.05f, 0.56f, 0.10f};
constexpr Proportions MELEE{0.80f, 0.17f, {0.22f, 0.80f, 0.24f}, {0.72f, 0.66f, 0.44f}, 0.34f, 0.45f, 0.08f, 0.66f, 0.18f};
constexpr Proportions RANGED{0.74f, 0.10f, {0.13f, 0.74f, 0.15f}, {0.38f, 0.60f, 0.24f}, 0.24f, 0.25f, 0.05f, 0.56f, 0.09f};

// What the pose does to the body, before any weapon arm overrides.
struct Motion {
    float fall = 0.0f;  // 0 standing .. 1 lying on the back
    float lean = 0.0f;  // degrees forward at the hips
    float bob = 0.0f;   // metres up
    float stride = 0.0f; // degrees, left leg back
    float leftArm = -8.0f, rightArm = -8.0f; // degrees about x, negative forward
};

Motion BodyMotion(FigurePose pose, float phase) {
    Motion m;
    const float wave = std::sin(2.0f * PI * phase);
    switch (pose) {
    case FigurePose::FP_Idle:
        m.bob = 0.01f * wave;
        m.leftArm = m.rightArm = -8.0f + 3.0f * wave;
        break;
    case FigurePose::FP_Run:
        m.lean = 14.0f;
        m.bob = 0.04f * (1.0f - std::fabs(wave));
        m.stride = 35.0f * wave;
        m.leftArm = -28.0f * wave - 10.0f;
        m.rightArm = 28.0f * wave - 10.0f;
        break;
    case FigurePose::FP_Attack: break;
    case FigurePose::FP_Dead:
        m.fall = Ramp(phase, 0.0f, 0.45f);
        m.leftArm = m.rightArm = -8.0f - 150.0f * m.fall;
        break;
    }
    return m;
}

// The frames every character shares, and the parts that do not depend on the kind.
struct Skeleton {
    Frame root, hips;
    Vec3 leftShoulder, rightShoulder; // in hips space
    float torsoTop;                   // in hips space
};

Skeleton Body(Builder& out, const Proportions& b, const Motion& m, Color clothes, Color legs) {
    Skeleton s;
    // Lying down, the back rests on the ground rather than sinking into it.
    s.root = {{0.0f, m.bob + 0.5f * b.torso.z * m.fall, 0.0f}, Pitch(-90.0f * m.fall)};
    s.hips = s.root.Then({0.0f, b.hipY, 0.0f}, Pitch(m.lean));
    for (const float side : {-1.0f, 1.0f}) {
        const Frame hip = s.root.Then({side * b.legX, b.hipY, 0.0f}, Pitch(side * m.stride));
        out.Box(hip, {0.0f, -0.5f * b.leg.y, 0.0f}, b.leg, legs);
    }
    out.Box(s.hips, {0.0f, 0.5f * b.torso.y, 0.0f}, b.torso, clothes);
    s.torsoTop = b.torso.y;
    s.leftShoulder = {-b.shoulderX, b.torso.y - b.shoulderY, 0.0f};
    s.rightShoulder = {b.shoulderX, b.torso.y - b.shoulderY, 0.0f};
    return s;
}

Vec3 Hand(Vec3 shoulder, float degrees, float length) { return shoulder + Pitch(degrees) * Vec3{0.0f, -length, 0.0f}; }

void Archer(Builder& out, FigurePose pose, float phase, Color body) {
    const Proportions& b = ARCHER;
    Motion m = BodyMotion(pose, phase);
    const bool attacking = pose == FigurePose::FP_Attack;
    // Raise the bow, draw until the arrow leaves, then let the string snap back and settle.
    const float aim = attacking ? Ramp(phase, 0.0f, 0.15f) * (1.0f - Ramp(phase, 0.75f, 1.0f)) : 0.0f;
    const float draw = attacking && phase < ARCHER_RELEASE ? Ramp(phase, 0.1f, ARCHER_RELEASE - 0.02f) : 0.0f;
    const Skeleton s = Body(out, b, m, body, Shaded(body, 0.6f));
    const float headY = s.torsoTop + 0.04f + 0.5f * b.head;
    out.Box(s.hips, {0.0f, headY, 0.0f}, Vec3::One() * b.head, SKIN);
    // The hood: a point over the head, a little back.
    out.Add(s.hips, PrimitiveShape::PS_Cone, {0.0f, headY + 0.5f * b.head + 0.03f, -0.03f}, {0.36f, 0.2f, 0.36f},
            Shaded(body, 0.85f));

    const Vec3 bowHand = Vec3::Lerp(Hand(s.leftShoulder, m.leftArm, b.arm), Hand(s.leftShoulder, -90.0f, b.arm), aim);
    out.Bar(s.hips, s.leftShoulder, bowHand, b.armThickness, Shaded(body, 0.85f));
    // The bow stays upright whatever the arm does: grip in the hand, tips bent back to the string.
    const Vec3 top = bowHand + Vec3{0.0f, 0.42f, -0.12f};
    const Vec3 bottom = bowHand + Vec3{0.0f, -0.42f, -0.12f};
    const Vec3 nock = bowHand + Vec3{0.0f, 0.0f, -0.12f - 0.3f * draw};
    // Flat limbs: from the camera behind the crowd a bow shows its face.
    out.Strip(s.hips, bowHand, top, 0.06f, WOOD);
    out.Strip(s.hips, bowHand, bottom, 0.06f, WOOD);
    out.Strip(s.hips, top, nock, 0.02f, STRING);
    out.Strip(s.hips, nock, bottom, 0.02f, STRING);
    const Vec3 drawHand = Vec3::Lerp(Hand(s.rightShoulder, m.rightArm, b.arm), nock, aim);
    out.Bar(s.hips, s.rightShoulder, drawHand, b.armThickness, Shaded(body, 0.85f));
}

void Melee(Builder& out, FigurePose pose, float phase, Color body) {
    const Proportions& b = MELEE;
    Motion m = BodyMotion(pose, phase);
    float clubArm = m.rightArm - 7.0f;
    if (pose == FigurePose::FP_Attack) {
        // Wind up over the head, slam down in front as the blow lands (half way), recover.
        const float windUp = Ramp(phase, 0.05f, 0.4f);
        const float slam = Ramp(phase, 0.4f, 0.52f);
        const float recover = Ramp(phase, 0.7f, 1.0f);
        clubArm = Lerp(Lerp(Lerp(-15.0f, -200.0f, windUp), -70.0f, slam), -15.0f, recover);
        m.lean = 15.0f * slam * (1.0f - recover) - 8.0f * windUp * (1.0f - slam);
        m.leftArm = -20.0f * (1.0f - recover) - 8.0f;
    }
    const Skeleton s = Body(out, b, m, body, Shaded(body, 0.55f));
    // Hunched: the head sits low and forward between the shoulders.
    const float headY = s.torsoTop + 0.02f + 0.5f * b.head;
    const Vec3 head{0.0f, headY, 0.06f};
    out.Box(s.hips, head, Vec3::One() * b.head, BRUTE_SKIN);
    for (const float side : {-1.0f, 1.0f})
        out.Add(s.hips, PrimitiveShape::PS_Cone, head + Vec3{side * 0.15f, 0.5f * b.head + 0.06f, 0.0f},
                {0.09f, 0.18f, 0.09f}, BONE, Quat::AngleAxis(-side * 30.0f, Vec3::Forward()));
    out.Bar(s.hips, s.leftShoulder, Hand(s.leftShoulder, m.leftArm, b.arm), b.armThickness, BRUTE_SKIN);
    // The club carries on from the arm, so it swings with it.
    const Frame arm = s.hips.Then(s.rightShoulder, Pitch(clubArm));
    out.Bar(arm, {0.0f, 0.0f, 0.0f}, {0.0f, -b.arm, 0.0f}, b.armThickness, BRUTE_SKIN);
    out.Box(arm, {0.0f, -b.arm - 0.3f, 0.0f}, {0.15f, 0.62f, 0.15f}, DARK_WOOD);
}

void Ranged(Builder& out, FigurePose pose, float phase, Color body) {
    const Proportions& b = RANGED;
    Motion m = BodyMotion(pose, phase);
    float slingArm = m.rightArm;
    const Vec3 hanging{0.0f, -0.3f, 0.02f};
    Vec3 cord = hanging; // from the hand to the pouch, in hips space
    if (pose == FigurePose::FP_Attack) {
        // Whirl the sling over the head, throw (the stone leaves at 0.7 s of 1.2 s), recover.
        const float up = Ramp(phase, 0.0f, 0.12f);
        const float fling = Ramp(phase, 0.5f, 0.62f);
        const float recover = Ramp(phase, 0.75f, 1.0f);
        slingArm = Lerp(Lerp(Lerp(m.rightArm, -165.0f, up), -60.0f, fling), m.rightArm, recover);
        m.leftArm = Lerp(m.leftArm, -70.0f, up * (1.0f - recover));
        const float turn = 2.0f * PI * 3.0f * phase / 0.5f;
        const Vec3 whirl{0.32f * std::cos(turn), 0.05f, 0.32f * std::sin(turn)};
        const Vec3 stream = Pitch(slingArm) * Vec3{0.0f, -0.32f, 0.0f};
        cord = Vec3::Lerp(Vec3::Lerp(Vec3::Lerp(hanging, whirl, up), stream, fling), hanging, recover);
    }
    const Skeleton s = Body(out, b, m, body, Shaded(body, 0.6f));
    // A slinger's head: a turned block under a wide brim and a tall pointed cap.
    const float headY = s.torsoTop + 0.02f + 0.5f * b.head;
    out.Box(s.hips, {0.0f, headY, 0.0f}, Vec3::One() * b.head, SKIN, Quat::AngleAxis(45.0f, Vec3::Up()));
    const float brimY = headY + 0.5f * b.head - 0.01f;
    out.Box(s.hips, {0.0f, brimY, 0.0f}, {0.46f, 0.035f, 0.46f}, Shaded(body, 0.7f));
    out.Add(s.hips, PrimitiveShape::PS_Cone, {0.0f, brimY + 0.1f, 0.0f}, {0.26f, 0.2f, 0.26f}, body);
    out.Bar(s.hips, s.leftShoulder, Hand(s.leftShoulder, m.leftArm, b.arm), b.armThickness, Shaded(body, 0.85f));
    const Vec3 hand = Hand(s.rightShoulder, slingArm, b.arm);
    out.Bar(s.hips, s.rightShoulder, hand, b.armThickness, Shaded(body, 0.85f));
    out.Strip(s.hips, hand, hand + cord, 0.03f, LEATHER);
    out.Box(s.hips, hand + cord, {0.1f, 0.08f, 0.1f}, STEEL);
}

void Arrow(Builder& out, Color shaft, bool bExplosive) {
    const Frame model;
    // Tip towards +y turned to +z, the way the arrow flies.
    const Quat forward = Pitch(90.0f);
    out.Box(model, {}, {bExplosive ? 0.05f : 0.04f, bExplosive ? 0.05f : 0.04f, 0.8f}, shaft);
    if (bExplosive) {
        out.Add(model, PrimitiveShape::PS_Cone, {0.0f, 0.0f, 0.51f}, {0.16f, 0.22f, 0.16f}, BLAST_HEAD, forward);
        out.Box(model, {0.0f, 0.0f, 0.32f}, {0.13f, 0.13f, 0.16f}, BLAST_CHARGE);
    } else {
        out.Add(model, PrimitiveShape::PS_Cone, {0.0f, 0.0f, 0.48f}, {0.1f, 0.16f, 0.1f}, STEEL, forward);
    }
    const Color feather = bExplosive ? BLAST_FEATHER : FEATHER;
    // Two vanes across each other at the tail, so the fletching shows from any side.
    out.Add(model, PrimitiveShape::PS_Plane, {0.0f, 0.0f, -0.32f}, {0.13f, 1.0f, 0.16f}, feather);
    out.Add(model, PrimitiveShape::PS_Plane, {0.0f, 0.0f, -0.32f}, {0.13f, 1.0f, 0.16f}, feather,
            Quat::AngleAxis(90.0f, Vec3::Forward()));
}

} // namespace

FigurePose Figure::PoseFor(std::string_view state) {
    if (state == "Run") return FigurePose::FP_Run;
    if (state == "Attack" || state == "AttackMelee") return FigurePose::FP_Attack;
    if (state == "Dead") return FigurePose::FP_Dead;
    return FigurePose::FP_Idle;
}

void Figure::Build(const FigureInput& input, std::vector<FigurePart>& parts) {
    parts.clear();
    float phase = Finite(input.phase);
    // Idle and running loop; a finished attack or fall holds its last frame.
    if (input.pose == FigurePose::FP_Idle || input.pose == FigurePose::FP_Run) phase -= std::floor(phase);
    else phase = Clamp01(phase);
    Builder out(parts, Clamp01(Finite(input.flash)));
    switch (input.kind) {
    case FigureKind::FK_None: break;
    case FigureKind::FK_Archer: Archer(out, input.pose, phase, input.body); break;
    case FigureKind::FK_Melee: Melee(out, input.pose, phase, input.body); break;
    case FigureKind::FK_Ranged: Ranged(out, input.pose, phase, input.body); break;
    case FigureKind::FK_Arrow: Arrow(out, input.body, false); break;
    case FigureKind::FK_ExplosiveArrow: Arrow(out, input.body, true); break;
    }
}

} // namespace volley
