#pragma once
// HitFlash: makes a character's body flash white for a moment when it takes a hit, so a
// player sees which of a crowd was struck. Sits on the node of the character's
// SkinnedMeshRenderer and follows the HealthComponent on that node or the nearest ancestor.
// Looks only: it writes the renderer's flash and nothing else.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

namespace volley {
class SkinnedMeshRenderer;
}
class HealthComponent;

class HitFlash : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Seconds from full white back to the material's colour; more than 0.
    float duration = 0.12f;

    void HealthChangedHandler(Pair<float, float> change);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Ref<HealthComponent> health;
    Ref<volley::SkinnedMeshRenderer> body;
};
