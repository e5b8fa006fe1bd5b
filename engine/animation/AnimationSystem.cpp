#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeName.h"
#include "engine/io/Log.h"

#include <algorithm>

namespace volley {

void AnimationSystem::Update(float dt) {
    // Events add and remove animators as they run; walk a copy.
    snapshot = animators;
    for (RefBase& ref : snapshot) {
        auto* animator = static_cast<Animator*>(ref.UnsafeObject());
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        try {
            animator->Advance(dt);
        } catch (...) {
            LogCurrentException();
        }
    }
    snapshot.clear();
}

void AnimationSystem::Add(Animator& animator) {
    RefBase ref(&animator);
    if (std::find(animators.begin(), animators.end(), ref) == animators.end()) animators.push_back(std::move(ref));
}

void AnimationSystem::Remove(Animator& animator) {
    const RefBase ref(&animator);
    // Also sweeps out entries whose animator is gone; the rest keep their order.
    animators.erase(std::remove_if(animators.begin(), animators.end(),
                                   [&](const RefBase& entry) { return entry == ref || !entry; }),
                    animators.end());
}

void AnimationSystem::WarnOnce(const std::string& key, std::string_view text) {
    if (warned.insert(key).second) Log::Warning(text);
}

} // namespace volley
