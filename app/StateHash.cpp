/*
 * Folds scene trees into one number, value by value. Of starts from a fixed value and walks the
 * roots of the active scene, then of the persistent one; Mix adds a node and recurses into its
 * children, with Components supplying the gameplay state. Each step feeds the running hash into
 * the next, so order counts as much as content, and changing an order, a tag or a constant makes
 * new hashes useless for comparison with stored ones.
 */
#include "StateHash.h"

#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneNode.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint64_t START = 0xcbf29ce484222325ull;

uint64_t Word(uint64_t hash, uint64_t value) {
    hash ^= value;
    hash *= 0x100000001b3ull;
    // Multiplying carries differences only towards the higher bits; the shift brings them back
    // down into the low ones.
    return hash ^ (hash >> 29);
}

// Raw bits, so -0 and 0, or two NaNs, still tell apart.
uint64_t Bits(uint64_t hash, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Word(hash, bits);
}

uint64_t Text(uint64_t hash, std::string_view text) {
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    hash = Word(hash, text.size());
    for (char c : text) hash = Word(hash, static_cast<unsigned char>(c));
    return hash;
}

uint64_t Components(uint64_t hash, volley::SceneNode& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        volley::Component& component = node.ComponentAt(i);
        // The numbers 1 to 5 mark the kind of component, so equal values from different kinds hash
        // differently. Other kinds add nothing.
        if (auto* health = volley::ComponentCast<HealthComponent>(&component)) {
            hash = Bits(Word(hash, 1), health->CurrentHealth());
            hash = Word(hash, health->IsAlive() ? 1 : 0);
        } else if (auto* enemy = volley::ComponentCast<EnemyCharacter>(&component)) {
            hash = Word(Word(hash, 2), static_cast<uint64_t>(enemy->EnemyState()));
        } else if (auto* crowd = volley::ComponentCast<CrowdController>(&component)) {
            hash = Word(Word(hash, 3), static_cast<uint64_t>(crowd->Status()));
        } else if (auto* character = volley::ComponentCast<CrowdCharacter>(&component)) {
            // One bit for each answer: a living character that can attack and move gives 2 + 4 =
            // 6.
            const uint64_t flags = (character->IsDead() ? 1u : 0u) | (character->CanAttack() ? 2u : 0u) |
                                   (character->CanMoveNow() ? 4u : 0u);
            hash = Word(Word(hash, 4), flags);
        } else if (auto* animator = volley::ComponentCast<volley::Animator>(&component)) {
            hash = Text(Word(hash, 5), animator->CurrentStateName());
            hash = Bits(hash, animator->StateTime());
        }
    }
    return hash;
}

} // namespace

uint64_t StateHash::Mix(uint64_t hash, volley::SceneNode& node) {
    hash = Text(hash, node.Name());
    hash = Word(hash, node.ActiveSelf() ? 1 : 0);
    const volley::Vec3 position = node.Position();
    const volley::Quat rotation = node.Rotation();
    const volley::Vec3 scale = node.LossyScale();
    for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, scale.x,
                        scale.y, scale.z})
        hash = Bits(hash, value);
    hash = Components(hash, node);
    // The child count records the shape of the tree, so a node's child is not mistaken for its
    // next sibling.
    hash = Word(hash, node.ChildCount());
    for (size_t i = 0; i < node.ChildCount(); ++i) hash = Mix(hash, node.Child(i));
    return hash;
}

uint64_t StateHash::Of(volley::Engine& engine) {
    uint64_t hash = START;
    for (volley::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        hash = Word(hash, scene->RootCount());
        for (size_t i = 0; i < scene->RootCount(); ++i) hash = Mix(hash, scene->Root(i));
    }
    return hash;
}
