#include "game/crowd/RandomDistributor.h"

#include "game/crowd/PoissonDiscSampler.h"

#include <cmath>
#include <sstream>

void RandomDistributor::Describe(FieldVisitor& v) {
    v.Field("displayRadius", displayRadius);
    v.Field("sampleRegion", sampleRegion, Range{0.0f, MAX_REGION_SIDE});
    v.Field("radius", radius, Range{0.0f, MAX_REGION_SIDE});
    // A small radius on a large region is what costs: one grid cell per point.
    if (const double cells = PoissonDiscSampler::GridCells(radius, sampleRegion); cells > PoissonDiscSampler::MAX_GRID_CELLS) {
        std::ostringstream message;
        message << "a radius of " << radius << " on a " << sampleRegion.x << " x " << sampleRegion.y << " region needs "
                << static_cast<long long>(cells) << " grid cells, over the "
                << static_cast<long long>(PoissonDiscSampler::MAX_GRID_CELLS)
                << " allowed: the radius must be at least "
                << std::sqrt(2.0 * static_cast<double>(sampleRegion.x) * sampleRegion.y / PoissonDiscSampler::MAX_GRID_CELLS)
                << " or the region smaller";
        v.Refuse("radius", message.str());
    }
    v.Field("acceptanceRadius", acceptanceRadius);
    v.Field("rejectionSamples", rejectionSamples, Range{0, PoissonDiscSampler::MAX_SAMPLES_BEFORE_REJECT});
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
