#include "game/crowd/RandomDistributor.h"

#include "game/crowd/PoissonDiscSampler.h"

void RandomDistributor::Describe(FieldVisitor& v) {
    v.Field("displayRadius", displayRadius);
    v.Field("sampleRegion", sampleRegion);
    v.Field("radius", radius);
    v.Field("acceptanceRadius", acceptanceRadius);
    v.Field("rejectionSamples", rejectionSamples);
    v.Field("seed", seed);
    v.Field("poissonPoints3D", poissonPoints3D);
}

void RandomDistributor::OnCreate() {
    GenerateRandomPoints();
}

void RandomDistributor::GenerateRandomPoints() {
    poissonPoints3D.clear();
    const std::vector<Vec2> points =
        PoissonDiscSampler::GeneratePoints(radius, sampleRegion, rejectionSamples, seed, acceptanceRadius);
    // The vertical offset is half the owner's height, kept as the level data expects it: 0 for
    // an owner standing on the ground.
    const float ownerHeight = Node().Position().y;
    const float halfWidth = sampleRegion.x * 0.5f;
    const float halfDepth = sampleRegion.y * 0.5f;
    poissonPoints3D.reserve(points.size());
    for (Vec2 p : points) poissonPoints3D.push_back(Vec3{p.x - halfWidth, ownerHeight - ownerHeight * 0.5f, p.y - halfDepth});
}
