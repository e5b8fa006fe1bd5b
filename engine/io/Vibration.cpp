/*
 * Passes buzz requests to one shared hook, a function-local static, so it is constructed on first
 * use even during static initialization.
 */
#include "engine/io/Vibration.h"

#include <algorithm>
#include <utility>

namespace volley {

std::function<void(int)>& Vibration::Hook() {
    static std::function<void(int)> hook;
    return hook;
}

void Vibration::SetHook(std::function<void(int)> hook) {
    Hook() = std::move(hook);
}

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0 || !Hook()) return;
    Hook()(std::min(milliseconds, MAX_MILLISECONDS));
}

} // namespace volley
