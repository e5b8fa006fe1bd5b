#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace volley {

namespace {
// A huge step over a short looping clip would otherwise fire thousands of passes in one
// frame; beyond this many the skipped passes fire nothing.
constexpr int MAX_PASSES_PER_UPDATE = 256;
} // namespace

void Animator::Describe(FieldVisitor& visitor) {
    visitor.Field("controller", controller);
    visitor.Field("speed", speed);
}

// Enters the default state early, so the state can be queried before the first Advance.
void Animator::OnCreate() {
    EnsureStarted();
}

void Animator::OnEnable() {
    Engine::Current().Animation().Add(*this);
}

void Animator::OnDisable() {
    Engine::Current().Animation().Remove(*this);
}

void Animator::SetController(Ref<AnimatorController> newController) {
    controller = std::move(newController);
    // Forgetting `started` forces a restart even when the same controller is passed again.
    started.Reset();
    state = AnimatorController::NO_STATE;
    triggers.clear();
    EnsureStarted();
}

bool Animator::EnsureStarted() {
    const AnimatorController* machine = controller.UnsafeGet();
    if (!machine) {
        state = AnimatorController::NO_STATE;
        return false;
    }
    // The index belongs to the controller in `started`; after a swap it could name another state
    // or lie out of range, so a mismatch starts over.
    if (started == controller && state != AnimatorController::NO_STATE) return true;
    started = controller;
    EnterState(machine->DefaultState());
    return true;
}

// Every entry counts, even into the state already playing, so FireEvents notices a restart as well
// as a change. Events at time 0 become due on the next pass.
void Animator::EnterState(int index) {
    state = index;
    stateTime = 0.0f;
    bAtStateStart = true;
    ++stateSerial;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Without a controller there is nothing to check the name against, so the trigger is kept
    // silently.
    if (const AnimatorController* machine = controller.UnsafeGet(); machine && !machine->HasTrigger(trigger)) {
        Engine::Current().Animation().WarnOnce(machine->Name() + "\ntrigger\n" + std::string(trigger),
                                               "animator trigger \"" + std::string(trigger) + "\" is not used by \"" +
                                                   machine->Name() + "\" (" + Node().Path() + ")");
        return;
    }
    if (!IsTriggerSet(trigger)) triggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers.erase(std::remove(triggers.begin(), triggers.end(), trigger), triggers.end());
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end();
}

void Animator::Play(std::string_view stateName) {
    // Must come first: otherwise the next Advance could still see an unstarted controller and
    // replace the requested state with the default one.
    if (!EnsureStarted()) return;
    const int index = controller->FindState(stateName);
    if (index == AnimatorController::NO_STATE) {
        Log::Warning("animator state \"" + std::string(stateName) + "\" is not in \"" + controller->Name() + "\" (" +
                     Node().Path() + ")");
        return;
    }
    EnterState(index);
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorController* machine = controller.UnsafeGet();
    if (!machine || state == AnimatorController::NO_STATE || !(started == controller)) return {};
    return machine->State(state).name;
}

// The division relies on Build having rejected lengths of 0 or less.
float Animator::NormalizedTime() const {
    const AnimatorController* machine = controller.UnsafeGet();
    if (!machine || state == AnimatorController::NO_STATE || !(started == controller)) return 0.0f;
    return stateTime / machine->State(state).length;
}

void Animator::TakeTransition(const AnimatorController& machine) {
    for (const AnimatorController::CompiledTransition& transition : machine.Transitions()) {
        if (transition.from != AnimatorController::NO_STATE && transition.from != state) continue;
        // Skipping does not end the search: a later transition on the same trigger may still lead
        // elsewhere.
        if (transition.to == state && !transition.canTransitionToSelf) continue;
        if (!IsTriggerSet(transition.trigger)) continue;
        // Only the trigger that was used is cleared; others stay set for later updates.
        ResetTrigger(transition.trigger);
        EnterState(transition.to);
        return;
    }
}

