#pragma once
// Development aid: wires a canvas's next button to the scene loader's LoadNextScene.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"

class SceneCanvasManager : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

protected:
    void OnFirstFrame() override;

private:
    Ref<volley::Button> nextButton;
};
