#include "game/core/ExtensionMethods.h"

namespace Talvik::Utils {

Vec3 ExtensionMethods::GetAxisPosition(Vec3 original, std::optional<float> x, std::optional<float> y,
                                       std::optional<float> z) {
    return Vec3{x.value_or(original.x), y.value_or(original.y), z.value_or(original.z)};
}

void ExtensionMethods::ChangeAxisPos(SceneNode& original, std::optional<float> x, std::optional<float> y,
                                     std::optional<float> z) {
    original.SetPosition(GetAxisPosition(original.Position(), x, y, z));
}

void ExtensionMethods::ChangeAxisPosFlat(SceneNode& original) {
    ChangeAxisPos(original, std::nullopt, 0.0f, std::nullopt);
}

Vec3 ExtensionMethods::GetDirectionBetween(const SceneNode& source, const SceneNode& target) {
    return (target.Position() - source.Position()).Normalized();
}

void ExtensionMethods::ResetTransformation(SceneNode& original) {
    original.SetPosition(Vec3::Zero());
    original.SetRotation(Quat::Identity());
    original.SetLocalScale(Vec3::One());
}

void ExtensionMethods::SpawnAndSetParent(SceneNode&, SceneNode& parent, const Template& go, Vec3 pos, Quat rotation) {
    SceneNode& spawned = Engine::Current().Instantiate(go, pos, rotation);
    spawned.SetParent(&parent, true);
}

void ExtensionMethods::DestroyChildren(SceneNode& transform) {
    for (size_t i = transform.ChildCount(); i-- > 0;) Engine::Current().Destroy(transform.Child(i));
}

void ExtensionMethods::MoveChildren(SceneNode& from, SceneNode& to) {
    std::vector<Ref<SceneNode>> snapshot;
    for (size_t i = 0; i < from.ChildCount(); ++i) snapshot.emplace_back(&from.Child(i));
    for (const Ref<SceneNode>& child : snapshot) child->SetParent(&to, true);
}

int ExtensionMethods::SharedRange(int count) {
    return Engine::Current().GetRandom().Range(0, count);
}

} // namespace Talvik::Utils
