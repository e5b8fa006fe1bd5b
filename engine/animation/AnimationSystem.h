#pragma once
// AnimationSystem: advances every animator once per frame and fires animation events.

namespace volley {

class AnimationSystem {
public:
    /// Advances animators by `dt` scaled seconds.
    void Update(float dt);
};

} // namespace volley
