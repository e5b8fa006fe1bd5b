#include "engine/routine/RoutineScheduler.h"

#include "engine/core/TypeName.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"

namespace volley {

namespace {
// Sums of float frame times land a hair short of round numbers.
constexpr double TIME_SLACK = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& record : records)
        if (record->coroutine) record->coroutine.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    std::unique_ptr<Record> record;
    if (spareRecords.empty()) {
        record = std::make_unique<Record>();
    } else {
        record = std::move(spareRecords.back());
        spareRecords.pop_back();
    }
    // Ids count up and are not reissued, so an old handle cannot match a record reused from the
    // spare list.
    record->id = nextId++;
    record->owner = &owner;
    record->ownerRef.Set(&owner);
    record->coroutine = routine.Release();
    // Refers to the heap record, not the vector slot, so it holds even if the routine starts
    // others and the vector grows.
    Record& started = *record;
    records.push_back(std::move(record));
    ++passDepth;
    Step(started);
    --passDepth;
    // Read before Compact, which resets finished records.
    RoutineHandle handle{started.bFinished ? 0 : started.id};
    Compact();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& record : records) {
        if (record->id != handle.id || record->bFinished) continue;
        // A coroutine must not be destroyed while it executes, so a running one is only flagged;
        // Step finishes it once it suspends.
        if (record->bRunning) record->bStopRequested = true;
        else Finish(*record);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& record : records) {
        if (record->owner != &owner || record->bFinished) continue;
        if (record->bRunning) record->bStopRequested = true;
        else Finish(*record);
    }
    Compact();
}

bool RoutineScheduler::IsReady(const Record& record, uint64_t frame, double gameTime) const {
    const RoutineWait& wait = record.coroutine.promise().wait;
    // No wait ends in the frame it began in, so even a wait of zero seconds lasts until a later
    // frame.
    if (frame <= wait.frame) return false;
    switch (wait.kind) {
    // With resumeAt at 0.5, a game time of 0.4999995 already counts as due.
    case RoutineWait::Kind::RWK_Seconds: return gameTime + TIME_SLACK >= wait.resumeAt;
    case RoutineWait::Kind::RWK_Condition: return !wait.keepWaiting();
    case RoutineWait::Kind::RWK_NextFrame: return true;
    case RoutineWait::Kind::RWK_None:
    case RoutineWait::Kind::RWK_EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits(uint64_t frame, double gameTime) {
    ++passDepth;
    // Routines started during this pass have run already and wait for a later frame.
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        Record& record = *records[i];
        if (record.bFinished || record.bRunning) continue;
        bool ready = false;
        try {
            ready = IsReady(record, frame, gameTime);
        } catch (...) {
            LogCurrentException();
            Finish(record);
            continue;
        }
        if (ready) Step(record);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Raised before the walk: if the counter goes from 7 to 8, waits stamped 7 resume now, while
    // one begun during this pass is stamped 8 and is left for the next.
    const uint64_t pass = ++endOfFramePass;
    ++passDepth;
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        Record& record = *records[i];
        if (record.bFinished || record.bRunning) continue;
        const RoutineWait& wait = record.coroutine.promise().wait;
        if (wait.kind == RoutineWait::Kind::RWK_EndOfFrame && wait.endOfFramePass < pass) Step(record);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::Step(Record& record) {
    if (!record.ownerRef) {
        Finish(record);
        return;
    }
    record.bRunning = true;
    record.coroutine.resume();
    record.bRunning = false;
    auto& promise = record.coroutine.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (...) {
            LogCurrentException();
        }
        Finish(record);
        return;
    }
    if (record.coroutine.done() || record.bStopRequested) Finish(record);
}

void RoutineScheduler::Finish(Record& record) {
    if (record.coroutine) record.coroutine.destroy();
    // Cleared so that the destructor does not destroy the frame a second time.
    record.coroutine = nullptr;
    record.bFinished = true;
}

void RoutineScheduler::Compact() {
    if (passDepth > 0) return;
    // Keeps the survivors in start order: with A, finished B and C, B goes to the spare list, C
    // moves to slot 1 and the size becomes 2.
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i]->bFinished) {
            if (kept != i) records[kept] = std::move(records[i]);
            ++kept;
            continue;
        }
        *records[i] = Record{};
        spareRecords.push_back(std::move(records[i]));
    }
    records.resize(kept);
}

size_t RoutineScheduler::RunningCount() const {
    size_t count = 0;
    for (const auto& record : records)
        if (!record->bFinished) ++count;
    return count;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // An empty handle matches nothing, because live records have ids from 1 up.
    for (const auto& record : records)
        if (record->id == handle.id && !record->bFinished) return true;
    return false;
}

} // namespace volley
