#pragma once
// Screenshot: the running scene drawn with SDL's software renderer into an off-screen
// portrait picture, saved as a compressed PNG through SDL2_image.

#include <SDL.h>

#include <filesystem>

class SceneView;

class Screenshot {
public:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;

    /// Makes the picture and its renderer; Ready() tells whether that worked (logged if not).
    Screenshot(int width = WIDTH, int height = HEIGHT);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool Ready() const { return renderer != nullptr; }
    /// Draws the current scene into the picture through `view` (which may keep caches between
    /// calls). Requires Ready().
    void Draw(SceneView& view);
    /// Writes the picture as a PNG, atomically (see WriteFileAtomically). Throws
    /// std::runtime_error naming the file when encoding or writing fails.
    void Save(const std::filesystem::path& file) const;

    SDL_Surface* Surface() const { return surface; }
    /// The colour at (x, y), x right and y down from the top left; both inside the picture.
    SDL_Color Pixel(int x, int y) const;
    SDL_Renderer* Renderer() const { return renderer; }

private:
    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

/// Draws the current scene into a PNG of the given size (the screen's, for the layout to match);
/// logs and returns false on failure.
bool WriteScreenshot(const std::filesystem::path& file, int width = Screenshot::WIDTH, int height = Screenshot::HEIGHT);
