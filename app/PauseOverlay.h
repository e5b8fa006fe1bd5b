#pragma once
// The "Paused" label the window shows while the player has paused the game: a dark band
// across the middle of the screen with the word on it, and under it how to go on, drawn over
// everything else.

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

class PauseOverlay {
public:
    PauseOverlay() = default;
    ~PauseOverlay();
    PauseOverlay(const PauseOverlay&) = delete;
    PauseOverlay& operator=(const PauseOverlay&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);
    /// The smaller line under the word (none when empty, the default).
    void SetHint(std::string_view value);

private:
    void Release();
    void ReleaseHint();

    TTF_Font* font = nullptr;
    TTF_Font* hintFont = nullptr;
    SDL_Texture* text = nullptr;
    SDL_Texture* hintText = nullptr;
    std::string hint;
    bool bHintChanged = false;
    int hintWidth = 0, hintHeight = 0;
    SDL_Renderer* textRenderer = nullptr; // owner of `text`
    int pixelSize = 0;
    int textWidth = 0, textHeight = 0;
    bool bWarned = false;
};
