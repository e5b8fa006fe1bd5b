#pragma once
// Keeps the running routines of every component and resumes them at their moments in the frame.

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace volley {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs `routine` up to its first wait and keeps it if it did not finish.
    /// Returns an empty handle when it finished (or failed) inside this call.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops one routine; a routine stopping itself ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine `owner` started.
    void StopAll(const Component& owner);

    /// The frame's routine pass: time, condition and next-frame waits.
    void ResumeFrameWaits(uint64_t frame, double gameTime);
    /// The end-of-frame pass.
    void ResumeEndOfFrame();

    uint64_t EndOfFramePass() const { return endOfFramePass; }
    /// Routines started and neither finished nor stopped.
    size_t RunningCount() const;
    bool IsRunning(RoutineHandle handle) const;

private:
    struct Record {
        uint64_t id = 0;
        const Component* owner = nullptr;
        RefBase ownerRef;
        Routine::Handle coroutine = nullptr;
        bool bRunning = false;
        bool bStopRequested = false;
        bool bFinished = false;
    };

    void Step(Record& record);
    void Finish(Record& record);
    void Compact();
    bool IsReady(const Record& record, uint64_t frame, double gameTime) const;

    std::vector<std::unique_ptr<Record>> records;
    // Finished records kept for the next start, so starting a routine allocates no record.
    std::vector<std::unique_ptr<Record>> spareRecords;
    uint64_t nextId = 1;
    uint64_t endOfFramePass = 0;
    int passDepth = 0;
};

} // namespace volley
