/*
 * Small static helpers that borrow live scene objects: the delayed call runs on the game manager,
 * and the joystick and gesture calls look up their component each time. Two references are kept
 * between calls, the main camera and the node that marks a scene as already warned.
 */
#include "game/core/VeskUtility.h"

#include "game/core/GameManager.h"
#include "game/crowd/JoystickMovement.h"
#include "game/toolkit/InputManagerExample.h"

#include <algorithm>
#include <cmath>

namespace {
// Takes the callable by value, so the coroutine owns it across the wait.
Routine CO_DelayedCall(std::function<void()> call, float delay) {
    co_await WaitForSeconds{delay};
    call();
}
} // namespace

void VeskUtility::FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration) {
    GameManager* manager = GameManager::instance.UnsafeGet();
    if (!manager) return;
    manager->StartRoutine(CO_DelayedCall(std::move(funtionToDelay), delayDuration));
}

std::string VeskUtility::Color(const std::string& myString, const std::string& color) {
    return "<color=" + color + "> " + myString + "</color>";
}

std::string VeskUtility::Bold(const std::string& myString) {
    return "<b>" + myString + "</b>";
}

std::string VeskUtility::Italic(const std::string& myString) {
    return "<i>" + myString + "</i>";
}

// Silent on purpose: the helpers' lines were for the editor console only.
void VeskUtility::DoLog(volley::LogChannel, const std::string&, const volley::Object*, const std::string&) {}

float VeskUtility::Remap(float iMin, float iMax, float oMin, float oMax, float v) {
    // The equality test avoids a division by zero. Remap(0, 10, 100, 200, 2.5) has t = 0.25 and
    // returns 125; v = 15 clamps t to 1 and returns 200.
    const float t = iMin == iMax ? 0.0f : std::clamp((v - iMin) / (iMax - iMin), 0.0f, 1.0f);
    return oMin + (oMax - oMin) * t;
}

volley::Camera* VeskUtility::Camera() {
    if (!_camera) _camera = volley::Camera::Main();
    return _camera.UnsafeGet();
}

Vec2 VeskUtility::VeskJoystickInput() {
    // Angles go through degrees with these exact factors, as the tuned feel was made with them.
    using Talvik::InputSystem::JoystickMovement;
    const JoystickMovement* joystick = JoystickMovement::Instance.UnsafeGet();
    if (!joystick) {
        volley::Log::Error("JoystickMovement is not assigned in inspector in Joystick prefab!! Please assign it");
        return Vec2::Zero();
    }
    const Vec2 v = joystick->joystickVector;
    // atan2 would read a zero vector as angle 0 and yield a full unit vector, so an idle joystick
    // leaves here.
    if (std::fabs(v.x) + std::fabs(v.y) == 0.0f) return Vec2::Zero();
    float angle = std::atan2(v.y, v.x) * 57.29578f;
    const volley::Camera* camera = Camera();
    // With a camera heading of 90 degrees, a stick pushed straight up starts at 90, ends at 0 and
    // gives about (1, 0), along world x.
    if (camera) angle -= camera->Node().Rotation().EulerAngles().y;
    angle *= 0.017453292f;
    // The stick's length is dropped: a slight push gives the same unit vector as a full one.
    return Vec2{std::cos(angle), std::sin(angle)};
}

Vec2 VeskUtility::VeskJoystickInput(SceneNode& playerTransform, bool canRotate) {
    const Vec2 direction = VeskJoystickInput();
    // A zero direction gives nothing to face, so the current rotation is kept.
    if (canRotate && (direction.x != 0.0f || direction.y != 0.0f))
        playerTransform.SetRotation(Quat::LookRotation(Vec3{direction.x, 0.0f, direction.y}));
    return direction;
}

Talvik::InputSystem::InputManagerExample* VeskUtility::InputManager(const char* shortcut, SceneNode& caller) {
    using Talvik::InputSystem::InputManagerExample;
    if (InputManagerExample* manager = InputManagerExample::Instance.UnsafeGet()) {
        // Finding a manager clears the mark, so its later loss is reported even in the same scene.
        _missingInputReportedIn = nullptr;
        return manager;
    }
    // Callers ask every frame: one line per scene, kept alive by a node of that scene, so a
    // scene loaded later that also lacks one is told again.
    if (_missingInputReportedIn) return nullptr;
    volley::Scene* scene = caller.OwnerScene();
    // The scene's first root serves as the mark; the caller's own root stands in when there is no
    // scene or it has no roots.
    _missingInputReportedIn = scene && scene->RootCount() > 0 ? &scene->Root(0) : caller.Root();
    volley::Log::Error(std::string("no InputManagerExample in scene ") + (scene ? scene->Name() : "?") + ": VeskUtility::" +
                       shortcut + " for " + caller.Path() + " does nothing until one is added");
    return nullptr;
}

void VeskUtility::SwipeToMoveInput(SceneNode& playerTransform, float unitDistance, float duration,
                                   int32_t leftSwipeLimit, int32_t rightSwipeLimit) {
    if (auto* manager = InputManager("SwipeToMoveInput", playerTransform))
        manager->SwipeToMoveInput(playerTransform, unitDistance, duration, leftSwipeLimit, rightSwipeLimit);
}

Vec3 VeskUtility::HoldToMoveHorizontalInput(SceneNode& playerTransform, float minX, float maxX, float xSpeed) {
    if (auto* manager = InputManager("HoldToMoveHorizontalInput", playerTransform))
        return manager->HoldToMoveHorizontalInput(playerTransform, minX, maxX, xSpeed);
    // A caller that assigns the result leaves the player where it is.
    return playerTransform.Position();
}
