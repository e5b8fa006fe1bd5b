#pragma once
// AnimationSystem: advances every active, enabled Animator once per frame, in the order they
// were enabled, and fires their animation events. The Engine owns one (Engine::Animation())
// and calls Update after the routine pass.

#include "engine/scene/Ref.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace volley {

class Animator;

class AnimationSystem {
public:
    /// Advances animators by `dt` scaled seconds.
    void Update(float dt);

    /// Called by Animator when it is enabled and disabled.
    void Add(Animator& animator);
    void Remove(Animator& animator);

    /// Logs `text` as a warning the first time `key` is seen (per engine run), so a faulty
    /// name in data shows once rather than every frame for every character.
    void WarnOnce(const std::string& key, std::string_view text);

private:
    std::vector<RefBase> animators;
    std::vector<RefBase> snapshot;
    std::set<std::string, std::less<>> warned;
};

} // namespace volley
