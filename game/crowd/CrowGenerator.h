#pragma once
// CrowGenerator: scatters spawnAmount crowd members as its children, uniformly inside a disc of
// spawnRadius around itself, when it is created. The members are not enrolled; they are
// whatever crowdMemberPrefab makes them.
//
// The disc is centred on the generator's local position read as a world position, which is
// its world position only while its parent (if any) sits at the origin unrotated.

#include "game/core/EngineTypes.h"

#include <cstdint>

class CrowGenerator : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    // For scenes built in code; read when the component is created.
    void SetCrowdMemberPrefab(Ref<Template> value) { crowdMemberPrefab = std::move(value); }
    void SetSpawnAmount(int32_t value) { spawnAmount = value; }
    void SetSpawnRadius(float value) { spawnRadius = value; }

protected:
    void OnCreate() override;

private:
    Ref<Template> crowdMemberPrefab;
    int32_t spawnAmount = 5;
    float spawnRadius = 1.0f; // world units
};
