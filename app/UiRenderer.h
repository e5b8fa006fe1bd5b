#pragma once
// Draws the user interface over the 3D view: every active root Canvas, the world-space ones
// first (they are part of the field, under the HUD), then the screen-space ones, each group
// lowest sortingOrder first, each tree in hierarchy order (later siblings on top). Images are flat shapes with
// their fill; labels are rich-text runs through SDL2_ttf with the DejaVu fonts, each run at its
// own size, the runs of a line on one baseline. Both are drawn in Graphic::DrawColor() and
// placed from the node's transformed corners, so a turned element shows turned (text turns
// about the screen axis only, and not below a degree) and a world-space canvas is seen
// through the main camera.
//
// Rendered text is kept per label (by instance id, never by pointer) and rasterised again only
// when its runs' text, style or pixel size or its outline's reach change; a colour change only
// re-tints it. An outline is rasterised once with the glyphs (SDL_ttf's font outline), as a
// second texture drawn under them in the outline colour. Entries of
// destroyed labels are freed at the end of the frame, those of labels not drawn for IDLE_FRAMES
// frames too, and so are fonts of a size no longer used.
//
// Call Draw after the scene, on the same renderer, once per presented frame. The renderer's
// output size should be the Input's screen size; other sizes are scaled to fit. The cached
// textures belong to that renderer: it must outlive this object.

#include "engine/scene/Ref.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace volley {
class Canvas;
class Camera;
class Image;
class TextLabel;
class SceneNode;
struct Rect;
} // namespace volley

class UiRenderer {
public:
    /// Frames a cached text or an opened font may go unused before it is freed.
    static constexpr uint64_t IDLE_FRAMES = 120;

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(SDL_Renderer* renderer, int width, int height);

    /// Off: every label is rasterised anew each frame and nothing is kept (for comparison).
    void SetTextCacheEnabled(bool value);
    bool TextCacheEnabled() const { return bTextCache; }
    /// Labels whose rendered text is held.
    size_t CachedTextCount() const { return texts.size(); }
    /// Labels rasterised since construction; tells a cache hit from a miss.
    uint64_t RasterisedCount() const { return rasterised; }

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

    /// What a label's pixels depend on, run by run (colours are applied when drawing).
    struct RunKey {
        std::string text;
        int pixelSize;
        bool bBold, bItalic;
    };
    /// One rasterised segment, placed in the text block (pixels, origin top left of the
    /// block; x from the start of its line).
    struct TextPiece {
        TexturePtr texture;
        int line;
        float x, y;
        int w, h;
        size_t run;
        /// The glyphs' ring, `ringPixels` wider on every side, centred on the piece; null
        /// without an outline.
        TexturePtr ring;
        int ringW = 0, ringH = 0;
    };
    struct RenderedText {
        std::vector<RunKey> key;
        int ringPixels = 0; // outline reach the pieces were rasterised with
        std::vector<TextPiece> pieces;
        std::vector<float> lineWidths;
        float height = 0.0f;
        volley::RefBase label; // empty once the label is destroyed
        uint64_t lastDrawn = 0;
    };
    struct Frame {
        SDL_Renderer* renderer;
        int height;
        float scaleX, scaleY;
        const volley::Camera* camera; // set for a world-space canvas
        const volley::Canvas* canvas; // the root canvas being drawn
    };
    /// A node's rectangle on screen: its local rectangle and where its corners land.
    struct Placement {
        float x, y, w, h; // local rectangle, canvas units, y up
        SDL_FPoint bottomLeft, bottomRight, topLeft, topRight; // SDL pixels, y down
        /// Where a point of the local rectangle lands on screen (bilinear over the corners).
        SDL_FPoint Map(float px, float py) const;
    };
    struct Font {
        TTF_Font* font;
        uint64_t lastUsed;
    };

    void DrawTree(const Frame& frame, volley::SceneNode& node);
    bool Place(const Frame& frame, const volley::SceneNode& node, const volley::Rect& local, Placement& out) const;
    void DrawImage(const Frame& frame, const volley::Image& image, const Placement& place);
    void DrawLabel(const Frame& frame, const volley::TextLabel& label, const Placement& place);
    void Rasterise(SDL_Renderer* renderer, const volley::TextLabel& label, std::vector<RunKey> key,
                   int basePixelSize, int ringPixels, RenderedText& out);
    void DropIdle();
    /// Cached font of that style and pixel size; null when fonts are unavailable.
    TTF_Font* GetFont(bool bBold, bool bItalic, int pixelSize);

    bool bTextReady = false;
    bool bWarnedNoFont = false;
    bool bTextCache = true;
    uint64_t frameNumber = 0;
    uint64_t rasterised = 0;
    SDL_Renderer* textRenderer = nullptr; // owner of the cached textures
    std::map<std::tuple<bool, bool, int>, Font> fonts;
    std::unordered_map<uint64_t, RenderedText> texts; // by the label's instance id
};
