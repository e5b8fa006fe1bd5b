/*
 * Turns authored animator data into the index-based form that Animator runs. The Describe methods
 * expose the authored fields; Build then checks them, sorts each state's events in place and
 * resolves state names to indices. Animator relies on the results without checking again: positive
 * lengths, events in time order and valid indices.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace volley {

void AnimationEvent::Describe(FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("function", function);
}

void AnimatorState::Describe(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("length", length);
    visitor.Field("loop", loop);
    visitor.Field("next", next);
    visitor.Field("events", events);
}

void AnimatorTransition::Describe(FieldVisitor& visitor) {
    visitor.Field("trigger", trigger);
    visitor.Field("from", from);
    visitor.Field("to", to);
    visitor.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorController::Describe(FieldVisitor& visitor) {
    visitor.Field("defaultState", defaultState);
    visitor.Field("states", states);
    visitor.Field("transitions", transitions);
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return NO_STATE;
}

// Searches the compiled list, so it finds nothing until Build has run.
bool AnimatorController::HasTrigger(std::string_view trigger) const {
    for (const CompiledTransition& transition : ordered)
        if (transition.trigger == trigger) return true;
    return false;
}

void AnimatorController::Build() {
    auto fail = [](const std::string& message) { throw std::invalid_argument(message); };
    if (states.empty()) fail("states: an animator needs at least one state");
    std::set<std::string> names;
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = states[i];
        const std::string at = "states[" + std::to_string(i) + "]";
        if (state.name.empty()) fail(at + ".name: missing");
        // Names must be unique because FindState returns the first match.
        if (!names.insert(state.name).second) fail(at + ".name: \"" + state.name + "\" used twice");
        // A clip of no length would loop forever inside one update.
        if (!(state.length > 0.0f) || !std::isfinite(state.length)) fail(at + ".length: must be above 0 seconds");
        for (size_t e = 0; e < state.events.size(); ++e) {
            const AnimationEvent& event = state.events[e];
            const std::string eventAt = at + ".events[" + std::to_string(e) + "]";
            if (event.function.empty()) fail(eventAt + ".function: missing");
            // Written as a negated range test so that NaN fails too. Both ends are allowed: an
            // event may sit exactly at 0 or at the clip's length.
            if (!(event.time >= 0.0f && event.time <= state.length))
                fail(eventAt + ".time: outside the clip (0 to " + std::to_string(state.length) + " s)");
        }
        // Animator stops scanning at the first event beyond its step, which needs this order. The
        // stable sort keeps events of equal time in file order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Used only after the loop above has checked every state, so an empty name can never match.
    auto lookUp = [&](const std::string& stateName, const std::string& at) {
        const int index = FindState(stateName);
        if (index == NO_STATE) fail(at + ": unknown state \"" + stateName + "\"");
        return index;
    };
    defaultIndex = defaultState.empty() ? 0 : lookUp(defaultState, "defaultState");
    nextIndex.assign(states.size(), NO_STATE);
    // A looping clip never ends, so its `next` is not looked up and stays NO_STATE.
    for (size_t i = 0; i < states.size(); ++i)
        if (!states[i].loop && !states[i].next.empty())
            nextIndex[i] = lookUp(states[i].next, "states[" + std::to_string(i) + "].next");
    ordered.clear();
    std::vector<CompiledTransition> fromAny;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string at = "transitions[" + std::to_string(i) + "]";
        if (t.trigger.empty()) fail(at + ".trigger: missing");
        // An empty `from` becomes NO_STATE, which Animator reads as any state; an empty `to` fails
        // the lookup.
        CompiledTransition compiled{t.trigger, t.from.empty() ? NO_STATE : lookUp(t.from, at + ".from"),
                                    lookUp(t.to, at + ".to"), t.canTransitionToSelf};
        (compiled.from == NO_STATE ? fromAny : ordered).push_back(std::move(compiled));
    }
    // Animator takes the first match, so this order gives specific transitions priority. If "Hit"
    // is listed first from any state and then from "Run", an animator in "Run" uses the second.
    ordered.insert(ordered.end(), fromAny.begin(), fromAny.end());
}

} // namespace volley
