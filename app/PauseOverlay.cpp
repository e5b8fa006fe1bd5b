#include "PauseOverlay.h"

#include "engine/io/Log.h"

#include <algorithm>
#include <string>

namespace {
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One line of text as a texture of its own size; null when it cannot be made.
SDL_Texture* MakeText(SDL_Renderer* renderer, TTF_Font* font, const char* text, SDL_Color color, int& width, int& height) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, color);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return texture;
}
} // namespace

PauseOverlay::~PauseOverlay() {
    Release();
}

void PauseOverlay::Release() {
    ReleaseHint();
    if (text) SDL_DestroyTexture(text);
    if (font) TTF_CloseFont(font);
    if (hintFont) TTF_CloseFont(hintFont);
    text = nullptr;
    font = nullptr;
    hintFont = nullptr;
}

// Raising the flag makes the next Draw build the hint again, with whatever hint font is open by
// then.
void PauseOverlay::ReleaseHint() {
    if (hintText) SDL_DestroyTexture(hintText);
    hintText = nullptr;
    bHintChanged = true;
}

void PauseOverlay::SetHint(std::string_view value) {
    if (value == hint) return;
    hint = value;
    ReleaseHint();
}

void PauseOverlay::Prepare(SDL_Renderer* renderer, int width, int height) {
    // The same share of the screen at any window size.
    const int wanted = std::max(12, std::min(width, height) / 14);
    if (wanted != pixelSize || renderer != textRenderer) {
        Release();
        pixelSize = wanted;
        textRenderer = renderer;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
        font = TTF_OpenFont(FONT_FILE, pixelSize);
        if (!font) {
            if (!bWarned) volley::Log::Warning(std::string("the pause label cannot open ") + FONT_FILE);
            bWarned = true;
        } else {
            text = MakeText(renderer, font, "Paused", SDL_Color{255, 255, 255, 255}, textWidth, textHeight);
        }
        hintFont = font ? TTF_OpenFont(FONT_FILE, std::max(8, pixelSize * 2 / 5)) : nullptr;
    }
    if (bHintChanged) {
        bHintChanged = false;
        if (hintFont && !hint.empty())
            hintText = MakeText(renderer, hintFont, hint.c_str(), SDL_Color{200, 210, 225, 255}, hintWidth, hintHeight);
    }
}

int PauseOverlay::BandHeight() const {
    return pixelSize * 9 / 5 + (hintText ? hintHeight : 0);
}

void PauseOverlay::Draw(SDL_Renderer* renderer, int width, int height) {
    Prepare(renderer, width, height);
    const int band = BandHeight();
    Draw(renderer, width, height, SDL_Rect{0, (height - band) / 2, width, band});
}

void PauseOverlay::Draw(SDL_Renderer* renderer, int width, int height, const SDL_Rect& band) {
    Prepare(renderer, width, height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Translucent: what the band lies over still shows through it.
    SDL_SetRenderDrawColor(renderer, 10, 14, 24, 170);
    SDL_RenderFillRect(renderer, &band);
    if (!text) return;
    const int gap = hintText ? hintHeight : 0;
    const int centreX = band.x + band.w / 2, centreY = band.y + band.h / 2;
    const SDL_Rect at{centreX - textWidth / 2, centreY - (textHeight + gap) / 2, textWidth, textHeight};
    SDL_RenderCopy(renderer, text, nullptr, &at);
    if (!hintText) return;
    const SDL_Rect below{centreX - hintWidth / 2, at.y + textHeight, hintWidth, hintHeight};
    SDL_RenderCopy(renderer, hintText, nullptr, &below);
}
