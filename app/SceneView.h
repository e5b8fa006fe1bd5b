#pragma once
// Draws the running scene through an SDL renderer: the window's or a software one for
// screenshots. Every scene gets its user interface; levels get the 3D world under it, and a
// paused game the "Paused" label over all.

#include "PauseOverlay.h"
#include "UiRenderer.h"
#include "WorldRenderer.h"

#include <SDL.h>

class SceneView {
public:
    SceneView() = default;
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);
    /// The user-interface pass, to set its text cache (see UiRenderer).
    UiRenderer& Ui() { return ui; }
    /// The "Paused" band, to set its hint.
    PauseOverlay& Pause() { return pause; }

private:
    WorldRenderer world;
    UiRenderer ui;
    PauseOverlay pause;
};
