#pragma once
// AnimatorController: the state machine an Animator runs, authored as a data asset
// (assets/data/animators/NAME.json, named "animators/NAME").
//
//   {
//     "type": "AnimatorController",
//     "defaultState": "Idle",                       // empty: the first state
//     "states": [
//       {"name": "Idle", "length": 1.0, "loop": true},
//       {"name": "Attack", "length": 0.8, "next": "Idle",
//        "events": [{"time": 0.35, "function": "AnimAttack"}]}
//     ],
//     "transitions": [
//       {"trigger": "Attack", "to": "Attack"},      // no "from": from any state
//       {"trigger": "Run", "from": "Attack", "to": "Run"}
//     ]
//   }
//
// A clip that does not loop moves to its `next` state when it ends, or holds its last frame
// when `next` is empty. A trigger takes the first transition that starts from the current
// state, else the first from-any-state one. A transition into the state already playing is
// skipped (the trigger stays set) unless it says "canTransitionToSelf": true, which restarts
// the clip.
//
// The runtime form (state indices, sorted events) is built once when the asset loads; call
// Build() yourself on a controller made in code.

#include "engine/data/DataAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace volley {

/// Calls `function` on the animator's node when the clip time passes `time`.
struct AnimationEvent {
    float time = 0.0f; // seconds from the clip's start, 0..length
    std::string function;
    void Describe(FieldVisitor& visitor);
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds at speed 1; above 0
    bool loop = false;
    std::string next;    // after a clip that does not loop; empty holds the last frame
    std::vector<AnimationEvent> events;
    void Describe(FieldVisitor& visitor);
};

struct AnimatorTransition {
    std::string trigger;
    std::string from; // empty: from any state
    std::string to;
    bool canTransitionToSelf = false;
    void Describe(FieldVisitor& visitor);
};

class AnimatorController : public DataAsset {
public:
    static constexpr int NO_STATE = -1;

    void Describe(FieldVisitor& visitor) override;
    void OnLoaded() override { Build(); }

    /// Checks the authored data and builds the runtime form; throws std::invalid_argument
    /// naming the fault (an asset file that fails is rejected by the asset store).
    void Build();

    // Runtime form, valid after Build() --------------------------------------------------
    int StateCount() const { return static_cast<int>(states.size()); }
    const AnimatorState& State(int index) const { return states.at(static_cast<size_t>(index)); }
    int DefaultState() const { return defaultIndex; }
    /// Index of the named state, or NO_STATE.
    int FindState(std::string_view name) const;
    /// State following a clip that ended, or NO_STATE to hold.
    int NextState(int state) const { return nextIndex.at(static_cast<size_t>(state)); }
    /// Whether any transition uses the trigger.
    bool HasTrigger(std::string_view trigger) const;

    struct CompiledTransition {
        std::string trigger;
        int from; // NO_STATE: any state
        int to;
        bool canTransitionToSelf;
    };
    /// Per-state transitions first, then from-any-state ones, each in file order.
    const std::vector<CompiledTransition>& Transitions() const { return ordered; }

    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

private:
    int defaultIndex = NO_STATE;
    std::vector<int> nextIndex;
    std::vector<CompiledTransition> ordered;
};

} // namespace volley
