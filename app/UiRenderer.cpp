#include "UiRenderer.h"

// Map: Draw walks the canvases -> DrawTree per node -> DrawImage (shape outline, fill clip or
// radial fan, one SDL_RenderGeometry call) and DrawLabel (runs split into lines, one texture
// per run segment).

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

using volley::Image;
using volley::ImageFillMethod;
using volley::ImageShape;

constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
constexpr int CIRCLE_SEGMENTS = 64;
constexpr int CORNER_SEGMENTS = 8;
constexpr int RADIAL_SEGMENTS = 64;

SDL_Color ToSdl(volley::Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(volley::Clamp01(v) * 255.0f)); };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

/// Convex outline of the shape in SDL pixels (y down), counter-clockwise on screen.
std::vector<SDL_FPoint> Outline(ImageShape shape, const SDL_FRect& box, float cornerPixels) {
    std::vector<SDL_FPoint> points;
    const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
    if (shape == ImageShape::IS_Circle) {
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const float a = 2.0f * volley::PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            points.push_back({cx + std::cos(a) * box.w * 0.5f, cy + std::sin(a) * box.h * 0.5f});
        }
        return points;
    }
    const float r = shape == ImageShape::IS_RoundedRect ? std::min({cornerPixels, box.w * 0.5f, box.h * 0.5f}) : 0.0f;
    if (r <= 0.5f) {
        return {{box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}};
    }
    const SDL_FPoint centers[] = {{box.x + box.w - r, box.y + r},
                                  {box.x + box.w - r, box.y + box.h - r},
                                  {box.x + r, box.y + box.h - r},
                                  {box.x + r, box.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = volley::PI * (-0.5f + 0.5f * static_cast<float>(corner));
        for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
            const float a = start + 0.5f * volley::PI * static_cast<float>(i) / CORNER_SEGMENTS;
            points.push_back({centers[corner].x + std::cos(a) * r, centers[corner].y + std::sin(a) * r});
        }
    }
    return points;
}

/// Keeps the part of a convex polygon where dot(p, normal) <= limit.
std::vector<SDL_FPoint> ClipHalfPlane(const std::vector<SDL_FPoint>& in, float nx, float ny, float limit) {
    std::vector<SDL_FPoint> out;
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_FPoint a = in[i], b = in[(i + 1) % in.size()];
        const float da = a.x * nx + a.y * ny - limit, db = b.x * nx + b.y * ny - limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0) != (db < 0) && da != db) {
            const float t = da / (da - db);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

/// Where a ray from the centre at angle `a` (radians, y down) leaves a convex polygon.
SDL_FPoint RayExit(const std::vector<SDL_FPoint>& poly, SDL_FPoint c, float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    float best = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_FPoint p = poly[i], q = poly[(i + 1) % poly.size()];
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float denom = dx * ey - dy * ex;
        if (std::fabs(denom) < 1e-9f) continue;
        const float t = ((p.x - c.x) * ey - (p.y - c.y) * ex) / denom;
        const float u = ((p.x - c.x) * dy - (p.y - c.y) * dx) / denom;
        if (t > best && u >= -1e-4f && u <= 1.0001f) best = t;
    }
    return {c.x + dx * best, c.y + dy * best};
}

void FillFan(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color) {
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (const SDL_FPoint& p : points) vertices.push_back(SDL_Vertex{p, color, SDL_FPoint{0, 0}});
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

} // namespace

UiRenderer::UiRenderer() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        volley::Log::Warning(std::string("UI text disabled: ") + TTF_GetError());
        return;
    }
    bTextReady = true;
}

