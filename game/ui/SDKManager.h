#pragma once
// SDKManager: writes one log line at the start and at the end of every level, the hook where
// analytics would report level progress.

#include "game/core/EngineTypes.h"

#include <string>

class SDKManager : public Component {
public:
    static inline Ref<SDKManager> instance;

    void SetEvents(bool enable);
    /// "Event Debug Level Start Level_NNN" for the stored level.
    void SceneStartSDKManager();
    /// The win line when the game manager says the level was won, else the fail line.
    void SceneEndSDKManager();
    /// "Event Debug Level Win Level_NNN" for the stored level minus 1 (already raised by one).
    void WinSDKManager();
    /// "Event Debug Level Fail Level_NNN" for the stored level.
    void FailSDKManager();
    void TestFunction(const std::string& text);

    /// At least three digits, zero-padded, minus sign before the digits: 7 -> "007", -7 -> "-007".
    static std::string FormatLevel(int level);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
};
