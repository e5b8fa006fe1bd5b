#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/io/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/scene/SceneNode.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

// [SECTION] index
//   Making and finding records      Create, Find
//   The update pass                  Update, Compact, Free
//   Moving a record to a time        Goto -> GotoLeaf (Start, Apply) | GotoSequence (GotoSteps, GotoStep)
//   Killing                          Kill, Complete, KillAll

namespace volley {

namespace {

// Process-wide, so a handle kept past its engine never matches a record of the next one.
uint64_t nextRecordId = 1;

template <class F>
bool Guarded(F&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        LogCurrentException();
        return false;
    }
}

Vec3 ToVec3(const float (&v)[4]) { return {v[0], v[1], v[2]}; }
Quat ToQuat(const float (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }
void Store(float (&out)[4], Vec3 v) { out[0] = v.x; out[1] = v.y; out[2] = v.z; out[3] = 0.0f; }
void Store(float (&out)[4], Vec2 v) { out[0] = v.x; out[1] = v.y; out[2] = 0.0f; out[3] = 0.0f; }
void Store(float (&out)[4], Quat q) { out[0] = q.x; out[1] = q.y; out[2] = q.z; out[3] = q.w; }

bool IsRotation(TweenKind kind) { return kind == TweenKind::TK_Rotation || kind == TweenKind::TK_LocalRotation; }

// `from` turned by `radians` about the unit `axis`: the product AngleAxis * from, written out
// because it runs once per rotation tween per frame. Both factors are unit quaternions, so the
// result is one too and needs no normalising; it is rebuilt from `from` every frame, so
// rounding never piles up.
Quat TurnFrom(const Quat& from, Vec3 axis, float radians) {
    const float half = 0.5f * radians;
    const float s = std::sin(half);
    const float w = std::cos(half);
    const float x = axis.x * s;
    const float y = axis.y * s;
    const float z = axis.z * s;
    return {w * from.x + x * from.w + y * from.z - z * from.y, w * from.y - x * from.z + y * from.w + z * from.x,
            w * from.z + x * from.y - y * from.x + z * from.w, w * from.w - x * from.x - y * from.y - z * from.z};
}

} // namespace

// [SECTION] Making and finding records ------------------------------------------------------

TweenSystem::Made TweenSystem::Create(TweenKind kind, const RefBase& target, float duration) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(records.size());
        records.emplace_back();
    }
    TweenRecord& record = records[slot];
    record.id = nextRecordId++;
    record.kind = kind;
    record.duration = !(duration > 0.0f) ? 0.0f : std::min(duration, 1e9f);
    record.target = target;
    record.bHasTarget = kind != TweenKind::TK_Float && kind != TweenKind::TK_Sequence;
    // Made in a frame before its tween pass: skip that pass, whose time was spent before the
    // tween existed. Made during or after the pass, or between frames: the next pass.
    const bool bBeforePass =
        Engine::Exists() && Engine::Current().InFrame() && passFrame != Time::FrameCount();
    record.firstUpdate = updateCount + (bBeforePass ? 2 : 1);
    active.push_back(slot);
    return {Tween(slot, record.id), record};
}

TweenRecord* TweenSystem::Find(uint32_t slot, uint64_t id) {
    if (id == 0 || slot >= records.size()) return nullptr;
    TweenRecord& record = records[slot];
    return record.id == id && !record.bKilled ? &record : nullptr;
}

const TweenRecord* TweenSystem::Find(uint32_t slot, uint64_t id) const {
    return const_cast<TweenSystem*>(this)->Find(slot, id);
}

size_t TweenSystem::ActiveCount() const {
    size_t count = 0;
    for (uint32_t slot : active) {
        const TweenRecord& record = records[slot];
        if (!record.bKilled && !record.bNested) ++count;
    }
    return count;
}

// [SECTION] The update pass ------------------------------------------------------------------

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    ++updateCount;
    passFrame = Engine::Exists() ? Time::FrameCount() : NO_FRAME;
    ++callDepth;
    // Records made during the pass land beyond `count` and wait for the next update anyway.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& record = records[active[i]];
        if (record.bKilled || record.bNested || updateCount < record.firstUpdate) continue;
        if (TargetGone(record)) {
            Kill(record, false);
            continue;
        }
        const float step = record.bIgnoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (!(step > 0.0f)) continue;
        record.elapsed += step;
        Goto(record, record.elapsed);
        if (!record.bKilled && record.elapsed >= FullDuration(record)) Complete(record);
    }
    --callDepth;
    if (bNeedsCompact && callDepth == 0) Compact();
}

