#pragma once
// Sequence: a tween made of other tweens on one timeline.
//
//   Sequence turn = Sequence::Create();
//   turn.AppendInterval(1.0f).Append(Tween::LocalRotate(model, {0, 0, 10}, 0.5f));
//   turn.SetLoops(-1);
//
//   Append(t)          t begins where the sequence so far ends
//   Join(t)            t begins with the last appended or joined step (or interval)
//   Insert(s, t)       t begins s seconds into the sequence; the sequence grows to hold it
//   AppendInterval(s)  the sequence so far grows by s seconds of nothing
//
// A step's delay and loops are part of its place on the timeline (endless loops count as one),
// so set them before adding it. The sequence alone decides the clock (scaled or unscaled)
// and the loops of the whole; steps keep their own ease and callbacks. On a restart loop the
// steps go back to their start values; on a yoyo loop they play backwards.
//
// Build a sequence before its first update: adding to one that has begun playing, or adding
// a tween that is dead, already playing, already in a sequence or that holds this sequence,
// is logged as an error and changes nothing.

#include "engine/tween/Tween.h"

namespace volley {

class Sequence : public Tween {
public:
    Sequence() = default;

    /// A new empty sequence, playing from the next frame (see TweenSystem.h). An empty
    /// sequence completes at its first update.
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);

    /// Seconds of one loop, without the delay.
    float LoopLength() const;

private:
    friend class TweenSystem;
    Sequence(uint32_t recordSlot, uint64_t recordId) : Tween(recordSlot, recordId) {}
    /// Checks and places `tween` at `start`; false (after logging) when it may not be added.
    bool Add(Tween tween, float start);
};

} // namespace volley
