#pragma once
// Draws the user interface over the 3D view: every active root Canvas, lowest sortingOrder
// first, each tree in hierarchy order (later siblings on top). Images are flat shapes with
// their fill; labels are rich-text runs through SDL2_ttf with the DejaVu fonts. Element
// rotation is not drawn.
//
// Call Draw after the scene, on the same renderer, once per presented frame. The renderer's
// output size should be the Input's screen size; other sizes are scaled to fit.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace volley {
class Image;
class TextLabel;
class SceneNode;
struct Rect;
} // namespace volley

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);

private:
    struct Frame {
        SDL_Renderer* renderer;
        int height;
        float scaleX, scaleY;
    };

    void DrawTree(const Frame& frame, volley::SceneNode& node);
    void DrawImage(const Frame& frame, const volley::Image& image, const SDL_FRect& box, float unitsToPixels);
    void DrawLabel(const Frame& frame, const volley::TextLabel& label, const SDL_FRect& box, float unitsToPixels);
    /// Cached font of that style and pixel size; null when fonts are unavailable.
    TTF_Font* Font(bool bBold, bool bItalic, int pixelSize);

    bool bTextReady = false;
    bool bWarnedNoFont = false;
    std::map<std::tuple<bool, bool, int>, TTF_Font*> fonts;
};