void TweenSystem::Compact() {
    bNeedsCompact = false;
    // Filter first, free after: freeing a sequence clears its steps' records, and a step met
    // later in the list would then pass for a live top-level tween and stay listed.
    dead.clear();
    size_t kept = 0;
    for (uint32_t slot : active) {
        const TweenRecord& record = records[slot];
        if (record.bNested) continue; // its sequence frees it
        if (record.bKilled) dead.push_back(slot);
        else active[kept++] = slot;
    }
    active.resize(kept);
    for (uint32_t slot : dead) Free(slot);
}

void TweenSystem::Free(uint32_t slot) {
    // Move the record out before freeing its steps: their frees may touch the deque.
    TweenRecord gone = std::move(records[slot]);
    records[slot] = TweenRecord{};
    freeSlots.push_back(slot);
    for (const SequenceEntry& entry : gone.children) Free(entry.slot);
}

// [SECTION] Moving a record to a time ----------------------------------------------------------

float TweenSystem::LoopLength(const TweenRecord& record) {
    return record.kind == TweenKind::TK_Sequence ? record.sequenceLength : record.duration;
}

int TweenSystem::EffectiveLoops(const TweenRecord& record) {
    return record.bNested && record.loops < 0 ? 1 : record.loops;
}

double TweenSystem::FullDuration(const TweenRecord& record) {
    const int loops = EffectiveLoops(record);
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(record.delay) + static_cast<double>(LoopLength(record)) * loops;
}

TweenSystem::LoopPoint TweenSystem::Locate(double time, float length, int loops, LoopType type) {
    LoopPoint point;
    if (!(length > 0.0f)) {
        // No time to play over: every loop is at its end at once.
        point.loop = loops > 0 ? loops - 1 : 0;
        point.share = 1.0f;
    } else if (loops > 0 && time >= static_cast<double>(length) * loops) {
        point.loop = loops - 1;
        point.share = 1.0f;
    } else {
        // One division: the loops gone, whole and in part.
        const double loopsGone = time / length;
        const double whole = std::floor(loopsGone);
        point.loop = static_cast<int64_t>(whole);
        point.share = static_cast<float>(std::clamp(loopsGone - whole, 0.0, 1.0));
    }
    if (type == LoopType::LT_Yoyo && (point.loop % 2) == 1) point.share = 1.0f - point.share;
    return point;
}

void TweenSystem::Goto(TweenRecord& record, double position) {
    if (record.kind == TweenKind::TK_Sequence) GotoSequence(record, position);
    else GotoLeaf(record, position);
}

void TweenSystem::GotoLeaf(TweenRecord& record, double position) {
    double time = position - record.delay;
    if (time < 0.0) {
        if (!record.bStarted) return;
        time = 0.0; // a sequence rewound past this step: back to its start value
    }
    if (!record.bStarted) {
        Start(record);
        if (record.bKilled) return;
    }
    const LoopPoint point = Locate(time, record.duration, EffectiveLoops(record), record.loopType);
    const float eased = Evaluate(record.ease, point.share);
    const float amount = record.loopType == LoopType::LT_Incremental ? static_cast<float>(point.loop) + eased : eased;
    Apply(record, amount);
    if (!record.bKilled && record.onUpdate) Guarded(record.onUpdate);
}

