/*
 * Builds a timeline of child tweens inside one record. sequenceLength marks where the next Append
 * goes and lastStart where the next Join goes. Append, Join and Insert all place their step
 * through Add, which makes its checks before changing either record; AppendInterval moves the same
 * two marks without adding a child.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace volley {

Sequence Sequence::Create() {
    const Tween made = Engine::Current().Tweens().Create(TweenKind::TK_Sequence, RefBase(), 0.0f).handle;
    return Sequence(made.slot, made.id);
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenRecord* record = Record()) {
        // Read before Add, which may raise sequenceLength. A refused step leaves lastStart alone,
        // so a later Join still lines up with the last accepted one.
        const float start = record->sequenceLength;
        if (Add(tween, start)) record->lastStart = start;
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenRecord* record = Record()) Add(tween, record->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    // NaN and negative times become 0, and infinity is cut to 1e9.
    Add(tween, !(atSeconds > 0.0f) ? 0.0f : std::min(atSeconds, 1e9f));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* record = Record();
    if (!record) return *this;
    if (record->bStarted || record->elapsed > 0.0) {
        Log::Error("Sequence::AppendInterval on a sequence that has begun playing; build it before its first update");
        return *this;
    }
    record->lastStart = record->sequenceLength;
    record->sequenceLength += !(seconds > 0.0f) ? 0.0f : std::min(seconds, 1e9f);
    return *this;
}

float Sequence::LoopLength() const {
    const TweenRecord* record = Record();
    return record ? record->sequenceLength : 0.0f;
}

bool Sequence::Add(Tween tween, float start) {
    TweenRecord* record = Record();
    if (!record) return false;
    TweenSystem& system = Engine::Current().Tweens();
    TweenRecord* step = tween.Record();
    const char* problem = nullptr;
    // The dead-tween test must come before the later ones, which dereference step.
    if (record->bStarted || record->elapsed > 0.0) problem = "the sequence has begun playing; build it before its first update";
    else if (!step) problem = "the tween is dead";
    else if (step->bNested) problem = "the tween is already in a sequence";
    else if (step->bStarted || step->elapsed > 0.0) problem = "the tween has begun playing";
    else if (system.IsWithin(*record, *step)) problem = "the tween is this sequence or holds it";
    if (problem) {
        Log::Error(std::string("Sequence: cannot add a tween: ") + problem);
        return false;
    }
    step->bNested = true;
    step->parent = slot;
    system.bNeedsCompact = true; // drops it from the top-level list
    record->children.push_back({tween.slot, start});
    // A step may end inside the present length: at length 2, a 0.5 s step placed at 1 keeps 2,
    // while one placed at 1.8 gives 2.3.
    record->sequenceLength =
        std::max(record->sequenceLength, static_cast<float>(start + TweenSystem::FullDuration(*step)));
    return true;
}

} // namespace volley
