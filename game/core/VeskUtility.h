#pragma once
// General helpers: a delayed call, rich-text wrappers, log helpers, remapping and the seeded
// shuffle the spawners rely on; the joystick read-out turned by the camera; and shortcuts to
// the scene's swipe and hold input.

#include "game/core/EngineTypes.h"

#include "engine/random/SeededGenerator.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Talvik::InputSystem {
class InputManagerExample;
}

class VeskUtility {
public:
    VeskUtility() = delete;

    /// Calls `funtionToDelay` once after `delayDuration` seconds of scaled time, on a routine of
    /// the level's game manager: never called when there is none, or when the game manager is
    /// destroyed or deactivated first.
    static void FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration);

    /// "<color=COLOR> TEXT</color>" (one blank after the opening tag).
    static std::string Color(const std::string& myString, const std::string& color);
    static std::string Bold(const std::string& myString);
    static std::string Italic(const std::string& myString);

    /// Log helpers. They go through one private writer that is deliberately silent, so calls
    /// can stay in shipped code.
    template <class T>
    static void Log(const volley::Object* myObj, const T& msg) {
        DoLog(volley::LogChannel::LC_Info, "", myObj, ToText(msg));
    }
    template <class T>
    static void LogSuccess(const volley::Object* myObj, const T& msg) {
        DoLog(volley::LogChannel::LC_Info, Color("\u2665 \u2665 ", "green"), myObj, ToText(msg));
    }
    template <class T>
    static void LogError(const volley::Object* myObj, const T& msg) {
        DoLog(volley::LogChannel::LC_Error, Color("\u2049 ", "red"), myObj, ToText(msg));
    }

    /// Maps v from [iMin, iMax] onto [oMin, oMax], clamped to the output range; oMin when iMin == iMax.
    static float Remap(float iMin, float iMax, float oMin, float oMax, float v);

    /// Seeded in-place shuffle: the same seed and length always give the same permutation,
    /// on every platform. Returns the same array.
    template <class T>
    static std::vector<T>& ShuffleArray(std::vector<T>& array, int32_t seed) {
        volley::SeededGenerator generator(seed);
        const int length = static_cast<int>(array.size());
        for (int i = 0; i + 1 < length; ++i) {
            const int j = generator.Next(i, length);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
        return array;
    }

    // Joystick ----------------------------------------------------------------------------------
    /// The scene's main camera, fetched again once the cached one is gone; null without one.
    /// Valid within the current call.
    static volley::Camera* Camera();

    /// The joystick's direction on the ground, turned by the main camera's heading: x is world
    /// x, y is world z; unit length, or (0, 0) while the joystick is not dragged. Without a
    /// joystick it writes an error line and returns (0, 0); without a camera the heading is 0.
    static Vec2 VeskJoystickInput();
    /// The same, and when `canRotate` and the direction is not zero, turns `playerTransform`
    /// to face it.
    static Vec2 VeskJoystickInput(SceneNode& playerTransform, bool canRotate);

    // Gestures ----------------------------------------------------------------------------------
    /// InputManagerExample::SwipeToMoveInput of the scene's manager. Without one it does
    /// nothing and says so in an error line, once per scene.
    static void SwipeToMoveInput(SceneNode& playerTransform, float unitDistance, float duration,
                                 int32_t leftSwipeLimit, int32_t rightSwipeLimit);
    /// InputManagerExample::HoldToMoveHorizontalInput of the scene's manager. Without one it
    /// returns the player's position unchanged, with the same error line.
    static Vec3 HoldToMoveHorizontalInput(SceneNode& playerTransform, float minX, float maxX, float xSpeed);

private:
    static inline Ref<volley::Camera> _camera;
    /// A node of the scene that was told it lacks an input manager; empty once that scene is gone.
    static inline Ref<SceneNode> _missingInputReportedIn;

    /// The scene's input manager, or null after reporting its absence for `caller`.
    static Talvik::InputSystem::InputManagerExample* InputManager(const char* shortcut, SceneNode& caller);

    static void DoLog(volley::LogChannel LogMethod, const std::string& prefix, const volley::Object* obj,
                      const std::string& msg);

    template <class T>
    static std::string ToText(const T& msg) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(msg);
        } else {
            std::ostringstream text;
            text << msg;
            return text.str();
        }
    }
};
