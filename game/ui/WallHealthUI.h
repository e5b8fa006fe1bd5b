#pragma once
// WallHealthUI: the castle wall's health on the HUD, as a percentage text coloured from a
// gradient (0 broken, 1 full) and a fill image. Starts at "100"; changes only on wall damage.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include "engine/math/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class WallHealthUI : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::TextLabel> healthPercentTxt;
    Ref<volley::Image> fillImage;
    volley::Gradient healthGradient;

    /// (maximum, current). A wall without a maximum reads as broken rather than as NaN.
    void WallHealthChangedHandler(Pair<float, float> health);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
