#pragma once
// What is alive in the engine at a moment: nodes, running routines, handlers on the event bus,
// tweens and tween records. A level that leaves nothing behind gives the same counts at each of
// its starts; the leftovers test and the soak benchmark compare them.

#include <cstddef>
#include <string>

namespace volley {
class Engine;
}

struct LiveCounts {
    size_t nodes = 0;
    size_t routines = 0;
    size_t handlers = 0;
    size_t tweens = 0;
    size_t tweenRecords = 0;

    static LiveCounts Take(volley::Engine& engine);
    std::string Describe() const;
    bool operator==(const LiveCounts&) const = default;
};
