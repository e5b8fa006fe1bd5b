#pragma once
// LoadingProgressUI: fills an image with the scene system's progress of the level load.

#include "game/core/EngineTypes.h"

#include "engine/ui/Image.h"

class LoadingProgressUI : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::Image> fillImage;

protected:
    void OnUpdate() override;
};
