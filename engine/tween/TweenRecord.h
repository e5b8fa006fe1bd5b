#pragma once
// TweenRecord: the state of one tween or sequence inside the TweenSystem. Internal to
// engine/tween; game code holds Tween and Sequence handles instead.

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace volley {

enum class TweenKind : uint8_t { TK_Scale, TK_Rotation, TK_LocalRotation, TK_AnchoredPosition, TK_Float, TK_Sequence };

/// One step of a sequence: the record's slot and where on the sequence's timeline it begins.
struct SequenceEntry {
    uint32_t slot = 0;
    float start = 0.0f;
};

struct TweenRecord {
    static constexpr uint32_t NO_PARENT = UINT32_MAX;

    uint64_t id = 0; // 0: the slot is free; ids are never reused, so stale handles fail the match
    TweenKind kind = TweenKind::TK_Float;
    RotateMode rotateMode = RotateMode::RM_Fast;
    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::LT_Restart;
    int loops = 1; // -1: endless
    float delay = 0.0f;
    float duration = 0.0f; // one loop; a sequence's loop length is sequenceLength

    bool bIgnoreTimeScale = false;
    bool bRelative = false;
    bool bFromSet = false;
    bool bStarted = false; // past its delay once: start value taken, or a sequence's steps placed
    bool bKilled = false;  // killed or completed; the slot is freed after the update pass
    bool bNested = false;  // a step of a sequence, driven by it rather than by the system
    bool bHasTarget = false;
    bool bCompleting = false; // inside Kill(true), whose callbacks may call Kill again

    uint64_t firstUpdate = 0; // the system's update count from which it plays
    double elapsed = 0.0;     // own clock, delay included
    double lastPosition = -1.0; // as a step: where its sequence last put it
    int64_t lastLoop = -1;      // as a sequence: the loop it last showed

    // Values: x, y, z, w of a Vec3, Vec2, float or Quat. `to` is as given; `end` is resolved
    // against the start when the tween starts (relative tweens).
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};
    // RM_Fast rotations turn about one axis from `from` to `end`.
    Vec3 turnAxis;
    float turnRadians = 0.0f;

    RefBase target;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    std::vector<SequenceEntry> children;
    float sequenceLength = 0.0f;
    float lastStart = 0.0f; // where the last appended or joined step began, for Join
    uint32_t parent = NO_PARENT;
};

} // namespace volley
