#pragma once
// Draws the running scene through an SDL renderer: the window's or a software one for
// screenshots. A flat overview until the 3D renderer lands: the scene's name, the loading
// progress, and every active node seen from above.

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

private:
    void DrawText(SDL_Renderer* renderer, const std::string& text, int centerX, int y, SDL_Color color);
    TTF_Font* font = nullptr;
};
