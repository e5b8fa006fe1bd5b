#include "WorldRenderer.h"

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <cmath>

using volley::Color;
using volley::Quat;
using volley::Vec3;

namespace {

constexpr Color SKY{0.58f, 0.76f, 0.92f, 1.0f};
constexpr Color GROUND{0.40f, 0.58f, 0.30f, 1.0f};
constexpr Color GROUND_TILE{0.37f, 0.54f, 0.28f, 1.0f};
constexpr float GROUND_TILE_SIZE = 4.0f;  // world units
constexpr int GROUND_TILES_EACH_WAY = 12; // around the point the camera looks at
constexpr float GROUND_EXTENT = 400.0f;   // half width of the ground quad
constexpr float AMBIENT = 0.5f;
// Towards the light: from above, a little to the left and behind the usual camera.
const Vec3 TO_LIGHT = Vec3{-0.35f, 0.85f, -0.4f}.Normalized();
// A clipped quad gains at most one point per clipped corner.
constexpr int MAX_POLYGON = 16;
// Screen coordinates stay within this many screen sizes of the centre.
constexpr float GUARD_BAND = 1.0f;
constexpr int SEGMENTS = 10; // around round shapes
constexpr int SPHERE_RINGS = 6;
constexpr int CAP_RINGS = 3; // per capsule end

using Mesh = WorldRenderer::Mesh;

void AddFace(Mesh& mesh, std::initializer_list<int> corners) {
    mesh.faces.push_back({static_cast<int>(mesh.indices.size()), static_cast<int>(corners.size())});
    mesh.indices.insert(mesh.indices.end(), corners);
}

// A surface of revolution about y from a profile of (radius, y), top to bottom. A profile
// point of radius 0 is a single point on the axis; rings next to it close with triangles.
Mesh Lathe(const std::vector<std::pair<float, float>>& profile) {
    Mesh mesh;
    std::vector<int> ringStart;
    for (const auto& [radius, y] : profile) {
        ringStart.push_back(static_cast<int>(mesh.points.size()));
        if (radius == 0.0f) {
            mesh.points.push_back({0.0f, y, 0.0f});
            continue;
        }
        for (int j = 0; j < SEGMENTS; ++j) {
            const float angle = 2.0f * volley::PI * static_cast<float>(j) / SEGMENTS;
            mesh.points.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const bool topAxis = profile[k].first == 0.0f;
        const bool bottomAxis = profile[k + 1].first == 0.0f;
        if (topAxis && bottomAxis) continue;
        const int a = ringStart[k];
        const int b = ringStart[k + 1];
        for (int j = 0; j < SEGMENTS; ++j) {
            const int next = (j + 1) % SEGMENTS;
            if (topAxis)
                AddFace(mesh, {a, b + next, b + j});
            else if (bottomAxis)
                AddFace(mesh, {a + j, a + next, b});
            else
                AddFace(mesh, {a + j, a + next, b + next, b + j});
        }
    }
    return mesh;
}

Mesh MakeBox() {
    Mesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.points.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    AddFace(mesh, {0, 1, 3, 2}); // -z
    AddFace(mesh, {4, 5, 7, 6}); // +z
    AddFace(mesh, {0, 2, 6, 4}); // -x
    AddFace(mesh, {1, 3, 7, 5}); // +x
    AddFace(mesh, {0, 1, 5, 4}); // -y
    AddFace(mesh, {2, 3, 7, 6}); // +y
    return mesh;
}

Mesh MakeSphere() {
    std::vector<std::pair<float, float>> profile;
    for (int k = 0; k <= SPHERE_RINGS; ++k) {
        const float theta = volley::PI * static_cast<float>(k) / SPHERE_RINGS;
        profile.push_back({k == 0 || k == SPHERE_RINGS ? 0.0f : 0.5f * std::sin(theta), 0.5f * std::cos(theta)});
    }
    return Lathe(profile);
}

Mesh MakeCapsule() {
    std::vector<std::pair<float, float>> profile;
    for (int k = 0; k <= CAP_RINGS; ++k) {
        const float theta = 0.5f * volley::PI * static_cast<float>(k) / CAP_RINGS;
        profile.push_back({k == 0 ? 0.0f : 0.5f * std::sin(theta), 0.5f + 0.5f * std::cos(theta)});
    }
    for (int k = 0; k <= CAP_RINGS; ++k) {
        const float theta = 0.5f * volley::PI * (1.0f + static_cast<float>(k) / CAP_RINGS);
        profile.push_back({k == CAP_RINGS ? 0.0f : 0.5f * std::sin(theta), -0.5f + 0.5f * std::cos(theta)});
    }
    return Lathe(profile);
}

Mesh MakePlane() {
    Mesh mesh;
    mesh.points = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}};
    AddFace(mesh, {0, 1, 2, 3});
    return mesh;
}

