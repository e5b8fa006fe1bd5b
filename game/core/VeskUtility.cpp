#include "game/core/VeskUtility.h"

#include "game/core/GameManager.h"

#include <algorithm>

namespace {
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
    const float t = iMin == iMax ? 0.0f : std::clamp((v - iMin) / (iMax - iMin), 0.0f, 1.0f);
    return oMin + (oMax - oMin) * t;
}
