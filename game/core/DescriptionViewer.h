#pragma once
// A note for whoever edits the scene; nothing reads it.

#include "game/core/EngineTypes.h"

#include <string>

class DescriptionViewer : public Component {
public:
    void Describe(FieldVisitor& visitor) override;
    std::string description;
};
