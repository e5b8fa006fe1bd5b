#pragma once
// RandomDistributor: a Poisson-disc point set around its node, for the spawners on the same
// node (ArcherSpawner reads it when created, PowerUpSpawner on its first frame).
//
// The points are made when the component is created, before any first frame, so put the
// distributor before the spawner that reads it on the node. Making them reseeds the engine's
// shared random source with `seed`: the draws that follow in the scene replay from run to run.

#include "game/core/EngineTypes.h"

#include <cstdint>
#include <vector>

class RandomDistributor : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Offsets from the node's position, in acceptance order; add the node's world position.
    const std::vector<Vec3>& PoissonPoints3D() const { return poissonPoints3D; }
    void SetPoissonPoints3D(std::vector<Vec3> points) { poissonPoints3D = std::move(points); }
    /// Least distance between two points, world units.
    float PoissonRadius() const { return radius; }
    /// Every point lies within this distance of the node (horizontally).
    float AcceptanceRadius() const { return acceptanceRadius; }

    // For scenes built in code; the values take effect at the next GenerateRandomPoints.
    void SetSampleRegion(Vec2 widthAndDepth) { sampleRegion = widthAndDepth; }
    void SetRadius(float value) { radius = value; }
    void SetAcceptanceRadius(float value) { acceptanceRadius = value; }
    void SetRejectionSamples(int32_t value) { rejectionSamples = value; }
    void SetSeed(int32_t value) { seed = value; }

    /// Refills PoissonPoints3D from the current settings and the node's current height.
    /// Runs once by itself when the component is created.
    void GenerateRandomPoints();

protected:
    void OnCreate() override;

private:
    static constexpr float MAX_REGION_SIDE = 10000.0f; // world units

    float displayRadius = 1.0f;      // marker size of editor previews; the game never reads it
    Vec2 sampleRegion{1.0f, 1.0f};   // width (x) and depth (z) of the rectangle, world units
    float radius = 1.0f;             // least distance between two points
    float acceptanceRadius = 1.0f;   // points lie within this of the rectangle's centre
    int32_t rejectionSamples = 30;   // candidates tried around one point before it is retired
    int32_t seed = 0;                // reseeds the shared random source
    std::vector<Vec3> poissonPoints3D;
};
