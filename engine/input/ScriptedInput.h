#pragma once
// ScriptedInput: a timeline of pointer events for the headless runner (--input FILE), so a run
// stays a pure function of seed, data and script.
//
// The file is JSON, times in seconds of unscaled time since start, positions in screen pixels
// (origin bottom left, y up):
//
//   {"source": "mouse",
//    "events": [
//      {"t": 0.5, "down": [270, 300]},
//      {"t": 0.6, "move": [270, 500]},
//      {"t": 2.0, "up":   [270, 500]},
//      {"t": 3.0, "drag": {"from": [270, 300], "to": [400, 300], "duration": 1.5, "steps": 30}}
//    ]}
//
// - Each event has "t" (>= 0) and exactly one of "down", "move", "up" or "drag".
// - "drag" is shorthand for a down at "from" at t, then "steps" moves evenly along the line
//   (default: one per 1/60 s of "duration", at least one), the last at "to" at t + duration,
//   then an up there. "duration" defaults to 0.5 and must not be negative.
// - Coordinates must fit a float; a script expands to at most 1000000 events.
// - Events may come in any order; they are played by time, ties in file order.
// - "source" is "mouse" (default: the primary pointer) or "touch" (finger 0, which also drives
//   the primary pointer).
// Anything else (an unknown key, a wrong type, a missing field) is a DataError naming the
// event and the field.

#include "engine/math/Vec2.h"

#include <filesystem>
#include <vector>

namespace volley {

class Input;

class ScriptedInput {
public:
    enum class EventKind { EK_Down, EK_Move, EK_Up };
    struct Event {
        double time;
        EventKind kind;
        Vec2 position;
    };

    /// Reads a script; DataError on a missing or malformed file.
    static ScriptedInput Load(const std::filesystem::path& path);
    /// Same, from text already read; `displayName` names it in errors.
    static ScriptedInput Parse(const std::string& text, const std::string& displayName);

    /// Queues, in order, every event up to `unscaledTimeNow` not queued yet. Call before each
    /// Engine::Frame with the unscaled time that frame will end at, so an event lands in the
    /// frame that covers its time.
    void Feed(Input& input, double unscaledTimeNow);

    /// Every event has been queued.
    bool Finished() const { return next >= events.size(); }
    /// The expanded timeline, sorted by time.
    const std::vector<Event>& Events() const { return events; }

private:
    std::vector<Event> events;
    size_t next = 0;
    bool bTouch = false;
};

} // namespace volley
