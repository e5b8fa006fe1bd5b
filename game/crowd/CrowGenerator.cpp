#include "game/crowd/CrowGenerator.h"

void CrowGenerator::Describe(FieldVisitor& v) {
    v.Field("crowdMemberPrefab", crowdMemberPrefab);
    v.Field("spawnAmount", spawnAmount, Range{0, 1000});
    v.Field("spawnRadius", spawnRadius, Range{0.0f, 1000.0f});
}

void CrowGenerator::OnCreate() {
    volley::Random& random = Engine::Current().GetRandom();
    // A zero or negative amount spawns nothing.
    for (int32_t i = 0; i < spawnAmount; ++i) {
        // The disc's y becomes an offset in z, which keeps the members at the generator's height.
        const Vec2 offset = random.InsideUnitCircle() * spawnRadius;
        const Vec3 local = Node().LocalPosition();
        Engine::Current().Instantiate(*crowdMemberPrefab, Vec3{local.x + offset.x, local.y, local.z + offset.y},
                                      Quat::Identity(), &Node());
    }
}