// Half extents of each unit shape, for the bounding sphere.
Vec3 HalfExtents(volley::PrimitiveShape shape) {
    switch (shape) {
    case volley::PrimitiveShape::PS_Capsule:
    case volley::PrimitiveShape::PS_Cylinder: return {0.5f, 1.0f, 0.5f};
    case volley::PrimitiveShape::PS_Plane: return {0.5f, 0.0f, 0.5f};
    default: return {0.5f, 0.5f, 0.5f};
    }
}

// Newell's method: robust for polygons whose first corners are (nearly) in line.
Vec3 PolygonNormal(const Vec3* points, int count) {
    Vec3 normal;
    for (int i = 0; i < count; ++i) {
        const Vec3 a = points[i];
        const Vec3 b = points[(i + 1) % count];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal.Normalized();
}

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(volley::Clamp01(value) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

} // namespace

WorldRenderer::WorldRenderer() {
    // In PrimitiveShape order.
    meshes.push_back(MakeBox());
    meshes.push_back(MakeSphere());
    meshes.push_back(MakeCapsule());
    meshes.push_back(Lathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}));
    meshes.push_back(Lathe({{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}));
    meshes.push_back(MakePlane());
}

void WorldRenderer::Draw(SDL_Renderer* renderer, int width, int height) {
    const SDL_Color sky = ToSdl(SKY);
    SDL_SetRenderDrawColor(renderer, sky.r, sky.g, sky.b, 255);
    SDL_RenderClear(renderer);
    vertices.clear();
    batches.clear();
    const volley::Camera* camera = volley::Camera::Main();
    if (!camera || width <= 0 || height <= 0) return;

    SetUpView(*camera, width, height);
    polygonPoints.clear();
    ground.clear();
    polygons.clear();
    volley::Engine& engine = volley::Engine::Current();
    QueueGround();
    for (const volley::MeshRenderer* mesh : engine.FindAll<volley::MeshRenderer>())
        if (mesh->IsActiveAndEnabled()) QueueMesh(*mesh);
    for (const volley::LineRenderer* line : engine.FindAll<volley::LineRenderer>())
        if (line->IsActiveAndEnabled()) QueueLine(*line);
    for (const volley::ParticleSystem* system : engine.FindAll<volley::ParticleSystem>())
        if (system->IsActiveAndEnabled()) QueueParticles(*system);

    std::sort(polygons.begin(), polygons.end(), [](const Polygon& a, const Polygon& b) { return a.depth > b.depth; });
    for (const Polygon& polygon : ground) Emit(polygon);
    for (const Polygon& polygon : polygons) Emit(polygon);
    if (vertices.empty()) return;

    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    // Untextured geometry blends with the draw blend mode. Blending reads every pixel back,
    // which a software rasteriser pays for in full, so only the translucent runs (particles
    // fading) blend; an opaque pixel comes out the same either way.
    for (const Batch& batch : batches) {
        SDL_SetRenderDrawBlendMode(renderer, batch.bBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices.data() + batch.firstVertex, batch.vertexCount, nullptr, 0);
    }
    SDL_SetRenderDrawBlendMode(renderer, previous);
}

