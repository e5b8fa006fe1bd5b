#pragma once
// TweenSystem: runs every tween and sequence. The Engine owns one (Engine::Current().Tweens())
// and calls Update once per frame, after the animation update and before the particles.
//
// A tween plays from the first update after the moment it was made, so its delay and
// duration count from then, as a routine's WaitForSeconds does: made between frames, or in a
// frame after the tween update (a destroy, an end-of-frame wait), it moves in the next frame;
// made in a frame before or during the tween update (a component callback, a routine,
// another tween's callback), it skips that frame's update and first moves in the next one.
//
// Each update, per tween in the order they were made:
//   1. a tween tied to an object (its node, rect or SetTarget object) that was destroyed ends
//      quietly: no callback, and the destroyed object is never touched
//   2. its clock moves by the frame's scaled seconds, or unscaled seconds with SetUpdate(true);
//      a frame that adds no time (time scale 0) leaves it as it is, callbacks included
//   3. past its delay it takes its start value (once), then shows the value for its clock
//   4. OnUpdate, then OnComplete when the last loop is done; the tween is then dead
//
// Callbacks may make, kill and chain tweens freely, their own included: tweens made during
// the pass wait for the next update, and killed ones are freed after the pass. An exception
// escaping a callback is logged as an error with its kind and message and the pass goes on;
// one escaping a Float getter or setter also ends that tween.
//
// Tweens outlive scene loads unless tied to an object of the old scene, whose tweens end with
// it (DropOrphans). Not thread-safe.

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace volley {

class Object;

class TweenSystem {
public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Advances every playing tween by one frame; both times in seconds. Negative or NaN
    /// times count as 0. Called by the Engine; not from inside a tween callback.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// Kills every tween tied to `target` (see Tween::Kill), steps inside sequences included;
    /// returns how many.
    int KillAll(const Object& target, bool bComplete = false);
    /// Kills every tween and sequence; returns how many.
    int KillAll(bool bComplete = false);
    /// Ends quietly every tween whose object is gone, as the next update would, and frees the
    /// records at once unless a pass runs. The engine calls it when a scene unloads, so the
    /// next scene starts without what the last one left. Returns how many.
    int DropOrphans();

    /// Tweens and sequences playing or waiting to start; steps inside a sequence not counted.
    size_t ActiveCount() const;
    /// Records in use, steps inside sequences and killed records not yet freed included.
    size_t RecordCount() const { return records.size() - freeSlots.size(); }

private:
    friend class Tween;
    friend class Sequence;

    struct LoopPoint {
        int64_t loop = 0;
        float share = 0.0f; // 0..1 of the loop, already turned round on a yoyo's way back
    };

    struct Made {
        Tween handle;
        TweenRecord& record; // valid within the current call
    };
    /// A new record, playing from the next update as the header explains.
    Made Create(TweenKind kind, const RefBase& target, float duration);
    /// The live record a handle names, or null. Valid until the end of the current update.
    TweenRecord* Find(uint32_t slot, uint64_t id);
    const TweenRecord* Find(uint32_t slot, uint64_t id) const;

    void Goto(TweenRecord& record, double position);
    void GotoLeaf(TweenRecord& record, double position);
    void GotoSequence(TweenRecord& record, double position);
    void GotoSteps(TweenRecord& sequence, double time);
    void GotoStep(TweenRecord& step, double position);
    void Start(TweenRecord& record);
    void Apply(TweenRecord& record, float amount);
    void Kill(TweenRecord& record, bool bComplete);
    void Complete(TweenRecord& record);
    /// Dead from now on, with every step inside it; freed after the update pass.
    void MarkKilled(TweenRecord& record);
    void Compact();
    void Free(uint32_t slot);
    bool TargetGone(const TweenRecord& record) const { return record.bHasTarget && !record.target; }
    /// Whether `record` is `ancestor` or lies inside it.
    bool IsWithin(const TweenRecord& record, const TweenRecord& ancestor) const;

    static float LoopLength(const TweenRecord& record);
    /// Loops the record plays: a step inside a sequence never loops without end.
    static int EffectiveLoops(const TweenRecord& record);
    /// Delay plus every loop; infinity for endless loops.
    static double FullDuration(const TweenRecord& record);
    static LoopPoint Locate(double time, float length, int loops, LoopType type);

    // A deque so that a record stays put while callbacks add more.
    std::deque<TweenRecord> records;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active; // top-level records in the order they were made
    std::vector<uint32_t> dead;   // Compact's scratch list, kept to spare an allocation
    uint64_t nextId = 1;
    uint64_t updateCount = 0;
    static constexpr uint64_t NO_FRAME = UINT64_MAX;
    uint64_t passFrame = NO_FRAME; // the engine frame of the last update pass
    int callDepth = 0;      // > 0 while callbacks may run: frees wait
    bool bNeedsCompact = false;
};

} // namespace volley
