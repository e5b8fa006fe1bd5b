#pragma once
// LevelCounterUI: shows "#N" for the stored level on its first frame; not refreshed after.

#include "game/core/EngineTypes.h"

#include "engine/ui/TextLabel.h"

class LevelCounterUI : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::TextLabel> _currentLevelText;

protected:
    void OnFirstFrame() override;
};
