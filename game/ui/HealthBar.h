#pragma once
// HealthBar: the small bar over a character. It follows the HealthComponent on its own node
// or the nearest ancestor, and keeps the world rotation it had when created, so it does not
// turn with its character. It normally dies with its character; should it go first, it
// unsubscribes, so the health's next change does not call a destroyed bar.
// It hides itself when the health is gone: a dead body needs no bar.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include "engine/ui/Image.h"

class HealthComponent;

class HealthBar : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::Image> foregroundIMG;
    Quat defaultRotation;

    /// (maximum, current); a zero maximum shows an empty bar.
    void HealthChangedHandler(Pair<float, float> change);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Ref<HealthComponent> health;
};
