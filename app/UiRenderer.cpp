#include "UiRenderer.h"

// Map: Draw walks the canvases -> DrawTree per node -> Place (the node's corners on screen) ->
// DrawImage (shape outline and fill worked out in the node's own units, then mapped through
// the corners, one SDL_RenderGeometry call) and DrawLabel (the label's cached pieces, or
// Rasterise: runs split into lines, one texture per run segment).

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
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
constexpr double STRAIGHT_DEGREES = 1.0;

SDL_Color ToSdl(volley::Color c) {
    // Clamps before rounding, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes
    // 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(volley::Clamp01(v) * 255.0f)); };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

/// Convex outline of the shape over `box` (any units, either y direction).
std::vector<SDL_FPoint> Outline(ImageShape shape, const SDL_FRect& box, float cornerRadius) {
    std::vector<SDL_FPoint> points;
    const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
    if (shape == ImageShape::IS_Circle) {
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            // Width and height scale separately, so a box that is not square gives an ellipse.
            const float a = 2.0f * volley::PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            points.push_back({cx + std::cos(a) * box.w * 0.5f, cy + std::sin(a) * box.h * 0.5f});
        }
        return points;
    }
    // The radius is limited to half the shorter side, or neighbouring corners would overlap: a box
    // of 100 by 40 with radius 30 gets 20 and so has round ends. At half a unit or less a plain
    // rectangle is enough.
    const float r = shape == ImageShape::IS_RoundedRect ? std::min({cornerRadius, box.w * 0.5f, box.h * 0.5f}) : 0.0f;
    if (r <= 0.5f) {
        return {{box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}};
    }
    // The order must match the start angles below. The first corner sweeps from -90 to 0 degrees
    // and each next one a quarter turn further, so the outline runs round once without crossing
    // itself.
    const SDL_FPoint centers[] = {{box.x + box.w - r, box.y + r},
                                  {box.x + box.w - r, box.y + box.h - r},
                                  {box.x + r, box.y + box.h - r},
                                  {box.x + r, box.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = volley::PI * (-0.5f + 0.5f * static_cast<float>(corner));
        // Both ends of the arc are included, which gives 9 points a corner and 36 in all; the
        // straight sides appear between one arc's last point and the next one's first.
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
        // Signed distances of the edge's two ends from the limit, zero or negative on the side
        // that is kept.
        const float da = a.x * nx + a.y * ny - limit, db = b.x * nx + b.y * ny - limit;
        if (da <= 0) out.push_back(a);
        if ((da < 0) != (db < 0) && da != db) {
            // The share of the edge before the crossing: distances of -3 and 1 give -3 / -4 =
            // 0.75. The signs differ here, so the divisor is not zero.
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
        // Zero when the edge runs parallel to the ray; such an edge is skipped, and its neighbours
        // supply the exit point.
        const float denom = dx * ey - dy * ex;
        if (std::fabs(denom) < 1e-9f) continue;
        // Solves centre + t * direction = p + u * (q - p). Here t is the distance along the ray,
        // and u the place on the edge, from 0 at p to 1 at q.
        const float t = ((p.x - c.x) * ey - (p.y - c.y) * ex) / denom;
        const float u = ((p.x - c.x) * dy - (p.y - c.y) * dx) / denom;
        // The farthest hit wins, and hits behind the centre have a negative t and drop out. The
        // small tolerance on u keeps rounding from losing a ray that goes through a corner. With
        // no hit at all the centre itself is returned.
        if (t > best && u >= -1e-4f && u <= 1.0001f) best = t;
    }
    return {c.x + dx * best, c.y + dy * best};
}

/// Fills a polygon star-shaped around its first point (bFromFirst), or a convex one from its
/// centroid: slices from the middle have small bounding boxes, and the software renderer
/// visits every pixel of each triangle's box.
void FillFan(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, SDL_Color color, bool bFromFirst) {
    // Clipping can leave fewer than three points, which have no area to fill.
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size() + 1);
    std::vector<int> indices;
    if (bFromFirst) {
        for (const SDL_FPoint& p : points) vertices.push_back(SDL_Vertex{p, color, SDL_FPoint{0, 0}});
        // The fan stays open: five points give the three triangles 0-1-2, 0-2-3 and 0-3-4. Joining
        // the last point back to the second would fill the part that a radial fill leaves out.
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
    } else {
        // The mean of the corners lies inside a convex polygon, so triangles from it to each edge
        // cover the shape without overlapping.
        SDL_FPoint middle{0, 0};
        for (const SDL_FPoint& p : points) middle = {middle.x + p.x, middle.y + p.y};
        const float n = static_cast<float>(points.size());
        vertices.push_back(SDL_Vertex{{middle.x / n, middle.y / n}, color, SDL_FPoint{0, 0}});
        for (const SDL_FPoint& p : points) vertices.push_back(SDL_Vertex{p, color, SDL_FPoint{0, 0}});
        const int count = static_cast<int>(points.size());
        for (int i = 0; i < count; ++i) {
            indices.push_back(0);
            indices.push_back(1 + i);
            // The centre is vertex 0, so outline points are shifted by one, and the remainder
            // closes the ring: with four points the last triangle is 0-4-1.
            indices.push_back(1 + (i + 1) % count);
        }
    }
    // An opaque shape needs no blend, and the software renderer fills faster without.
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

} // namespace

// When SDL_ttf cannot start, bTextReady stays false: GetFont returns null and DrawLabel returns at
// once, while images are still drawn.
UiRenderer::UiRenderer() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        volley::Log::Warning(std::string("UI text disabled: ") + TTF_GetError());
        return;
    }
    bTextReady = true;
}

