#include "Screenshot.h"
#include "SceneView.h"

#include "engine/io/Log.h"
#include "engine/io/PngWriter.h"

#include <SDL.h>

#include <vector>

namespace {
constexpr int SHOT_WIDTH = 540;
constexpr int SHOT_HEIGHT = 960;
} // namespace

bool WriteScreenshot(const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SHOT_WIDTH, SHOT_HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        volley::Log::Error(std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        volley::Log::Error(std::string("screenshot failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    {
        SceneView view;
        view.Draw(renderer, SHOT_WIDTH, SHOT_HEIGHT);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(SHOT_WIDTH) * SHOT_HEIGHT * 4);
    for (int y = 0; y < SHOT_HEIGHT; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        std::copy(row, row + SHOT_WIDTH * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * SHOT_WIDTH * 4);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    try {
        volley::WritePng(file, SHOT_WIDTH, SHOT_HEIGHT, pixels);
    } catch (const std::exception& error) {
        volley::Log::Error(std::string("screenshot failed: ") + error.what());
        return false;
    }
    volley::Log::Info("screenshot written: " + file.string());
    return true;
}
