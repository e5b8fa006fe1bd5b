#pragma once
// The "Paused" label the window shows while the player has paused the game: a dark band
// across the middle of the screen with the word on it, drawn over everything else.

#include <SDL.h>
#include <SDL_ttf.h>

class PauseOverlay {
public:
    PauseOverlay() = default;
    ~PauseOverlay();
    PauseOverlay(const PauseOverlay&) = delete;
    PauseOverlay& operator=(const PauseOverlay&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);

private:
    void Release();

    TTF_Font* font = nullptr;
    SDL_Texture* text = nullptr;
    SDL_Renderer* textRenderer = nullptr; // owner of `text`
    int pixelSize = 0;
    int textWidth = 0, textHeight = 0;
    bool bWarned = false;
};
