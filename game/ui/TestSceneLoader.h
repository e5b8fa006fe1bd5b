#pragma once
// Development aid: steps to the next scene of the build. Survives scene loads.

#include "game/core/PersistentSingleton.h"

class TestSceneLoader : public PersistentSingleton<TestSceneLoader> {
public:
    /// Loads the scene whose build index follows the active scene's.
    void LoadNextScene();
};
