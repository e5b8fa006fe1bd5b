#pragma once
// Draws the running scene through an SDL renderer: the window's or a software one for
// screenshots. Every scene gets its user interface; levels get the 3D world under it, and a
// paused game the "Paused" band over all: where the HUD's pause button keeps its tap area,
// and not while the settings panel covers the paused game.

#include "PauseOverlay.h"
#include "UiRenderer.h"
#include "WorldRenderer.h"

#include <SDL.h>

/// How the player plays, for the pause band's hint on how to go on.
enum class PlayInput {
    PI_None,          // no hint (screenshots)
    PI_KeysAndMouse,  // the desktop window: P, or a click on the band
    PI_Finger,        // a touch screen: a tap on the band
    PI_AnyTouch,      // a browser page came back: its first touch anywhere resumes
};

class SceneView {
public:
    SceneView() = default;
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);
    /// The user-interface pass, to set its text cache (see UiRenderer).
    UiRenderer& Ui() { return ui; }
    /// The "Paused" band.
    PauseOverlay& Pause() { return pause; }
    /// Picks the band's hint from now on.
    void SetPlayInput(PlayInput value) { playInput = value; }
    /// The hint for that input, on a band with a tap area (a level's) or without.
    static const char* PauseHint(PlayInput input, bool bTapArea);

private:
    void DrawPause(SDL_Renderer* renderer, int width, int height);

    WorldRenderer world;
    UiRenderer ui;
    PauseOverlay pause;
    PlayInput playInput = PlayInput::PI_None;
};
