#pragma once
// ClickMe: a pressable object. When the primary pointer goes down over the collider on its node
// (the nearest collider under the pointer, seen through the main camera), it raises its event
// asset and then shrinks its node by a tenth. The node needs an enabled collider.
//
//   {"type": "ClickMe", "OnVeskUp": "events/BoxPressed"}

#include "game/core/EngineTypes.h"
#include "game/toolkit/GameEventsSO.h"

class ClickMe : public Component {
public:
    /// Local scale factor applied at each press.
    static constexpr float SHRINK = 0.9f;

    void Describe(FieldVisitor& visitor) override;

    Ref<GameEventsSO> OnVeskUp;

    /// What a press does: raise OnVeskUp, then shrink. A listener's error leaves here before
    /// the shrink, so a press that failed leaves the object as it was.
    void Press();

protected:
    void OnUpdate() override;
};