void Animator::Advance(float dt) {
    if (!EnsureStarted()) return;
    // An event handler may call SetController, so the update works from its own copy of the
    // reference.
    const Ref<AnimatorController> machineRef = controller;
    const AnimatorController& machine = *machineRef;
    // Runs before the speed check, so a paused animator still changes state on a trigger.
    TakeTransition(machine);
    float remaining = dt * speed;
    // The negated test also turns away NaN, and an infinite step could never be used up.
    if (!(remaining > 0.0f) || !std::isfinite(remaining)) return;
    for (int pass = 0; remaining > 0.0f; ++pass) {
        const AnimatorState& current = machine.State(state);
        // For example, a 1 s loop at time 0 given 300.25 s plays 256 passes, then fmod(44.25, 1)
        // leaves it at 0.25 s.
        if (pass == MAX_PASSES_PER_UPDATE) {
            // Far too long a step: settle without firing what was skipped.
            stateTime = current.loop ? std::fmod(remaining, current.length) : current.length;
            bAtStateStart = false;
            return;
        }
        // With a 0.8 s clip at 0.7 s and 0.3 s left, `end` is 1.0: events up to 0.8 fire, and the
        // remaining 0.2 s goes to the next pass or state.
        const float end = stateTime + remaining;
        const float passEnd = std::min(end, current.length);
        // On false, state and time are already what the handler left, so nothing may be written
        // here.
        if (!FireEvents(current, stateTime, passEnd, bAtStateStart)) return;
        bAtStateStart = false;
        if (end < current.length) {
            stateTime = end;
            return;
        }
        remaining = end - current.length;
        if (current.loop) {
            stateTime = 0.0f;
            bAtStateStart = true;
            continue;
        }
        const int next = machine.NextState(state);
        if (next == AnimatorController::NO_STATE) {
            stateTime = current.length; // holds the last frame
            return;
        }
        EnterState(next);
    }
}

bool Animator::FireEvents(const AnimatorState& current, float from, float to, bool fromStart) {
    if (current.events.empty()) return true;
    // Tells after each call whether this object still exists; members must not be touched before
    // that check.
    const Ref<Animator> self(this);
    const unsigned serial = stateSerial;
    for (const AnimationEvent& event : current.events) {
        // Build sorted the events by time, so none after this one can be due.
        if (event.time > to) break;
        // The start is exclusive so that an event at 0.35 s, fired when one step ended there, does
        // not fire again when the next step begins there.
        if (event.time < from || (event.time == from && !fromStart)) continue;
        // Stand at the event while it runs, so an animator stopped by it resumes after it.
        stateTime = event.time;
        bAtStateStart = false;
        SendEvent(event);
        // The call may have destroyed, deactivated or re-staged this animator.
        Animator* alive = self.UnsafeGet();
        if (!alive || !alive->IsActiveAndEnabled() || alive->stateSerial != serial) return false;
    }
    return true;
}

void Animator::SendEvent(const AnimationEvent& event) {
    Engine& engine = Engine::Current();
    const TypeRegistry& registry = engine.Registry();
    // Receivers as they were when the event fired; a handler may add or remove components.
    // Nodes have a few components, so the list lives on the stack unless there are many.
    constexpr size_t INLINE_RECEIVERS = 16;
    std::array<RefBase, INLINE_RECEIVERS> inlineReceivers;
    std::vector<RefBase> moreReceivers;
    size_t receiverCount = 0;
    Node().ForEachComponent<Component>([&](Component& component) {
        if (receiverCount < INLINE_RECEIVERS) inlineReceivers[receiverCount].Set(&component);
        else moreReceivers.emplace_back(&component);
        ++receiverCount;
        return true;
    });
    int called = 0;
    for (size_t i = 0; i < receiverCount; ++i) {
        const RefBase& ref = i < INLINE_RECEIVERS ? inlineReceivers[i] : moreReceivers[i - INLINE_RECEIVERS];
        auto* component = static_cast<Component*>(ref.UnsafeObject());
        if (!component) continue;
        const TypeRegistry::Method* method = registry.FindMethod(*component, event.function);
        if (!method || method->argKind != TypeRegistry::ArgKind::AK_None) continue;
        ++called;
        try {
            method->invoke(*component, CallArgument{});
        } catch (...) {
            LogCurrentException();
        }
    }
    if (called == 0) {
        const std::string owner = controller ? controller->Name() : std::string();
        engine.Animation().WarnOnce(owner + "\nevent\n" + event.function,
                                    "animation event \"" + event.function + "\" of \"" + owner + "\" has no receiver on " +
                                        Node().Path());
    }
}

} // namespace volley