void WorldRenderer::SetUpView(const volley::Camera& camera, int width, int height) {
    const volley::SceneNode& node = camera.Node();
    const Quat rotation = node.Rotation();
    view.position = node.Position();
    view.inverseRotation = rotation.Inverse();
    view.right = rotation * Vec3::Right();
    view.up = rotation * Vec3::Up();
    view.tanHalf = std::tan(volley::Clamp(camera.FieldOfView(), 1.0f, 179.0f) * 0.5f * volley::DEG2RAD);
    view.width = static_cast<float>(width);
    view.height = static_cast<float>(height);
    view.aspect = view.width / view.height;
    view.nearClip = std::max(camera.NearClip(), 0.01f);
    view.farClip = std::max(camera.FarClip(), view.nearClip + 1.0f);
}

bool WorldRenderer::OutsideView(Vec3 center, float radius) const {
    const Vec3 c = view.inverseRotation * (center - view.position);
    if (c.z + radius < view.nearClip || c.z - radius > view.farClip) return true;
    const float tx = view.tanHalf * view.aspect;
    const float ty = view.tanHalf;
    // Distance from the centre to each side plane through the eye.
    const float sx = std::sqrt(1.0f + tx * tx);
    const float sy = std::sqrt(1.0f + ty * ty);
    return (std::fabs(c.x) - c.z * tx) / sx > radius || (std::fabs(c.y) - c.z * ty) / sy > radius;
}

Color WorldRenderer::Shade(Color base, Vec3 normal) {
    const float light = AMBIENT + (1.0f - AMBIENT) * std::max(0.0f, Vec3::Dot(normal, TO_LIGHT));
    return Color{base.r * light, base.g * light, base.b * light, base.a};
}

void WorldRenderer::QueuePolygon(const Vec3* world, int count, Color color, std::vector<Polygon>& into) {
    const int first = static_cast<int>(polygonPoints.size());
    Vec3 local[MAX_POLYGON];
    count = std::min(count, MAX_POLYGON / 2);
    bool anyNear = false;
    bool anyInside = false;
    for (int i = 0; i < count; ++i) {
        local[i] = view.inverseRotation * (world[i] - view.position);
        anyNear = anyNear || local[i].z < view.nearClip;
        anyInside = anyInside || (local[i].z >= view.nearClip && local[i].z <= view.farClip);
    }
    if (!anyInside) return;
    if (!anyNear) {
        polygonPoints.insert(polygonPoints.end(), local, local + count);
    } else {
        // One plane of Sutherland-Hodgman: keep the part in front of the near plane.
        for (int i = 0; i < count; ++i) {
            const Vec3 a = local[i];
            const Vec3 b = local[(i + 1) % count];
            const bool aIn = a.z >= view.nearClip;
            const bool bIn = b.z >= view.nearClip;
            if (aIn) polygonPoints.push_back(a);
            if (aIn != bIn) {
                const float t = (view.nearClip - a.z) / (b.z - a.z);
                polygonPoints.push_back(a + (b - a) * t);
            }
        }
    }
    const int clipped = static_cast<int>(polygonPoints.size()) - first;
    if (clipped < 3) {
        polygonPoints.resize(static_cast<size_t>(first));
        return;
    }
    float depth = 0.0f;
    for (int i = first; i < first + clipped; ++i) depth += polygonPoints[static_cast<size_t>(i)].z;
    into.push_back(Polygon{depth / static_cast<float>(clipped), first, clipped, ToSdl(color)});
}

