#pragma once
// Tween: a handle to a value animation run by the engine's TweenSystem.
//
//   Tween::Scale(piece, Vec3::Zero(), 1.0f).SetDelay(1.0f).OnComplete([piece] { ... });
//
// A maker starts the tween at once: it plays from the next frame (see TweenSystem.h), in
// scaled time, with the ease DEFAULT_EASE (E_OutQuad), once. Options chain and may be set
// until the tween starts moving; set them before handing a tween to a Sequence.
//
// The start value is read from the target when the delay is over, unless From() gave one.
// Rotation tweens take Euler angles in degrees (see Quat::Euler for the axes and order).
//
// A handle is a value: copy it, keep it in a component, let it go; it never owns the tween.
// Once the tween has completed or been killed (or the engine that ran it is gone), every call
// on the handle does nothing and IsActive() reads false. A default-made handle reads the same.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"

#include <cstdint>
#include <functional>

namespace volley {

class Object;
class RectTransform;
class SceneNode;
struct TweenRecord;

class Tween {
public:
    Tween() = default;

    // Makers. Durations are seconds of one loop; negative or NaN counts as 0, which shows
    // the end value at the first update. Each tween is tied to its target: when the target
    // is destroyed, the tween ends quietly.

    /// The node's local scale towards `to`.
    static Tween Scale(const Ref<SceneNode>& node, Vec3 to, float duration);
    /// The node's world rotation towards the Euler angles `toEuler`, degrees.
    static Tween Rotate(const Ref<SceneNode>& node, Vec3 toEuler, float duration,
                        RotateMode mode = RotateMode::RM_Fast);
    /// The node's local rotation towards the Euler angles `toEuler`, degrees.
    static Tween LocalRotate(const Ref<SceneNode>& node, Vec3 toEuler, float duration,
                             RotateMode mode = RotateMode::RM_Fast);
    /// The rect's anchored position towards `to`, canvas units.
    static Tween AnchoredPosition(const Ref<RectTransform>& rect, Vec2 to, float duration);
    /// Any float: `getter` gives the start value, `setter` receives each new value. Tied to no
    /// object unless SetTarget says so; the functions must stay callable while it plays.
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

    // Options -------------------------------------------------------------------------------
    Tween& SetEase(Ease ease);
    /// Seconds before it starts; negative or NaN counts as 0.
    Tween& SetDelay(float seconds);
    /// `count` loops in all (0 counts as 1), or -1 (any negative) for endless. The delay
    /// comes once, before the first loop.
    Tween& SetLoops(int count, LoopType type = LoopType::LT_Restart);
    /// true: runs on unscaled time, so it moves while the time scale is 0.
    Tween& SetUpdate(bool bIgnoreTimeScale);
    /// The end value is the start value plus `to` (Euler angles add).
    Tween& SetRelative(bool bRelative = true);
    /// Ends the tween quietly when `target` is destroyed, and lets TweenSystem::KillAll find it.
    Tween& SetTarget(const Object& target);
    /// Starts from `value` rather than the target's current value, and puts the target there
    /// at once. Vec3 for scale and rotations (Euler degrees), Vec2 for anchored positions,
    /// float for Float; a value of the wrong kind is logged as an error and ignored.
    Tween& From(Vec3 value);
    Tween& From(Vec2 value);
    Tween& From(float value);
    /// Called after each new value is shown. Replaces an earlier callback.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once, when the last loop is done or on Kill(true). Replaces an earlier callback.
    Tween& OnComplete(std::function<void()> callback);

    // Control -------------------------------------------------------------------------------
    /// Stops the tween for good. bComplete false: the target stays where it is, no callback.
    /// bComplete true: the target jumps to the end value (of the first loop for endless
    /// loops) and OnComplete runs. Killing a step of a sequence leaves the sequence playing
    /// without it.
    void Kill(bool bComplete = false);
    /// Playing or waiting to start.
    bool IsActive() const;
    /// Seconds on its own clock since it started playing, delay included.
    float Elapsed() const;
    /// Delay plus all loops, seconds; infinity for endless loops; 0 for a dead handle.
    float Duration() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.slot == b.slot && a.id == b.id; }

protected:
    friend class Sequence;
    friend class TweenSystem;
    Tween(uint32_t recordSlot, uint64_t recordId) : slot(recordSlot), id(recordId) {}
    /// The record or null; valid only within the current call.
    TweenRecord* Record() const;

    uint32_t slot = 0;
    uint64_t id = 0;
};

} // namespace volley
