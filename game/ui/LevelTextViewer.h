#pragma once
// LevelTextViewer: a label showing the amount of a saveable Resource, "Current level: N",
// following every change while enabled. It subscribes when enabled but finds its label only
// on its first frame; a change in between is shown once the label is there.
//
// CoinTextViewer below is the same with the bare number, for the coin counter.

#include "game/core/EngineTypes.h"
#include "game/save/Resource.h"

#include "engine/ui/TextLabel.h"

#include <string>

class LevelTextViewer : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<Resource> levelProgression;

    /// Shows the resource's current amount; `amount` is not used (the resource is the truth).
    void SetText(int amount);

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    /// The text for `amount`.
    virtual std::string Format(int amount) const;

private:
    Ref<volley::TextLabel> levelText;
};

class CoinTextViewer : public LevelTextViewer {
protected:
    std::string Format(int amount) const override { return std::to_string(amount); }
};