void TweenSystem::Start(TweenRecord& record) {
    record.bStarted = true;
    if (!record.bFromSet) {
        switch (record.kind) {
        case TweenKind::TK_Scale:
            if (auto* node = static_cast<SceneNode*>(record.target.UnsafeObject())) Store(record.from, node->LocalScale());
            break;
        case TweenKind::TK_Rotation:
        case TweenKind::TK_LocalRotation:
            if (auto* node = static_cast<SceneNode*>(record.target.UnsafeObject())) {
                const Quat now = record.kind == TweenKind::TK_Rotation ? node->Rotation() : node->LocalRotation();
                if (record.rotateMode == RotateMode::RM_Fast) Store(record.from, now);
                else Store(record.from, now.EulerAngles());
            }
            break;
        case TweenKind::TK_AnchoredPosition:
            if (auto* rect = static_cast<RectTransform*>(record.target.UnsafeObject()))
                Store(record.from, rect->AnchoredPosition());
            break;
        case TweenKind::TK_Float:
            if (record.getter && !Guarded([&] { record.from[0] = record.getter(); })) {
                Kill(record, false);
                return;
            }
            break;
        case TweenKind::TK_Sequence: return;
        }
    }
    if (IsRotation(record.kind) && record.rotateMode == RotateMode::RM_Fast) {
        // Unit once here, so that every frame's turn of it is unit too (see TurnFrom).
        const Quat from = ToQuat(record.from).Normalized();
        Store(record.from, from);
        const Vec3 endEuler = record.bRelative ? from.EulerAngles() + ToVec3(record.to) : ToVec3(record.to);
        const Quat end = Quat::Euler(endEuler);
        Store(record.end, end);
        // One axis and angle for the whole turn, so eases that overshoot and incremental loops
        // carry on along the same arc.
        Quat turn = (end * from.Inverse()).Normalized();
        if (turn.w < 0.0f) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
        const Vec3 axis{turn.x, turn.y, turn.z};
        const float sinHalf = axis.Length();
        record.turnAxis = sinHalf > 1e-7f ? axis / sinHalf : Vec3::Up();
        record.turnRadians = sinHalf > 1e-7f ? 2.0f * std::atan2(sinHalf, turn.w) : 0.0f;
        return;
    }
    for (int i = 0; i < 4; ++i) record.end[i] = record.bRelative ? record.from[i] + record.to[i] : record.to[i];
}

void TweenSystem::Apply(TweenRecord& record, float amount) {
    auto along = [&](int i) { return record.from[i] + (record.end[i] - record.from[i]) * amount; };
    switch (record.kind) {
    case TweenKind::TK_Scale:
        if (auto* node = static_cast<SceneNode*>(record.target.UnsafeObject())) node->SetLocalScale({along(0), along(1), along(2)});
        return;
    case TweenKind::TK_Rotation:
    case TweenKind::TK_LocalRotation: {
        auto* node = static_cast<SceneNode*>(record.target.UnsafeObject());
        if (!node) return;
        Quat value;
        if (record.rotateMode == RotateMode::RM_FastBeyond360) value = Quat::Euler(Vec3{along(0), along(1), along(2)});
        else if (amount == 1.0f) value = ToQuat(record.end);
        else value = TurnFrom(ToQuat(record.from), record.turnAxis, record.turnRadians * amount);
        if (record.kind == TweenKind::TK_Rotation) node->SetRotation(value);
        else node->SetLocalRotation(value);
        return;
    }
    case TweenKind::TK_AnchoredPosition:
        if (auto* rect = static_cast<RectTransform*>(record.target.UnsafeObject())) rect->SetAnchoredPosition({along(0), along(1)});
        return;
    case TweenKind::TK_Float:
        if (record.setter && !Guarded([&] { record.setter(along(0)); })) Kill(record, false);
        return;
    case TweenKind::TK_Sequence: return;
    }
}

void TweenSystem::GotoSequence(TweenRecord& record, double position) {
    double time = position - record.delay;
    if (time < 0.0) {
        if (!record.bStarted) return;
        time = 0.0;
    }
    record.bStarted = true;
    const float length = record.sequenceLength;
    const LoopPoint point = Locate(time, length, EffectiveLoops(record), record.loopType);
    if (record.lastLoop >= 0 && point.loop != record.lastLoop) {
        // A new loop began since the last update: let the old one finish first, so every
        // step reaches its end (and completes) before a restart rewinds it.
        const bool bWasBackwards = record.loopType == LoopType::LT_Yoyo && (record.lastLoop % 2) == 1;
        GotoSteps(record, bWasBackwards ? 0.0 : static_cast<double>(length));
        if (record.bKilled) return;
    }
    record.lastLoop = point.loop;
    GotoSteps(record, static_cast<double>(point.share) * length);
    if (!record.bKilled && record.onUpdate) Guarded(record.onUpdate);
}

