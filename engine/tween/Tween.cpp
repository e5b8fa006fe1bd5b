/*
 * Creates animation records in the engine's TweenSystem and edits them through small handles. A
 * maker asks the system for a record, fills in the end value and returns the handle. Options and
 * controls then look the record up again by slot and id, and do nothing when there is none.
 * Scales, rotations, positions and single floats share the record's from and to arrays, so its
 * kind decides how many entries count and what they mean.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/math/Quat.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace volley {

namespace {

// NaN fails the comparison and becomes 0, as does -2; infinity becomes 1e9, so delays stay finite.
float NonNegative(float seconds) { return !(seconds > 0.0f) ? 0.0f : std::min(seconds, 1e9f); }

TweenSystem& System() { return Engine::Current().Tweens(); }

// The fourth entry is needed only when a rotation start is held as a quaternion; it is zeroed here
// so it has a defined value.
void StoreVec3(float (&out)[4], Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 0.0f;
}

} // namespace

TweenRecord* Tween::Record() const {
    // An id of 0 marks a default-made handle. The engine test must come before System(), which
    // needs a current engine, because a handle may outlive the engine that ran it.
    if (id == 0 || !Engine::Exists()) return nullptr;
    return System().Find(slot, id);
}

// [SECTION] Makers -----------------------------------------------------------------------------

Tween Tween::Scale(const Ref<SceneNode>& node, Vec3 to, float duration) {
    TweenSystem::Made made = System().Create(TweenKind::TK_Scale, node, duration);
    StoreVec3(made.record.to, to);
    return made.handle;
}

Tween Tween::Rotate(const Ref<SceneNode>& node, Vec3 toEuler, float duration, RotateMode mode) {
    TweenSystem::Made made = System().Create(TweenKind::TK_Rotation, node, duration);
    StoreVec3(made.record.to, toEuler);
    // From reads this mode to choose how it stores the start rotation, so the maker sets it before
    // the caller gets the handle.
    made.record.rotateMode = mode;
    return made.handle;
}

Tween Tween::LocalRotate(const Ref<SceneNode>& node, Vec3 toEuler, float duration, RotateMode mode) {
    TweenSystem::Made made = System().Create(TweenKind::TK_LocalRotation, node, duration);
    StoreVec3(made.record.to, toEuler);
    made.record.rotateMode = mode;
    return made.handle;
}

Tween Tween::AnchoredPosition(const Ref<RectTransform>& rect, Vec2 to, float duration) {
    TweenSystem::Made made = System().Create(TweenKind::TK_AnchoredPosition, rect, duration);
    made.record.to[0] = to.x;
    made.record.to[1] = to.y;
    return made.handle;
}

Tween Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // The empty reference gives the tween no target object; the two functions are its link to the
    // value.
    TweenSystem::Made made = System().Create(TweenKind::TK_Float, RefBase(), duration);
    made.record.getter = std::move(getter);
    made.record.setter = std::move(setter);
    made.record.to[0] = to;
    return made.handle;
}

// [SECTION] Options -----------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Record()) record->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* record = Record()) record->delay = NonNegative(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* record = Record()) {
        // -5 is stored as -1, 0 as 1, and 3 stays 3, so a stored count is never 0.
        record->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool bIgnoreTimeScale) {
    if (TweenRecord* record = Record()) record->bIgnoreTimeScale = bIgnoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool bRelative) {
    if (TweenRecord* record = Record()) record->bRelative = bRelative;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenRecord* record = Record()) {
        record->target.Set(&target);
        record->bHasTarget = true;
    }
    return *this;
}

Tween& Tween::From(Vec3 value) {
    TweenRecord* record = Record();
    if (!record) return *this;
    // Null when there is no object to move; the start value is then stored but not shown.
    auto* node = static_cast<SceneNode*>(record->target.UnsafeObject());
    switch (record->kind) {
    case TweenKind::TK_Scale:
        StoreVec3(record->from, value);
        if (node) node->SetLocalScale(value);
        break;
    case TweenKind::TK_Rotation:
    case TweenKind::TK_LocalRotation: {
        const Quat rotation = Quat::Euler(value);
        // The fast mode keeps the start as a quaternion in x, y, z, w order. The other mode keeps
        // the raw angles, because a quaternion loses full rounds: 370 and 10 degrees give the same
        // orientation.
        if (record->rotateMode == RotateMode::RM_Fast) {
            record->from[0] = rotation.x;
            record->from[1] = rotation.y;
            record->from[2] = rotation.z;
            record->from[3] = rotation.w;
        } else {
            StoreVec3(record->from, value);
        }
        // The quaternion poses the node in both modes. World and local rotation need different
        // setters, matching the space the tween animates.
        if (node && record->kind == TweenKind::TK_Rotation) node->SetRotation(rotation);
        else if (node) node->SetLocalRotation(rotation);
        break;
    }
    default:
        Log::Error("Tween::From(Vec3) fits scale and rotation tweens only; the start value is left alone");
        // Leaves before bFromSet is raised, so a rejected value does not count as a given start.
        return *this;
    }
    record->bFromSet = true;
    return *this;
}

Tween& Tween::From(Vec2 value) {
    TweenRecord* record = Record();
    if (!record) return *this;
    if (record->kind != TweenKind::TK_AnchoredPosition) {
        Log::Error("Tween::From(Vec2) fits anchored position tweens only; the start value is left alone");
        return *this;
    }
    record->from[0] = value.x;
    record->from[1] = value.y;
    record->bFromSet = true;
    if (auto* rect = static_cast<RectTransform*>(record->target.UnsafeObject())) rect->SetAnchoredPosition(value);
    return *this;
}

Tween& Tween::From(float value) {
    TweenRecord* record = Record();
    if (!record) return *this;
    if (record->kind != TweenKind::TK_Float) {
        Log::Error("Tween::From(float) fits Float tweens only; the start value is left alone");
        return *this;
    }
    // The start is stored and marked before the setter runs, so it stands even if the setter
    // throws. The record is not touched after that call, which can run arbitrary code.
    record->from[0] = value;
    record->bFromSet = true;
    if (record->setter) record->setter(value); // runs in the caller's call: its exceptions are the caller's
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* record = Record()) record->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* record = Record()) record->onComplete = std::move(callback);
    return *this;
}

// [SECTION] Control ------------------------------------------------------------------------------

void Tween::Kill(bool bComplete) {
    // The record is looked up at the time of the call, so killing through one copy of a handle
    // also ends the tween for the other copies.
    if (TweenRecord* record = Record()) System().Kill(*record, bComplete);
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

float Tween::Elapsed() const {
    const TweenRecord* record = Record();
    // The record counts in double; only the returned copy is rounded to float.
    return record ? static_cast<float>(record->elapsed) : 0.0f;
}

float Tween::Duration() const {
    const TweenRecord* record = Record();
    // A delay of 1 s and three loops of 0.5 s give 2.5.
    return record ? static_cast<float>(TweenSystem::FullDuration(*record)) : 0.0f;
}

} // namespace volley
