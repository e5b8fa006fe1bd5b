#pragma once
// Draws the running scene through an SDL renderer: the window's or a software one for
// screenshots. Logo and loading scenes get their title card; levels get the 3D world with
// the user interface on top.

#include "UiRenderer.h"
#include "WorldRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

class SceneView {
public:
    SceneView();
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);
    /// The user-interface pass, to set its text cache (see UiRenderer).
    UiRenderer& Ui() { return ui; }

private:
    void DrawText(SDL_Renderer* renderer, const std::string& text, int centerX, int y, SDL_Color color);
    TTF_Font* font = nullptr;
    WorldRenderer world;
    UiRenderer ui;
};
