#pragma once
// StateHash: one 64-bit fingerprint of what a frame left behind, to tell whether two builds
// (or two compilers) play the same input to the same bits. It covers every node of the active
// and the surviving scene, inactive ones included, in tree order: name, active flag, world
// position, rotation and scale as raw float bits, and the state of the components that carry
// gameplay state (health, enemy and crowd states, the animator's state and clip time).

#include <cstdint>

namespace volley {
class Engine;
class SceneNode;
}

class StateHash {
public:
    /// The fingerprint of the engine's scenes as they stand now; reads only.
    static uint64_t Of(volley::Engine& engine);
    /// The same over one node and its subtree, mixed into `hash`.
    static uint64_t Mix(uint64_t hash, volley::SceneNode& node);
};