UiRenderer::~UiRenderer() {
    texts.clear(); // textures before fonts, while the renderer still lives
    for (auto& [key, entry] : fonts)
        if (entry.font) TTF_CloseFont(entry.font);
}

// Turning the cache off frees its textures at once; from then on DrawLabel rasterises into a
// temporary on each call.
void UiRenderer::SetTextCacheEnabled(bool value) {
    bTextCache = value;
    if (!bTextCache) texts.clear();
}

// Returns a font owned by the cache, or null. Callers must not close it or keep it past the frame,
// since DropIdle may close it.
TTF_Font* UiRenderer::GetFont(bool bBold, bool bItalic, int pixelSize) {
    if (!bTextReady) return nullptr;
    const auto key = std::make_tuple(bBold, bItalic, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastUsed = frameNumber;
        return it->second.font;
    }
    const char* file = bBold ? (bItalic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                             : (bItalic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont((std::string(FONT_DIR) + file).c_str(), pixelSize);
    if (!font && !bWarnedNoFont) {
        bWarnedNoFont = true;
        volley::Log::Warning(std::string("UI text: cannot open ") + FONT_DIR + file + " (install fonts-dejavu-core)");
    }
    // A failed open is stored as null too, so the same style and size does not go back to the disk
    // each time.
    fonts[key] = Font{font, frameNumber};
    return font;
}

void UiRenderer::DropIdle() {
    for (auto it = texts.begin(); it != texts.end();) {
        // Entries go when their label reference is empty or when they have not been drawn for more
        // than IDLE_FRAMES frames. erase returns the next entry, so the loop steps forward only
        // when it keeps one.
        if (!it->second.label || frameNumber - it->second.lastDrawn > IDLE_FRAMES) it = texts.erase(it);
        else ++it;
    }
    // A label seen through a moving camera changes pixel size all the time; keep only the
    // fonts still in use. A failed open stays, so that the warning is not repeated.
    for (auto it = fonts.begin(); it != fonts.end();) {
        // Fonts are stamped only when asked for, and a cached text does not ask. Its font can
        // therefore be closed while the text is still on screen; the finished textures do not need
        // it, and GetFont opens it again on demand.
        if (it->second.font && frameNumber - it->second.lastUsed > IDLE_FRAMES) {
            TTF_CloseFont(it->second.font);
            it = fonts.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Draw(SDL_Renderer* renderer, int width, int height) {
    if (!volley::Engine::Exists()) return;
    ++frameNumber;
    if (renderer != textRenderer) {
        texts.clear();
        textRenderer = renderer;
    }
    volley::Engine& engine = volley::Engine::Current();
    const volley::Input& input = engine.GetInput();
    Frame frame{renderer, height, static_cast<float>(width) / static_cast<float>(std::max(1, input.ScreenWidth())),
                static_cast<float>(height) / static_cast<float>(std::max(1, input.ScreenHeight())), nullptr, nullptr};

    std::vector<volley::Canvas*> canvases;
    for (volley::Canvas* canvas : engine.FindAll<volley::Canvas>())
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) canvases.push_back(canvas);
    // World-space canvases (health bars, the crowd's head count) belong to the field: all of
    // them go under every screen-space canvas, whatever their sortingOrder, so nothing of the
    // world covers the HUD.
    std::stable_sort(canvases.begin(), canvases.end(), [](const volley::Canvas* a, const volley::Canvas* b) {
        const bool aWorld = a->RenderMode() == volley::CanvasRenderMode::CRM_WorldSpace;
        const bool bWorld = b->RenderMode() == volley::CanvasRenderMode::CRM_WorldSpace;
        if (aWorld != bWorld) return aWorld;
        return a->SortingOrder() < b->SortingOrder();
    });

    SDL_BlendMode previousBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previousBlend);
    // Looked up once: finding the camera walks the whole scene, and every health bar is a
    // world-space canvas.
    bool bCameraFound = false;
    const volley::Camera* camera = nullptr;
    for (volley::Canvas* canvas : canvases) {
        canvas->Layout(); // a resize since the last frame shows at once
        frame.camera = nullptr;
        frame.canvas = canvas;
        if (canvas->RenderMode() == volley::CanvasRenderMode::CRM_WorldSpace) {
            if (!bCameraFound) {
                camera = volley::Camera::Main();
                bCameraFound = true;
            }
            if (!camera) continue;
            frame.camera = camera;
        }
        DrawTree(frame, canvas->Node());
    }
    SDL_SetRenderDrawBlendMode(renderer, previousBlend);
    DropIdle();
}

// Blends the four screen corners by the point's relative place in the rectangle. The middle has u
// = v = 0.5, so each corner weighs 0.25; a point on the left edge uses the two left corners alone.
// A side of zero length counts as 0 instead of dividing by it.
SDL_FPoint UiRenderer::Placement::Map(float px, float py) const {
    const float u = w != 0.0f ? (px - x) / w : 0.0f, v = h != 0.0f ? (py - y) / h : 0.0f;
    const float a = (1 - u) * (1 - v), b = u * (1 - v), c = (1 - u) * v, d = u * v;
    return {a * bottomLeft.x + b * bottomRight.x + c * topLeft.x + d * topRight.x,
            a * bottomLeft.y + b * bottomRight.y + c * topLeft.y + d * topRight.y};
}

bool UiRenderer::Place(const Frame& frame, const volley::SceneNode& node, const volley::Rect& local,
                       Placement& out) const {
    // Written as negations so that NaN sizes are rejected along with zero and negative ones.
    if (!(local.width > 0) || !(local.height > 0)) return false;
    out.x = local.x;
    out.y = local.y;
    out.w = local.width;
    out.h = local.height;
    const volley::Vec3 corners[] = {{local.x, local.y, 0},
                                    {local.x + local.width, local.y, 0},
                                    {local.x, local.y + local.height, 0},
                                    {local.x + local.width, local.y + local.height, 0}};
    // Must list the corners in the same order as the array above.
    SDL_FPoint* targets[] = {&out.bottomLeft, &out.bottomRight, &out.topLeft, &out.topRight};
    for (int i = 0; i < 4; ++i) {
        const volley::Vec3 world = frame.canvas ? frame.canvas->DrawnPoint(node, corners[i], frame.camera)
                                                : node.TransformPoint(corners[i]);
        // Screen points have y up and SDL has y down, so the scaled y is taken from the height: at
        // height 960 and scale 0.5, y 1500 lands at 960 - 750 = 210.
        volley::Vec2 screen{world.x, world.y};
        if (frame.camera) {
            const volley::Vec3 projected = frame.camera->WorldToScreenPoint(world);
            if (!(projected.z > 0.0f)) return false; // behind the camera
            screen = volley::Vec2{projected.x, projected.y};
        }
        *targets[i] = SDL_FPoint{screen.x * frame.scaleX, static_cast<float>(frame.height) - screen.y * frame.scaleY};
        // One unusable corner rejects the whole node, since Map needs all four.
        if (!std::isfinite(targets[i]->x) || !std::isfinite(targets[i]->y)) return false;
    }
    return true;
}

// An inactive node hides its whole subtree. A node without a rectangle, or one that cannot be
// placed, only loses its own images and labels; its children are still visited. Within a node
// labels come after images and so lie on top.
void UiRenderer::DrawTree(const Frame& frame, volley::SceneNode& node) {
    if (!node.ActiveSelf()) return;
    if (const volley::RectTransform* rect = node.GetComponent<volley::RectTransform>()) {
        Placement place{};
        if (Place(frame, node, rect->LocalRect(), place)) {
            for (volley::Image* image : node.GetComponents<volley::Image>())
                if (image->IsActiveAndEnabled()) DrawImage(frame, *image, place);
            for (volley::TextLabel* label : node.GetComponents<volley::TextLabel>())
                if (label->IsActiveAndEnabled()) DrawLabel(frame, *label, place);
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawTree(frame, node.Child(i));
}

void UiRenderer::DrawImage(const Frame& frame, const Image& image, const Placement& place) {
    const SDL_Color color = ToSdl(image.DrawColor());
    if (color.a == 0) return;
    // Worked out in the node's own units (y up), then mapped through the corners.
    const SDL_FRect box{place.x, place.y, place.w, place.h};
    std::vector<SDL_FPoint> shape = Outline(image.Shape(), box, image.CornerRadius());
    const float fill = image.FillAmount();
    bool bRadialFan = false;
    switch (image.FillMethod()) {
        case ImageFillMethod::IFM_None:
            break;
        case ImageFillMethod::IFM_Horizontal:
            // Keeps the left part: with the box from -50 to 50 and a fill of 0.25, the limit is
            // -25. A rounded or round outline keeps its curve on the side that remains.
            shape = ClipHalfPlane(shape, 1, 0, box.x + box.w * fill);
            break;
        case ImageFillMethod::IFM_Vertical:
            shape = ClipHalfPlane(shape, 0, 1, box.y + box.h * fill);
            break;
        case ImageFillMethod::IFM_Radial: {
            if (fill <= 0.0f) return;
            // A full turn needs no fan; the whole outline is convex and is filled from its middle.
            if (fill >= 1.0f) break;
            const SDL_FPoint center{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
            std::vector<SDL_FPoint> fan{center};
            // Steps grow with the angle, so they stay about equally fine: a quarter fill takes 16
            // steps and 17 edge points, and even a sliver gets 2.
            const int steps = std::max(2, static_cast<int>(std::ceil(RADIAL_SEGMENTS * fill)));
            // Twelve o'clock is pi/2 with y up; clockwise is decreasing angle.
            for (int i = 0; i <= steps; ++i) {
                // A fill of 0.25 runs from 90 degrees down to 0, from twelve o'clock to three.
                const float a = 0.5f * volley::PI - 2.0f * volley::PI * fill * static_cast<float>(i) / static_cast<float>(steps);
                fan.push_back(RayExit(shape, center, a));
            }
            // A fan over more than half a turn is not convex, but it is star-shaped around its
            // first point, which is all a triangle fan needs.
            shape = std::move(fan);
            bRadialFan = true;
            break;
        }
    }
    // Mapping comes last, so the fill follows the image when its canvas is turned or seen at an
    // angle.
    for (SDL_FPoint& point : shape) point = place.Map(point.x, point.y);
    FillFan(frame.renderer, shape, color, bRadialFan);
}

void UiRenderer::Rasterise(SDL_Renderer* renderer, const volley::TextLabel& label, std::vector<RunKey> key,
                           int basePixelSize, int ringPixels, RenderedText& out) {
    ++rasterised;
    out.pieces.clear();
    out.key = std::move(key);
    out.ringPixels = ringPixels;
    out.label.Set(&label);

    struct LineMetrics {
        int ascent = 0, descent = 0, skip = 0;
        void Take(TTF_Font* font) {
            ascent = std::max(ascent, TTF_FontAscent(font));
            descent = std::max(descent, -TTF_FontDescent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
        }
    };
    struct Pending {
        int ascent; // of the piece's font, to put it on the line's baseline
    };
    std::vector<LineMetrics> lines(1);
    std::vector<Pending> pending;
    out.lineWidths.assign(1, 0.0f);
    for (size_t runIndex = 0; runIndex < out.key.size(); ++runIndex) {
        const RunKey& run = out.key[runIndex];
        TTF_Font* font = GetFont(run.bBold, run.bItalic, run.pixelSize);
        size_t start = 0;
        while (start <= run.text.size()) {
            const size_t end = std::min(run.text.find('\n', start), run.text.size());
            if (font) {
                lines.back().Take(font);
                const std::string segment = run.text.substr(start, end - start);
                SDL_Surface* surface =
                    segment.empty() ? nullptr : TTF_RenderUTF8_Blended(font, segment.c_str(), SDL_Color{255, 255, 255, 255});
                if (surface) {
                    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
                    if (texture) {
                        const int line = static_cast<int>(lines.size()) - 1;
                        out.pieces.push_back(TextPiece{std::move(texture), line, out.lineWidths.back(), 0.0f,
                                                       surface->w, surface->h, runIndex, nullptr});
                        if (ringPixels > 0) {
                            // The font is shared: its outline is set for this one rendering only.
                            TTF_SetFontOutline(font, ringPixels);
                            if (SDL_Surface* ring = TTF_RenderUTF8_Blended(font, segment.c_str(), SDL_Color{255, 255, 255, 255})) {
                                out.pieces.back().ring.reset(SDL_CreateTextureFromSurface(renderer, ring));
                                out.pieces.back().ringW = ring->w;
                                out.pieces.back().ringH = ring->h;
                                SDL_FreeSurface(ring);
                            }
                            TTF_SetFontOutline(font, 0);
                        }
                        pending.push_back(Pending{TTF_FontAscent(font)});
                        out.lineWidths.back() += static_cast<float>(surface->w);
                    }
                    SDL_FreeSurface(surface);
                }
            }
            if (end == run.text.size()) break;
            lines.emplace_back();
            out.lineWidths.push_back(0.0f);
            start = end + 1;
        }
    }

    // Lines that no font reached (none could be opened) get the label's own size.
    LineMetrics fallback;
    if (TTF_Font* base = GetFont(false, false, basePixelSize)) fallback.Take(base);
    std::vector<float> tops(lines.size());
    float top = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].skip == 0) lines[i] = fallback;
        tops[i] = top;
        top += static_cast<float>(std::max(lines[i].skip, lines[i].ascent + lines[i].descent));
    }
    out.height = top;
    for (size_t i = 0; i < out.pieces.size(); ++i) {
        TextPiece& piece = out.pieces[i];
        const LineMetrics& line = lines[static_cast<size_t>(piece.line)];
        piece.y = tops[static_cast<size_t>(piece.line)] + static_cast<float>(line.ascent - pending[i].ascent);
    }
}

void UiRenderer::DrawLabel(const Frame& frame, const volley::TextLabel& label, const Placement& place) {
    if (!bTextReady) return;
    // The text block's frame on screen, through the middle of the (perhaps foreshortened)
    // rectangle: x from its left edge to its right, y from its top down to its bottom.
    const float midX = place.x + place.w * 0.5f, midY = place.y + place.h * 0.5f;
    const SDL_FPoint center = place.Map(midX, midY);
    const SDL_FPoint left = place.Map(place.x, midY), right = place.Map(place.x + place.w, midY);
    const SDL_FPoint top = place.Map(midX, place.y + place.h), bottom = place.Map(midX, place.y);
    const float boxW = std::hypot(right.x - left.x, right.y - left.y);
    const float boxH = std::hypot(bottom.x - top.x, bottom.y - top.y);
    if (boxW < 1e-3f || boxH < 1e-3f) return; // edge-on
    const float unitsToPixels = boxH / place.h;
    const auto toPixels = [&](float size) {
        const float pixels = size * unitsToPixels;
        return std::isfinite(pixels) ? std::clamp(static_cast<int>(std::lround(pixels)), 1, 512) : 1;
    };

    const std::vector<volley::TextRun>& runs = label.Runs();
    const volley::Color outline = label.OutlineColor();
    const int ringPixels = outline.a > 0.0f && label.OutlineWidth() > 0.0f
                               ? std::clamp(static_cast<int>(std::lround(label.OutlineWidth() * unitsToPixels)), 1, 16)
                               : 0;
    RenderedText scratch;
    RenderedText* text = &scratch;
    if (bTextCache) text = &texts[label.InstanceId()];
    text->lastDrawn = frameNumber;
    bool bSame = text != &scratch && text->label && text->key.size() == runs.size() && text->ringPixels == ringPixels;
    for (size_t i = 0; bSame && i < runs.size(); ++i) {
        const RunKey& had = text->key[i];
        bSame = had.pixelSize == toPixels(runs[i].size) && had.bBold == runs[i].bBold &&
                had.bItalic == runs[i].bItalic && had.text == runs[i].text;
    }
    if (!bSame) {
        std::vector<RunKey> key;
        key.reserve(runs.size());
        for (const volley::TextRun& run : runs) key.push_back(RunKey{run.text, toPixels(run.size), run.bBold, run.bItalic});
        Rasterise(frame.renderer, label, std::move(key), toPixels(label.FontSize()), ringPixels, *text);
    }

    const SDL_FPoint ex{(right.x - left.x) / boxW, (right.y - left.y) / boxW};
    const SDL_FPoint ey{(bottom.x - top.x) / boxH, (bottom.y - top.y) / boxH};
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / static_cast<double>(volley::PI);
    // The slight slant that perspective gives a world-space label is drawn straight: sharper,
    // and a turned copy costs far more in the software renderer.
    const bool bTurned = std::fabs(angle) >= STRAIGHT_DEGREES;

    const int align = static_cast<int>(label.Alignment());
    const int column = align % 3, row = align / 3; // 0 left/top, 1 centre, 2 right/bottom
    const float blockY = row == 0 ? 0.0f : row == 1 ? (boxH - text->height) * 0.5f : boxH - text->height;
    // Where a texture of `w` x `h` centred on the piece goes (the piece itself, or its ring).
    const auto targetOf = [&](const TextPiece& piece, float w, float h) {
        const float lineWidth = text->lineWidths[static_cast<size_t>(piece.line)];
        const float lineX = column == 0 ? 0.0f : column == 1 ? (boxW - lineWidth) * 0.5f : boxW - lineWidth;
        const float pw = static_cast<float>(piece.w), ph = static_cast<float>(piece.h);
        // The piece's centre, from the box's centre.
        const float cx = lineX + piece.x + (pw - boxW) * 0.5f, cy = blockY + piece.y + (ph - boxH) * 0.5f;
        return SDL_FRect{center.x + ex.x * cx + ey.x * cy - w * 0.5f, center.y + ex.y * cx + ey.y * cy - h * 0.5f, w, h};
    };
    const auto copy = [&](SDL_Texture* texture, SDL_Color c, SDL_FRect target) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (bTurned) SDL_RenderCopyExF(frame.renderer, texture, nullptr, &target, angle, nullptr, SDL_FLIP_NONE);
        else SDL_RenderCopyF(frame.renderer, texture, nullptr, &target);
    };
    // Every ring first, so that no piece's ring covers a neighbour's glyphs.
    if (ringPixels > 0)
        for (const TextPiece& piece : text->pieces) {
            if (!piece.ring) continue;
            // As faint as the glyphs it rings: a label fading out takes its outline with it.
            const SDL_Color ring = ToSdl(volley::Color{outline.r, outline.g, outline.b, outline.a * runs[piece.run].color.a});
            if (ring.a == 0) continue;
            copy(piece.ring.get(), ring, targetOf(piece, static_cast<float>(piece.ringW), static_cast<float>(piece.ringH)));
        }
    for (const TextPiece& piece : text->pieces) {
        const SDL_Color c = ToSdl(runs[piece.run].color);
        if (c.a == 0) continue;
        copy(piece.texture.get(), c, targetOf(piece, static_cast<float>(piece.w), static_cast<float>(piece.h)));
    }
}