UiRenderer::~UiRenderer() {
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* UiRenderer::Font(bool bBold, bool bItalic, int pixelSize) {
    if (!bTextReady) return nullptr;
    const auto key = std::make_tuple(bBold, bItalic, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const char* file = bBold ? (bItalic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                             : (bItalic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont((std::string(FONT_DIR) + file).c_str(), pixelSize);
    if (!font && !bWarnedNoFont) {
        bWarnedNoFont = true;
        volley::Log::Warning(std::string("UI text: cannot open ") + FONT_DIR + file + " (install fonts-dejavu-core)");
    }
    fonts[key] = font;
    return font;
}

void UiRenderer::Draw(SDL_Renderer* renderer, int width, int height) {
    if (!volley::Engine::Exists()) return;
    volley::Engine& engine = volley::Engine::Current();
    const volley::Input& input = engine.GetInput();
    Frame frame{renderer, height, static_cast<float>(width) / static_cast<float>(std::max(1, input.ScreenWidth())),
                static_cast<float>(height) / static_cast<float>(std::max(1, input.ScreenHeight()))};

    std::vector<volley::Canvas*> canvases;
    for (volley::Canvas* canvas : engine.FindAll<volley::Canvas>())
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const volley::Canvas* a, const volley::Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (volley::Canvas* canvas : canvases) {
        canvas->Layout(); // a resize since the last frame shows at once
        DrawTree(frame, canvas->Node());
    }
}

void UiRenderer::DrawTree(const Frame& frame, volley::SceneNode& node) {
    if (!node.ActiveSelf()) return;
    if (const volley::RectTransform* rect = node.GetComponent<volley::RectTransform>()) {
        const volley::Rect screen = rect->ScreenRect();
        const volley::Rect local = rect->LocalRect();
        if (screen.width > 0 && screen.height > 0) {
            const SDL_FRect box{screen.x * frame.scaleX,
                                static_cast<float>(frame.height) - (screen.y + screen.height) * frame.scaleY,
                                screen.width * frame.scaleX, screen.height * frame.scaleY};
            const float unitsToPixels = local.height > 0 ? box.h / local.height : frame.scaleY;
            for (volley::Image* image : node.GetComponents<volley::Image>())
                if (image->IsActiveAndEnabled()) DrawImage(frame, *image, box, unitsToPixels);
            for (volley::TextLabel* label : node.GetComponents<volley::TextLabel>())
                if (label->IsActiveAndEnabled()) DrawLabel(frame, *label, box, unitsToPixels);
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawTree(frame, node.Child(i));
}

void UiRenderer::DrawImage(const Frame& frame, const Image& image, const SDL_FRect& box, float unitsToPixels) {
    const SDL_Color color = ToSdl(image.GetColor());
    if (color.a == 0) return;
    std::vector<SDL_FPoint> shape = Outline(image.Shape(), box, image.CornerRadius() * unitsToPixels);
    const float fill = image.FillAmount();
    switch (image.FillMethod()) {
        case ImageFillMethod::IFM_None:
            break;
        case ImageFillMethod::IFM_Horizontal:
            shape = ClipHalfPlane(shape, 1, 0, box.x + box.w * fill);
            break;
        case ImageFillMethod::IFM_Vertical:
            shape = ClipHalfPlane(shape, 0, -1, -(box.y + box.h * (1.0f - fill)));
            break;
        case ImageFillMethod::IFM_Radial: {
            if (fill <= 0.0f) return;
            if (fill >= 1.0f) break;
            const SDL_FPoint center{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
            std::vector<SDL_FPoint> fan{center};
            const int steps = std::max(2, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fill)));
            // Twelve o'clock is -pi/2 with y down; clockwise on screen is increasing angle.
            for (int i = 0; i <= steps; ++i) {
                const float a = -0.5f * volley::PI + 2.0f * volley::PI * fill * static_cast<float>(i) / static_cast<float>(steps);
                fan.push_back(RayExit(shape, center, a));
            }
            // A fan over more than half a turn is not convex, but it is star-shaped around its
            // first point, which is all a triangle fan needs.
            shape = std::move(fan);
            break;
        }
    }
    FillFan(frame.renderer, shape, color);
}

void UiRenderer::DrawLabel(const Frame& frame, const volley::TextLabel& label, const SDL_FRect& box,
                           float unitsToPixels) {
    const int pixelSize = std::clamp(static_cast<int>(std::lround(label.FontSize() * unitsToPixels)), 1, 512);
    TTF_Font* regular = Font(false, false, pixelSize);
    if (!regular) return;

    struct Piece {
        SDL_Texture* texture;
        int w, h;
    };
    std::vector<std::vector<Piece>> lines(1);
    for (const volley::TextRun& run : label.Runs()) {
        size_t start = 0;
        while (start <= run.text.size()) {
            const size_t end = std::min(run.text.find('\n', start), run.text.size());
            const std::string segment = run.text.substr(start, end - start);
            TTF_Font* font = Font(run.bBold, run.bItalic, pixelSize);
            if (!segment.empty() && font) {
                SDL_Surface* surface = TTF_RenderUTF8_Blended(font, segment.c_str(), SDL_Color{255, 255, 255, 255});
                if (surface) {
                    SDL_Texture* texture = SDL_CreateTextureFromSurface(frame.renderer, surface);
                    if (texture) {
                        const SDL_Color c = ToSdl(run.color);
                        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                        SDL_SetTextureAlphaMod(texture, c.a);
                        lines.back().push_back(Piece{texture, surface->w, surface->h});
                    }
                    SDL_FreeSurface(surface);
                }
            }
            if (end == run.text.size()) break;
            lines.emplace_back();
            start = end + 1;
        }
    }

    const int lineSkip = TTF_FontLineSkip(regular);
    const float total = static_cast<float>(lineSkip) * static_cast<float>(lines.size());
    const int align = static_cast<int>(label.Alignment());
    const int column = align % 3, row = align / 3; // 0 left/top, 1 centre, 2 right/bottom
    float y = box.y + (row == 0 ? 0.0f : row == 1 ? (box.h - total) * 0.5f : box.h - total);
    for (const std::vector<Piece>& line : lines) {
        float lineWidth = 0;
        for (const Piece& piece : line) lineWidth += static_cast<float>(piece.w);
        float x = box.x + (column == 0 ? 0.0f : column == 1 ? (box.w - lineWidth) * 0.5f : box.w - lineWidth);
        for (const Piece& piece : line) {
            const SDL_FRect target{x, y, static_cast<float>(piece.w), static_cast<float>(piece.h)};
            SDL_RenderCopyF(frame.renderer, piece.texture, nullptr, &target);
            SDL_DestroyTexture(piece.texture);
            x += static_cast<float>(piece.w);
        }
        y += static_cast<float>(lineSkip);
    }
}