void WorldRenderer::Emit(const Polygon& polygon) {
    SDL_FPoint screen[MAX_POLYGON];
    SDL_FPoint scratch[MAX_POLYGON];
    const Vec3* points = polygonPoints.data() + polygon.first;
    int count = polygon.count;
    bool outsideGuard = false;
    for (int i = 0; i < count; ++i) {
        const Vec3 p = points[i];
        const float x = p.x / (p.z * view.tanHalf * view.aspect);
        const float y = p.y / (p.z * view.tanHalf);
        // Engine y points up, SDL's down.
        screen[i] = SDL_FPoint{(x + 1.0f) * 0.5f * view.width, (1.0f - y) * 0.5f * view.height};
        outsideGuard = outsideGuard || std::fabs(screen[i].x - 0.5f * view.width) > GUARD_BAND * view.width ||
                       std::fabs(screen[i].y - 0.5f * view.height) > GUARD_BAND * view.height;
    }
    if (outsideGuard) {
        // SDL's software rasteriser overflows on coordinates far off screen (a ground quad
        // seen from close by), so clip to a band around the screen first.
        const float bounds[4] = {0.5f * view.width * (1.0f - 2.0f * GUARD_BAND), 0.5f * view.width * (1.0f + 2.0f * GUARD_BAND),
                                 0.5f * view.height * (1.0f - 2.0f * GUARD_BAND), 0.5f * view.height * (1.0f + 2.0f * GUARD_BAND)};
        for (int edge = 0; edge < 4 && count >= 3; ++edge) {
            const bool alongX = edge < 2;
            const bool keepAbove = edge % 2 == 0; // keep coordinates >= the bound
            const float bound = bounds[edge];
            auto inside = [&](SDL_FPoint p) {
                const float v = alongX ? p.x : p.y;
                return keepAbove ? v >= bound : v <= bound;
            };
            int kept = 0;
            for (int i = 0; i < count && kept + 2 <= MAX_POLYGON; ++i) {
                const SDL_FPoint a = screen[i];
                const SDL_FPoint b = screen[(i + 1) % count];
                const bool aIn = inside(a);
                if (aIn) scratch[kept++] = a;
                if (aIn != inside(b)) {
                    const float t = alongX ? (bound - a.x) / (b.x - a.x) : (bound - a.y) / (b.y - a.y);
                    scratch[kept++] = SDL_FPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                }
            }
            std::copy(scratch, scratch + kept, screen);
            count = kept;
        }
    }
    if (count < 3) return;
    const bool bBlend = polygon.color.a < 255;
    if (batches.empty() || batches.back().bBlend != bBlend)
        batches.push_back(Batch{static_cast<int>(vertices.size()), 0, bBlend});
    batches.back().vertexCount += 3 * (count - 2);
    SDL_Vertex vertex{};
    vertex.color = polygon.color;
    for (int i = 2; i < count; ++i) {
        for (const SDL_FPoint& corner : {screen[0], screen[i - 1], screen[i]}) {
            vertex.position = corner;
            vertices.push_back(vertex);
        }
    }
}

void WorldRenderer::QueueGround() {
    if (view.position.y <= 0.0f) return; // seen from below, the ground would hide everything
    const Vec3 eye = view.position;
    const Vec3 base[4] = {{eye.x - GROUND_EXTENT, 0.0f, eye.z - GROUND_EXTENT},
                          {eye.x + GROUND_EXTENT, 0.0f, eye.z - GROUND_EXTENT},
                          {eye.x + GROUND_EXTENT, 0.0f, eye.z + GROUND_EXTENT},
                          {eye.x - GROUND_EXTENT, 0.0f, eye.z + GROUND_EXTENT}};
    QueuePolygon(base, 4, Shade(GROUND, Vec3::Up()), ground);
    // A checker around the point looked at, so that motion over the field reads.
    const Vec3 forward = view.inverseRotation.Inverse() * Vec3::Forward();
    Vec3 focus = eye;
    if (forward.y < -0.05f) focus = eye + forward * (-eye.y / forward.y);
    const int cx = static_cast<int>(std::floor(focus.x / GROUND_TILE_SIZE));
    const int cz = static_cast<int>(std::floor(focus.z / GROUND_TILE_SIZE));
    const Color tile = Shade(GROUND_TILE, Vec3::Up());
    for (int i = cx - GROUND_TILES_EACH_WAY; i <= cx + GROUND_TILES_EACH_WAY; ++i) {
        for (int k = cz - GROUND_TILES_EACH_WAY; k <= cz + GROUND_TILES_EACH_WAY; ++k) {
            if (((i + k) & 1) == 0) continue;
            const float x = static_cast<float>(i) * GROUND_TILE_SIZE;
            const float z = static_cast<float>(k) * GROUND_TILE_SIZE;
            const Vec3 corners[4] = {{x, 0.0f, z},
                                     {x + GROUND_TILE_SIZE, 0.0f, z},
                                     {x + GROUND_TILE_SIZE, 0.0f, z + GROUND_TILE_SIZE},
                                     {x, 0.0f, z + GROUND_TILE_SIZE}};
            QueuePolygon(corners, 4, tile, ground);
        }
    }
}

