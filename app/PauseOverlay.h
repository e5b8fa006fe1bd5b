#pragma once
// The "Paused" label the window shows while the player has paused the game: a translucent
// dark band with the word on it, and under it how to go on, drawn over everything else. In a
// level the band lies where the HUD's pause keeps its tap area (PauseButton::band), in the
// upper middle of the field, clear of the crowd; elsewhere across the middle of the screen.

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

    /// Across the middle of a `width` x `height` screen.
    void Draw(SDL_Renderer* renderer, int width, int height);
    /// In `band` (pixels, y down) of that screen; the text keeps the size it has at that screen size.
    void Draw(SDL_Renderer* renderer, int width, int height, const SDL_Rect& band);
    /// The smaller line under the word (none when empty, the default).
    void SetHint(std::string_view value);

private:
    /// Opens the fonts and makes the textures for this screen and renderer when they changed.
    void Prepare(SDL_Renderer* renderer, int width, int height);
    /// Band height the word and the hint need, in pixels.
    int BandHeight() const;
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
