#pragma once
// Vibration: the platform's way to buzz the device. The desktop has none, so Vibrate does
// nothing until a front end installs a hook (a browser build routes it to navigator.vibrate).

#include <functional>

namespace volley {

class Vibration {
public:
    Vibration() = delete;

    /// Null removes the hook.
    static void SetHook(std::function<void(int milliseconds)> hook);
    /// Buzzes for `milliseconds` (clamped to 0..5000; 0 or less does nothing).
    static void Vibrate(int milliseconds);

    static constexpr int MAX_MILLISECONDS = 5000;

private:
    static std::function<void(int)>& Hook();
};

} // namespace volley