void WorldRenderer::QueueMesh(const volley::MeshRenderer& renderer) {
    const volley::SceneNode& node = renderer.Node();
    const Vec3 scale = node.LossyScale();
    const Quat rotation = node.Rotation();
    const Vec3 dimensions = Vec3::Scale(scale, renderer.Size());
    const Vec3 center = node.Position() + rotation * Vec3::Scale(scale, renderer.Offset());
    const volley::PrimitiveShape shape = renderer.Shape();
    if (OutsideView(center, Vec3::Scale(dimensions, HalfExtents(shape)).Length())) return;
    const Mesh& mesh = meshes[static_cast<size_t>(shape)];
    worldPoints.clear();
    for (const Vec3& point : mesh.points) worldPoints.push_back(center + rotation * Vec3::Scale(dimensions, point));

    const bool twoSided = shape == volley::PrimitiveShape::PS_Plane;
    const Color base = renderer.BaseColor();
    Vec3 corners[MAX_POLYGON];
    for (const Mesh::Face& face : mesh.faces) {
        Vec3 centroid;
        for (int i = 0; i < face.count; ++i) {
            corners[i] = worldPoints[static_cast<size_t>(mesh.indices[static_cast<size_t>(face.first + i)])];
            centroid += corners[i];
        }
        centroid = centroid / static_cast<float>(face.count);
        Vec3 normal = PolygonNormal(corners, face.count);
        if (normal == Vec3::Zero()) continue; // squashed flat by a zero scale
        const Vec3 fromEye = centroid - view.position;
        if (twoSided) {
            if (Vec3::Dot(normal, fromEye) > 0.0f) normal = -normal;
        } else {
            // Every shape is convex, so outward is away from its centre whatever the winding
            // and however the node's scale mirrors it.
            if (Vec3::Dot(normal, centroid - center) < 0.0f) normal = -normal;
            if (Vec3::Dot(normal, fromEye) >= 0.0f) continue;
        }
        QueuePolygon(corners, face.count, Shade(base, normal), polygons);
    }
}

void WorldRenderer::QueueLine(const volley::LineRenderer& line) {
    const int count = line.PositionCount();
    const float halfWidth = 0.5f * line.Width();
    if (count < 2 || !(halfWidth > 0.0f)) return;
    const Color color = line.LineColor();
    Vec3 from = line.WorldPosition(0);
    for (int i = 1; i < count; ++i) {
        const Vec3 to = line.WorldPosition(i);
        // The ribbon turns about its own axis to face the eye.
        const Vec3 side = Vec3::Cross(to - from, view.position - (from + to) * 0.5f).Normalized() * halfWidth;
        if (side != Vec3::Zero()) {
            const Vec3 quad[4] = {from - side, from + side, to + side, to - side};
            QueuePolygon(quad, 4, color, polygons);
        }
        from = to;
    }
}

void WorldRenderer::QueueParticles(const volley::ParticleSystem& system) {
    for (const volley::Particle& particle : system.Particles()) {
        const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
        Color color = particle.color;
        color.a *= 1.0f - volley::Clamp01(life);
        const float half = 0.5f * particle.size;
        if (!(color.a > 0.0f) || !(half > 0.0f)) continue;
        const Vec3 r = view.right * half;
        const Vec3 u = view.up * half;
        const Vec3 p = particle.position;
        const Vec3 quad[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
        QueuePolygon(quad, 4, color, polygons);
    }
}
