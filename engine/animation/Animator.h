#pragma once
// Animator: plays an AnimatorController on its node. The animation system advances it once
// per frame after the routine pass (scaled time times `speed`) while it is active and enabled.
//
// Each frame, in order: a set trigger may take one transition (see AnimatorController.h), then
// the clip time moves on and every animation event the time passes is fired, in clip order.
// Events at the clip's start fire when the state is entered; a looping clip fires its events
// again on every pass, also when one update spans several passes.
//
// Firing an event calls the method of that name, registered without arguments in the engine's
// TypeRegistry (registry.RegisterMethod<PlayerAnimEventsCont>("AnimAttack", ...)), on every
// component of the animator's node that has it. An exception from one call is logged and the
// others go on. If a call deactivates or destroys the animator, the rest of that update is
// dropped.

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace volley {

class Animator : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    const Ref<AnimatorController>& Controller() const { return controller; }
    /// Replaces the controller; the animator restarts in its default state with no triggers set.
    void SetController(Ref<AnimatorController> newController);
    /// Playback rate; 1 is the authored speed, 0 pauses. Negative counts as 0.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    /// Sets a trigger until a transition consumes it; setting it again meanwhile changes
    /// nothing. A name the controller does not use is ignored with a warning (once per name).
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    /// Switches to the named state at once, its clip from the start. Unknown names are
    /// ignored with a warning.
    void Play(std::string_view stateName);

    /// Name of the playing state; empty without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Seconds into the current pass of the clip.
    float StateTime() const { return stateTime; }
    /// Clip position 0..1 within the current pass.
    float NormalizedTime() const;

    /// Called by the animation system; `dt` in scaled seconds.
    void Advance(float dt);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Starts the default state when the controller is new or changed; false without one.
    bool EnsureStarted();
    void EnterState(int index);
    void TakeTransition(const AnimatorController& machine);
    /// Fires the events of `state` with time in (from, to], or [from, to] when `fromStart`.
    /// False when the animator stopped or changed state meanwhile.
    bool FireEvents(const AnimatorState& state, float from, float to, bool fromStart);
    void SendEvent(const AnimationEvent& event);

    Ref<AnimatorController> controller;
    float speed = 1.0f;

    Ref<AnimatorController> started; // the controller `state` belongs to
    int state = AnimatorController::NO_STATE;
    float stateTime = 0.0f;
    bool bAtStateStart = false;      // events at time 0 are still due
    unsigned stateSerial = 0;        // counts state entries, to notice a change from inside an event
    std::vector<std::string> triggers;
};

} // namespace volley