void TweenSystem::GotoSteps(TweenRecord& sequence, double time) {
    // Steps not reached yet go back to their start, latest first, then the others move on in
    // order: where two steps animate the same value, the one that comes earlier in time wins
    // before its start and the later one after.
    const size_t count = sequence.children.size();
    for (size_t i = count; i-- > 0;) {
        const SequenceEntry entry = sequence.children[i];
        TweenRecord& step = records[entry.slot];
        if (!step.bKilled && step.bStarted && time < entry.start) GotoStep(step, 0.0);
    }
    for (size_t i = 0; i < count && !sequence.bKilled; ++i) {
        const SequenceEntry entry = sequence.children[i];
        TweenRecord& step = records[entry.slot];
        if (step.bKilled || time < entry.start) continue;
        GotoStep(step, std::min(time - entry.start, FullDuration(step)));
    }
}

void TweenSystem::GotoStep(TweenRecord& step, double position) {
    if (position == step.lastPosition) return;
    if (TargetGone(step)) {
        MarkKilled(step); // ends quietly; freed with its sequence
        return;
    }
    const double previous = step.lastPosition;
    step.lastPosition = position;
    Goto(step, position);
    const double full = FullDuration(step);
    if (!step.bKilled && position >= full && previous < full && step.onComplete) Guarded(step.onComplete);
}

// [SECTION] Killing ---------------------------------------------------------------------------

void TweenSystem::MarkKilled(TweenRecord& record) {
    record.bKilled = true;
    bNeedsCompact = true;
    // Steps die with their sequence, so that no handle or KillAll reaches them afterwards.
    for (const SequenceEntry& entry : record.children) MarkKilled(records[entry.slot]);
}

void TweenSystem::Complete(TweenRecord& record) {
    MarkKilled(record);
    if (record.onComplete) {
        ++callDepth;
        Guarded(record.onComplete);
        --callDepth;
    }
}

void TweenSystem::Kill(TweenRecord& record, bool bComplete) {
    if (record.bKilled || record.bCompleting) return; // Kill(true) from its own callback
    if (!bComplete || TargetGone(record)) {
        MarkKilled(record);
        return;
    }
    ++callDepth;
    record.bCompleting = true;
    if (record.loops < 0) record.loops = 1; // the end of an endless tween: its first loop's end
    const double end = FullDuration(record);
    if (record.bNested) GotoStep(record, end);
    else Goto(record, end);
    record.bCompleting = false;
    if (record.bNested) MarkKilled(record); // GotoStep fired its completion
    else if (!record.bKilled) Complete(record);
    --callDepth;
}

int TweenSystem::KillAll(const Object& target, bool bComplete) {
    int killed = 0;
    ++callDepth;
    // By index: completion callbacks may add records.
    for (size_t slot = 0; slot < records.size(); ++slot) {
        TweenRecord& record = records[slot];
        if (record.id == 0 || record.bKilled || record.target.UnsafeObject() != &target) continue;
        Kill(record, bComplete);
        ++killed;
    }
    --callDepth;
    return killed; // freed after the next update pass
}

int TweenSystem::KillAll(bool bComplete) {
    int killed = 0;
    ++callDepth;
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& record = records[active[i]];
        if (record.bKilled || record.bNested) continue;
        Kill(record, bComplete);
        ++killed;
    }
    --callDepth;
    return killed; // freed after the next update pass
}

int TweenSystem::DropOrphans() {
    int dropped = 0;
    for (uint32_t slot : active) {
        TweenRecord& record = records[slot];
        if (record.bKilled || record.bNested || !TargetGone(record)) continue;
        MarkKilled(record);
        ++dropped;
    }
    if (bNeedsCompact && callDepth == 0) Compact();
    return dropped;
}

bool TweenSystem::IsWithin(const TweenRecord& record, const TweenRecord& ancestor) const {
    const TweenRecord* at = &record;
    while (at) {
        if (at == &ancestor) return true;
        at = at->parent == TweenRecord::NO_PARENT ? nullptr : &records[at->parent];
    }
    return false;
}

} // namespace volley
