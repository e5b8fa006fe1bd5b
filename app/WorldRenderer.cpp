#include "WorldRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Hash.h"
#include "engine/math/MathUtil.h"
#include "engine/render/BlockWall.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PickupGlow.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldEffects.h"
#include "engine/scene/SceneNode.h"
#include "engine/time/Time.h"
#include "game/effects/BlobShadow.h"
#include "game/effects/RangeRing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

using volley::Color;
using volley::Quat;
using volley::Vec3;

namespace {

constexpr Color SKY{0.58f, 0.76f, 0.92f, 1.0f};
constexpr Color GROUND{0.40f, 0.58f, 0.30f, 1.0f};
constexpr Color PATH_COLOR{0.54f, 0.53f, 0.37f, 1.0f};
constexpr Color STONE{0.55f, 0.55f, 0.53f, 1.0f};
constexpr Color SHADOW{0.04f, 0.07f, 0.03f, 1.0f};
constexpr int PATCH_CORNERS = 8;
constexpr int DISC_SEGMENTS = 8;
constexpr int RING_SEGMENTS = 40; // a ring is large on screen: fewer corners show
constexpr int BURST_CHIPS = 7;
// Straight pieces a curved line is drawn with: smooth at the size of the aiming arc.
constexpr int CURVE_PIECES = 16;

struct GroundPatch {
    float x, z, radius, tone; // tone: added to the grass green
};
// Low-contrast patches over the part of the field the level camera sees.
constexpr GroundPatch GRASS_PATCHES[] = {
    {-9.0f, -15.0f, 5.0f, 0.03f}, {8.0f, -17.0f, 4.5f, -0.03f}, {-3.0f, -6.0f, 4.0f, -0.025f},
    {10.0f, -4.0f, 5.5f, 0.035f}, {-12.0f, 3.0f, 6.0f, -0.03f}, {4.0f, 6.0f, 4.5f, 0.025f},
    {-5.0f, 14.0f, 5.5f, 0.03f},  {14.0f, 13.0f, 6.5f, -0.025f}, {-17.0f, 20.0f, 7.0f, 0.03f},
    {6.0f, 24.0f, 6.0f, -0.035f}, {-6.0f, 33.0f, 7.0f, -0.02f},  {18.0f, 34.0f, 8.0f, 0.03f},
    {-20.0f, 44.0f, 9.0f, -0.03f}, {5.0f, 47.0f, 9.0f, 0.025f},  {-2.0f, 60.0f, 11.0f, -0.025f},
    {24.0f, 55.0f, 10.0f, 0.03f},
};
// One cross-section of the path, lying along x at the given z. QueueGround joins each point to the
// next with a quad, so the 8 points of PATH make 7 quads that share their ends without gaps.
struct PathPoint {
    float x, z, halfWidth;
};
constexpr PathPoint PATH[] = {{0.0f, -10.3f, 1.6f}, {0.4f, -3.0f, 1.5f}, {-0.6f, 6.0f, 1.4f}, {-1.8f, 16.0f, 1.35f},
                              {-0.8f, 27.0f, 1.3f}, {1.5f, 40.0f, 1.25f}, {2.5f, 56.0f, 1.2f}, {2.0f, 80.0f, 1.2f}};
// size is half the width along the stone's own x, as QueueStones doubles it: size 0.7 and height
// 0.35 give a boulder 1.4 wide, 0.35 high and 1.6 * 0.7 = 1.12 deep. yaw is in the degrees that
// Quat::Euler takes, and tone scales the brightness of STONE.
struct Stone {
    float x, z, size, height, yaw, tone;
};
constexpr Stone STONES[] = {{-6.5f, -7.5f, 0.7f, 0.35f, 20.0f, 1.0f}, {5.2f, -1.5f, 0.5f, 0.3f, 70.0f, 0.92f},
                            {-9.0f, 5.5f, 0.9f, 0.45f, 5.0f, 1.05f},  {3.4f, 11.0f, 0.45f, 0.25f, 40.0f, 0.95f},
                            {9.5f, 18.0f, 0.8f, 0.4f, 110.0f, 1.0f},  {-4.6f, 22.0f, 0.6f, 0.3f, 80.0f, 0.9f},
                            {-11.0f, 30.0f, 1.0f, 0.5f, 15.0f, 1.02f}, {7.5f, 36.0f, 0.7f, 0.35f, 55.0f, 0.96f}};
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

using volley::HashMix;
using volley::HashUnit;

// Stores a face as an offset and a count into the shared index list. The offset has to be read
// before the corners are appended: the first two quads of a box become {0, 4} and {4, 4}. Winding
// is free, because QueueFaces turns each normal itself.
void AddFace(Mesh& mesh, std::initializer_list<int> corners) {
    mesh.faces.push_back({static_cast<int>(mesh.indices.size()), static_cast<int>(corners.size())});
    mesh.indices.insert(mesh.indices.end(), corners);
}

// A surface of revolution about y from a profile of (radius, y), top to bottom. A profile
// point of radius 0 is a single point on the axis; rings next to it close with triangles.
Mesh Lathe(const std::vector<std::pair<float, float>>& profile) {
    Mesh mesh;
    // Index of the first point of each profile entry. It can't be computed as k * SEGMENTS,
    // because an entry on the axis adds one point and any other adds ten. The cylinder's four
    // entries start at 0, 1, 11 and 21.
    std::vector<int> ringStart;
    for (const auto& [radius, y] : profile) {
        ringStart.push_back(static_cast<int>(mesh.points.size()));
        // The comparison is exact, so a profile must pass a literal 0 for its poles. A sine that
        // is merely close to zero would give a ring of ten nearly equal points and quads with
        // almost no area.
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
        // Two axis points in a row span only a line, so there is no surface to close between them.
        if (topAxis && bottomAxis) continue;
        const int a = ringStart[k];
        const int b = ringStart[k + 1];
        for (int j = 0; j < SEGMENTS; ++j) {
            // Wraps the last segment back to the first point of the ring: with ten segments, j = 9
            // joins point 9 to point 0.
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
    // The bits of the index pick the signs: bit 0 is x, bit 1 is y and bit 2 is z. Corner 5,
    // binary 101, is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        mesh.points.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // The order of these six faces is a contract with QueueWall, whose shown array is indexed by
    // face number. Reordering them would hide the wrong sides of wall blocks.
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
        // Both poles are set to 0 by hand, as the sine of a rounded pi is not exactly zero and
        // Lathe would miss the pole. Six steps give five rings of ten points and two poles, 52
        // points in all.
        profile.push_back({k == 0 || k == SPHERE_RINGS ? 0.0f : 0.5f * std::sin(theta), 0.5f * std::cos(theta)});
    }
    return Lathe(profile);
}

// Two half spheres of radius 0.5 centred at y = 0.5 and y = -0.5, so the shape reaches from 1 to
// -1 as HalfExtents states. Each loop includes the widest ring, and the faces Lathe puts between
// those two rings form the straight side.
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

// A squat six-sided boulder, centred, with its top tilted off the axis.
Mesh MakeStone() {
    Mesh mesh;
    constexpr int SIDES = 6;
    for (int j = 0; j < SIDES; ++j) {
        const float angle = 2.0f * volley::PI * static_cast<float>(j) / SIDES;
        mesh.points.push_back({0.5f * std::cos(angle), -0.5f, 0.5f * std::sin(angle)});
    }
    for (int j = 0; j < SIDES; ++j) {
        const float angle = 2.0f * volley::PI * (static_cast<float>(j) + 0.4f) / SIDES;
        // Points 6 to 11 form the top ring, turned by 0.4 of a step and shifted 0.08 along x. The
        // first three are at 0.5 and the others at 0.35, so the six don't share a plane;
        // PolygonNormal still gives one averaged normal for the face.
        mesh.points.push_back({0.08f + 0.3f * std::cos(angle), j < 3 ? 0.5f : 0.35f, 0.3f * std::sin(angle)});
    }
    for (int j = 0; j < SIDES; ++j) AddFace(mesh, {j, (j + 1) % SIDES, SIDES + (j + 1) % SIDES, SIDES + j});
    // There is no face for the underside: QueueStones rests the stones on the ground and draws
    // them only for an eye above it.
    AddFace(mesh, {6, 7, 8, 9, 10, 11});
    return mesh;
}

// An octahedron stretched along y.
Mesh MakeGem() {
    Mesh mesh;
    mesh.points = {{0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f},
                   {0.0f, 0.65f, 0.0f}, {0.0f, -0.65f, 0.0f}};
    // Points 0 to 3 are the waist, 4 the upper tip and 5 the lower one. The two triangles of each
    // pass wind in opposite senses, which does no harm because QueueFaces points normals away from
    // the centre.
    for (int j = 0; j < 4; ++j) {
        AddFace(mesh, {j, (j + 1) % 4, 4});
        AddFace(mesh, {j, (j + 1) % 4, 5});
    }
    return mesh;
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
    // Sums one term for each edge, including the one from the last corner back to the first, so no
    // single corner decides the direction. The sign follows the winding, which callers must
    // correct, and a face without area adds up to zero.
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
    // Clamping comes first, so brightened colours above 1 saturate at 255 rather than wrap in the
    // 8-bit result. Rounding makes 0.58 into 148, where plain truncation would give 147.
    return static_cast<Uint8>(std::lround(volley::Clamp01(value) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

} // namespace

// Builds the shared meshes once; drawing only scales and places copies of their points. QueueMesh,
// QueueFigure and QueueWall index meshes by the numeric value of the shape, so the order of these
// calls must follow the enum. The stone and the gem are not primitive shapes and have members of
// their own.
WorldRenderer::WorldRenderer() {
    // In PrimitiveShape order.
    meshes.push_back(MakeBox());
    meshes.push_back(MakeSphere());
    meshes.push_back(MakeCapsule());
    meshes.push_back(Lathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}));
    meshes.push_back(Lathe({{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}));
    meshes.push_back(MakePlane());
    stone = MakeStone();
    gem = MakeGem();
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
    ShakeView();
    polygonPoints.clear();
    ground.clear();
    polygons.clear();
    volley::Engine& engine = volley::Engine::Current();
    QueueGround();
    QueueStones();
    engine.ForEachFound<volley::BlockWall>([this](const volley::BlockWall& wall) {
        if (wall.IsActiveAndEnabled()) QueueWall(wall);
        return true;
    });
    engine.ForEachFound<volley::PickupGlow>([this](const volley::PickupGlow& pickup) {
        if (pickup.IsActiveAndEnabled()) QueuePickup(pickup);
        return true;
    });
    QueueBursts();
    for (const volley::MeshRenderer* mesh : engine.FindAll<volley::MeshRenderer>())
        if (mesh->IsActiveAndEnabled()) QueueMesh(*mesh);
    for (const volley::LineRenderer* line : engine.FindAll<volley::LineRenderer>())
        if (line->IsActiveAndEnabled()) QueueLine(*line);
    for (const volley::ParticleSystem* system : engine.FindAll<volley::ParticleSystem>())
        if (system->IsActiveAndEnabled()) QueueParticles(*system);

    std::sort(polygons.begin(), polygons.end(), [](const Polygon& a, const Polygon& b) { return a.depth > b.depth; });
    for (const Polygon& polygon : ground) Emit(polygon);
    EmitGroundDecals();
    for (const Polygon& polygon : polygons) Emit(polygon);
    EmitRangeRings(false);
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
    // The clamp keeps the half angle between 0.5 and 89.5 degrees, where the tangent is positive
    // and finite. A field of view of 60 gives tan(30) = 0.577, half the height seen at distance 1.
    view.tanHalf = std::tan(volley::Clamp(camera.FieldOfView(), 1.0f, 179.0f) * 0.5f * volley::DEG2RAD);
    view.width = static_cast<float>(width);
    view.height = static_cast<float>(height);
    view.aspect = view.width / view.height;
    // Project divides by depth, and the near plane is what keeps that depth above zero, so it may
    // not fall below 0.01. The far plane is kept at least 1 beyond it, so the visible range can't
    // be empty.
    view.nearClip = std::max(camera.NearClip(), 0.01f);
    view.farClip = std::max(camera.FarClip(), view.nearClip + 1.0f);
}

// Tests a bounding sphere in camera space. True means it lies wholly beyond one of the planes, so
// the object can be skipped; false may still be returned for a sphere just past a corner of the
// view, which costs time but loses nothing.
bool WorldRenderer::OutsideView(Vec3 center, float radius) const {
    const Vec3 c = view.inverseRotation * (center - view.position);
    if (c.z + radius < view.nearClip || c.z - radius > view.farClip) return true;
    const float tx = view.tanHalf * view.aspect;
    const float ty = view.tanHalf;
    // Distance from the centre to each side plane through the eye.
    const float sx = std::sqrt(1.0f + tx * tx);
    const float sy = std::sqrt(1.0f + ty * ty);
    // Taking absolute values lets one plane stand for left and right and another for top and
    // bottom. With tx = 1, a centre at x = 6, z = 4 is (6 - 4) / 1.414 = 1.41 outside the side
    // plane: radius 1 is rejected, radius 2 is kept.
    return (std::fabs(c.x) - c.z * tx) / sx > radius || (std::fabs(c.y) - c.z * ty) / sy > radius;
}

Color WorldRenderer::Shade(Color base, Vec3 normal) {
    // A face turned away from the light keeps the ambient 0.5, one facing it squarely gets 1.
    // Level ground has a dot product of about 0.85 and so a light of about 0.92.
    const float light = AMBIENT + (1.0f - AMBIENT) * std::max(0.0f, Vec3::Dot(normal, TO_LIGHT));
    return volley::Shaded(base, light);
}

// Moves a polygon into camera space, clips it at the near plane and appends its points to the
// shared polygonPoints. The Polygon stores an index and a count rather than a pointer, because the
// vector may move its storage as it grows. The colour is used as given, so shading is up to the
// caller.
void WorldRenderer::QueuePolygon(const Vec3* world, int count, Color color, std::vector<Polygon>& into) {
    const int first = static_cast<int>(polygonPoints.size());
    Vec3 local[MAX_POLYGON];
    // Leaves half of the local arrays free for the points that clipping adds here and in Emit.
    // Corners past the eighth are dropped.
    count = std::min(count, MAX_POLYGON / 2);
    bool anyNear = false;
    bool anyInside = false;
    for (int i = 0; i < count; ++i) {
        local[i] = view.inverseRotation * (world[i] - view.position);
        anyNear = anyNear || local[i].z < view.nearClip;
        anyInside = anyInside || (local[i].z >= view.nearClip && local[i].z <= view.farClip);
    }
    // At least one corner has to lie between the near and far planes. Nothing is cut at the far
    // plane, so a polygon reaching past it is kept in full there.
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
            // An edge that crosses the plane adds the crossing point. With the near plane at 0.3,
            // an edge from depth 0.1 to 0.5 has t = 0.2 / 0.4 = 0.5. The division can't be by
            // zero, as the two ends lie on different sides.
            if (aIn != bIn) {
                const float t = (view.nearClip - a.z) / (b.z - a.z);
                polygonPoints.push_back(a + (b - a) * t);
            }
        }
    }
    const int clipped = static_cast<int>(polygonPoints.size()) - first;
    if (clipped < 3) {
        // Takes back the points just added, so that polygonPoints holds only points that belong to
        // a queued polygon.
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
        screen[i] = Project(points[i]);
        outsideGuard = outsideGuard || !InsideGuardBand(screen[i]);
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
            // One pass can write two points, the corner and a crossing, so the loop stops while
            // there is still room for both. A convex polygon gains at most one point per edge of
            // the band: 9 after the near plane become at most 13, under the limit of 16.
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
    // The count must match what the loop below pushes: a fan from corner 0 has count - 2
    // triangles, so a quad gives 6 vertices and an octagon 18.
    ExtendBatch(polygon.color.a < 255, 3 * (count - 2));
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
    // The quad is centred under the eye and moves with it, so its edges stay 400 units away
    // wherever the camera goes. It is queued first because ground is painted in queue order:
    // patches go over it, and the path over both.
    const Vec3 base[4] = {{eye.x - GROUND_EXTENT, 0.0f, eye.z - GROUND_EXTENT},
                          {eye.x + GROUND_EXTENT, 0.0f, eye.z - GROUND_EXTENT},
                          {eye.x + GROUND_EXTENT, 0.0f, eye.z + GROUND_EXTENT},
                          {eye.x - GROUND_EXTENT, 0.0f, eye.z + GROUND_EXTENT}};
    QueuePolygon(base, 4, Shade(GROUND, Vec3::Up()), ground);
    // Patches fixed in the world, so that motion over the field reads.
    Vec3 corners[PATCH_CORNERS];
    for (size_t i = 0; i < std::size(GRASS_PATCHES); ++i) {
        const GroundPatch& patch = GRASS_PATCHES[i];
        for (int k = 0; k < PATCH_CORNERS; ++k) {
            const float angle = 2.0f * volley::PI * static_cast<float>(k) / PATCH_CORNERS;
            // The hash depends only on patch and corner, so an outline is the same in every frame.
            // Multiplying by 31 keeps the keys of different patches apart, as k stays below 8. A
            // hash value between 0 and 1 gives a radius factor from 0.7 to 1.15.
            const float wobble = 0.7f + 0.45f * HashUnit(HashMix(static_cast<uint32_t>(i * 31 + static_cast<size_t>(k))));
            corners[k] = Vec3{patch.x + patch.radius * wobble * std::cos(angle), 0.0f,
                              patch.z + 0.8f * patch.radius * wobble * std::sin(angle)};
        }
        const Color tint{GROUND.r + patch.tone * 0.8f, GROUND.g + patch.tone, GROUND.b + patch.tone * 0.5f, 1.0f};
        QueuePolygon(corners, PATCH_CORNERS, Shade(tint, Vec3::Up()), ground);
    }
    // A worn path from the wall's middle out to where the enemies come from.
    for (size_t i = 0; i + 1 < std::size(PATH); ++i) {
        const PathPoint a = PATH[i], b = PATH[i + 1];
        const Vec3 quad[4] = {{a.x - a.halfWidth, 0.0f, a.z},
                              {a.x + a.halfWidth, 0.0f, a.z},
                              {b.x + b.halfWidth, 0.0f, b.z},
                              {b.x - b.halfWidth, 0.0f, b.z}};
        QueuePolygon(quad, 4, Shade(PATH_COLOR, Vec3::Up()), ground);
    }
}

void WorldRenderer::QueueMesh(const volley::MeshRenderer& renderer) {
    // A skinned renderer with a figure kind is built from parts instead. One of kind FK_None falls
    // through and is drawn as its plain primitive shape.
    if (const auto* skin = volley::ComponentCast<volley::SkinnedMeshRenderer>(&renderer);
        skin && skin->Kind() != volley::FigureKind::FK_None) {
        QueueFigure(*skin);
        return;
    }
    const volley::SceneNode& node = renderer.Node();
    const Vec3 scale = node.LossyScale();
    const Quat rotation = node.Rotation();
    const Vec3 dimensions = Vec3::Scale(scale, renderer.Size());
    // The offset is in the node's own space, so it is scaled and rotated with the node before the
    // position is added. The mesh points below take the same order: scale, rotate, then move.
    const Vec3 center = node.Position() + rotation * Vec3::Scale(scale, renderer.Offset());
    const volley::PrimitiveShape shape = renderer.Shape();
    if (OutsideView(center, Vec3::Scale(dimensions, HalfExtents(shape)).Length())) return;
    const Mesh& mesh = meshes[static_cast<size_t>(shape)];
    worldPoints.clear();
    for (const Vec3& point : mesh.points) worldPoints.push_back(center + rotation * Vec3::Scale(dimensions, point));

    QueueFaces(mesh, center, shape == volley::PrimitiveShape::PS_Plane, renderer.BaseColor());
}

void WorldRenderer::QueueFigure(const volley::SkinnedMeshRenderer& renderer) {
    const volley::SceneNode& node = renderer.Node();
    const Vec3 scale = node.LossyScale();
    const Quat rotation = node.Rotation();
    const Vec3 origin = node.Position();
    // Characters stand within 2 m over their origin, arrows lie within 0.6 m of theirs.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The sphere sits one scaled unit above the origin with radius 1.6, so at scale 1 it spans
    // heights -0.6 to 2.6. That takes in a standing character as well as everything within 0.6 of
    // the origin.
    if (OutsideView(origin + rotation * Vec3::Scale(scale, Vec3{0.0f, 1.0f, 0.0f}), 1.6f * largest)) return;

    volley::FigureInput input;
    input.kind = renderer.Kind();
    input.body = renderer.BaseColor();
    input.flash = renderer.Flash();
    // Without an Animator, pose and phase keep the defaults of FigureInput and the figure is still
    // drawn.
    if (const auto* animator = node.GetComponent<volley::Animator>()) {
        input.pose = volley::Figure::PoseFor(animator->CurrentStateName());
        input.phase = animator->NormalizedTime();
    }
    volley::Figure::Build(input, figureParts);
    for (const volley::FigurePart& part : figureParts) {
        const Mesh& mesh = meshes[static_cast<size_t>(part.shape)];
        worldPoints.clear();
        for (const Vec3& point : mesh.points)
            worldPoints.push_back(origin + rotation * Vec3::Scale(scale, part.position + part.rotation * Vec3::Scale(part.size, point)));
        const Vec3 center = origin + rotation * Vec3::Scale(scale, part.position);
        QueueFaces(mesh, center, part.shape == volley::PrimitiveShape::PS_Plane, part.color);
    }
}

// Expects worldPoints to hold the mesh's points, transformed and in mesh order, and center to lie
// inside the solid. faceShown is either null, which offers every face, or an array with one entry
// per face of the mesh.
void WorldRenderer::QueueFaces(const Mesh& mesh, Vec3 center, bool bTwoSided, Color base, const bool* faceShown) {
    Vec3 corners[MAX_POLYGON];
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        if (faceShown && !faceShown[f]) continue;
        const Mesh::Face& face = mesh.faces[f];
        Vec3 centroid;
        for (int i = 0; i < face.count; ++i) {
            corners[i] = worldPoints[static_cast<size_t>(mesh.indices[static_cast<size_t>(face.first + i)])];
            centroid += corners[i];
        }
        centroid = centroid / static_cast<float>(face.count);
        Vec3 normal = PolygonNormal(corners, face.count);
        if (normal == Vec3::Zero()) continue; // squashed flat by a zero scale
        const Vec3 fromEye = centroid - view.position;
        if (bTwoSided) {
            // A flat shape has no inside: its face's middle coincides with its centre, so the
            // outward test below could not choose a side. The normal is turned to the eye instead,
            // and the plane is lit and visible from both sides.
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
    const bool bCurved = line.Curved();
    const int pieces = bCurved ? CURVE_PIECES : count - 1;
    Vec3 from = line.WorldPosition(0);
    for (int i = 1; i <= pieces; ++i) {
        const Vec3 to = bCurved ? line.CurvePoint(static_cast<float>(i) / static_cast<float>(pieces)) : line.WorldPosition(i);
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
        // Alpha falls evenly over the lifetime: a particle of alpha 0.8 at age 0.5 of 2 is drawn
        // at 0.8 * 0.75 = 0.6. A lifetime of zero or less counts as fully aged, which makes alpha
        // 0 and drops the particle.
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

void WorldRenderer::ShakeView() {
    float right = 0.0f, up = 0.0f;
    volley::WorldEffects::ShakeOffset(volley::Time::UnscaledTime(), right, up);
    view.position += view.right * right + view.up * up;
}

void WorldRenderer::QueueSolid(const Mesh& mesh, Vec3 center, Quat rotation, Vec3 dimensions, Color base,
                               const bool* faceShown) {
    // Half the diagonal of the box given by dimensions. Meshes passed here must fit in that sphere
    // at unit size: the gem's tips at 0.65 do, since the radius of a unit cube is 0.866.
    if (OutsideView(center, 0.5f * dimensions.Length())) return;
    worldPoints.clear();
    for (const Vec3& point : mesh.points) worldPoints.push_back(center + rotation * Vec3::Scale(dimensions, point));
    QueueFaces(mesh, center, false, base, faceShown);
}

void WorldRenderer::QueueStones() {
    if (view.position.y <= 0.0f) return;
    for (const Stone& s : STONES) {
        QueueSolid(stone, Vec3{s.x, 0.5f * s.height, s.z}, Quat::Euler(0.0f, s.yaw, 0.0f),
                   Vec3{2.0f * s.size, s.height, 1.6f * s.size}, volley::Shaded(STONE, s.tone));
    }
}

void WorldRenderer::QueueWall(const volley::BlockWall& wall) {
    const volley::SceneNode& node = wall.Node();
    const Vec3 scale = node.LossyScale();
    const Quat rotation = node.Rotation();
    const Vec3 origin = node.Position();
    const Vec3 size = Vec3::Scale(scale, wall.Size());
    // The full diagonal is used as radius, twice what the wall itself needs, which leaves slack
    // for the rubble beside it. When this test fails, the blocks and the rubble are both skipped.
    if (OutsideView(origin, size.Length())) return;
    const Color base = wall.BaseColor();
    const Mesh& box = meshes[static_cast<size_t>(volley::PrimitiveShape::PS_Box)];
    const Vec3 facing = rotation * Vec3::Forward();
    // The side of the wall the eye is on, for the cracks and the rubble.
    const float side = Vec3::Dot(view.position - origin, facing) < 0.0f ? -1.0f : 1.0f;
    for (const volley::BlockWall::Block& block : wall.Blocks()) {
        const Color tone = volley::Shaded(base, block.tone);
        if (block.bFallen) {
            // About one fallen block in three lies at the wall's foot.
            if (block.seed % 3 != 0) continue;
            const float h = block.size.y * 0.6f;
            // The rubble rests on the wall's lower edge: with a wall 3 high and a block 1 high, h
            // is 0.6 and the centre is at -1.5 + 0.3 = -1.2. Position and turn come from different
            // bits of the block's seed, so a piece lies still from frame to frame.
            const Vec3 local{block.center.x + (HashUnit(block.seed >> 3) - 0.5f) * block.size.x,
                             -0.5f * wall.Size().y + 0.5f * h,
                             side * (0.5f * wall.Size().z + 0.35f + 1.2f * HashUnit(block.seed >> 7))};
            const Color rubble = volley::Shaded(tone, 0.85f);
            QueueSolid(box, origin + rotation * Vec3::Scale(scale, local),
                       rotation * Quat::Euler(8.0f * (HashUnit(block.seed >> 11) - 0.5f), 90.0f * HashUnit(block.seed >> 5), 0.0f),
                       Vec3::Scale(scale, Vec3{block.size.x * 0.7f, h, block.size.z * 0.45f}), rubble);
            continue;
        }
        // Box faces: -z, +z, -x, +x, -y, +y.
        const bool shown[6] = {true, true, block.bLeftOpen, block.bRightOpen, false, block.bTopOpen};
        const Vec3 center = origin + rotation * Vec3::Scale(scale, block.center);
        QueueSolid(box, center, rotation, Vec3::Scale(scale, block.size), tone, shown);
        if (!block.bCracked) continue;
        // A jagged crack over the face the eye sees, a hair in front of it.
        const float hx = 0.5f * block.size.x, hy = 0.5f * block.size.y;
        const float z = side * (0.5f * block.size.z + 0.03f);
        const float lean = HashUnit(block.seed >> 9) < 0.5f ? -1.0f : 1.0f;
        // Three points from near the top edge through the middle to near the bottom, mirrored by
        // lean. Two quads join them, tapering from half width w to 0.6 w at the lower end of each.
        const Vec3 path[3] = {{lean * -0.6f * hx, 0.85f * hy, z},
                              {lean * (HashUnit(block.seed >> 13) - 0.5f) * hx, 0.0f, z},
                              {lean * 0.55f * hx, -0.8f * hy, z}};
        const float w = 0.09f * std::min(block.size.x, block.size.y);
        const Color dark{tone.r * 0.35f, tone.g * 0.35f, tone.b * 0.35f, 1.0f};
        // Sorted just after the face it lies on: by its own mean depth, its lower half would
        // sort behind the face and vanish.
        const Vec3 faceCenter = origin + rotation * Vec3::Scale(scale, block.center + Vec3{0.0f, 0.0f, z});
        const float faceDepth = (view.inverseRotation * (faceCenter - view.position)).z - 0.01f;
        for (int i = 0; i < 2; ++i) {
            const Vec3 a = block.center + path[i], b = block.center + path[i + 1];
            const Vec3 quad[4] = {a + Vec3{-w, 0, 0}, a + Vec3{w, 0, 0}, b + Vec3{w * 0.6f, 0, 0}, b + Vec3{-w * 0.6f, 0, 0}};
            Vec3 world[4];
            for (int k = 0; k < 4; ++k) world[k] = origin + rotation * Vec3::Scale(scale, quad[k]);
            const size_t queued = polygons.size();
            QueuePolygon(world, 4, dark, polygons);
            // QueuePolygon may reject the quad, and then back() would be some other polygon.
            // Comparing the size before and after makes sure only the crack's depth is replaced.
            if (polygons.size() > queued) polygons.back().depth = faceDepth;
        }
    }
}

void WorldRenderer::QueuePickup(const volley::PickupGlow& pickup) {
    const volley::SceneNode& node = pickup.Node();
    const double now = volley::Time::GameTime();
    const float pulse = pickup.Pulse(now);
    const Vec3 center = node.Position() + Vec3{0.0f, pickup.Bob(now), 0.0f};
    // Only the x scale is used, so the gem keeps its proportions under an uneven scale.
    const float size = pickup.Size() * node.LossyScale().x;
    const Quat rotation = Quat::Euler(0.0f, pickup.SpinAngle(now), 0.0f) * node.Rotation();
    // The halo: camera-facing discs through the gem's centre, so its near faces draw over them.
    Color glow = pickup.GlowColor();
    const float radius = pickup.GlowRadius() * (0.75f + 0.25f * pulse);
    for (const float ring : {1.0f, 0.62f}) {
        Vec3 disc[DISC_SEGMENTS];
        for (int k = 0; k < DISC_SEGMENTS; ++k) {
            const float angle = 2.0f * volley::PI * static_cast<float>(k) / DISC_SEGMENTS;
            disc[k] = center + (view.right * std::cos(angle) + view.up * std::sin(angle)) * (radius * ring);
        }
        Color layer = glow;
        // The inner disc is twice as strong as the outer and overlaps it, which brightens the
        // middle. At pulse 1 the factors are 0.55 * 0.6 = 0.33 outside and 0.55 * 1.2 = 0.66
        // inside.
        layer.a = glow.a * (0.25f + 0.3f * pulse) * (ring < 1.0f ? 1.2f : 0.6f);
        QueuePolygon(disc, DISC_SEGMENTS, layer, polygons);
    }
    const Color base = pickup.BaseColor();
    const float light = 1.0f + 0.25f * pulse;
    QueueSolid(gem, center, rotation, Vec3::One() * size, volley::Shaded(base, light));
}

// Chips keep no state of their own: each position is worked out afresh from the burst's seed and
// age, so a frame can be drawn for any time without stepping through earlier ones.
void WorldRenderer::QueueBursts() {
    const double now = volley::Time::GameTime();
    constexpr float GRAVITY = 9.0f;
    for (const volley::WorldEffects::Burst& burst : volley::WorldEffects::Bursts(now)) {
        const float age = static_cast<float>(now - burst.start);
        const float life = age / volley::WorldEffects::BURST_LIFETIME;
        if (OutsideView(burst.position, 2.0f)) continue;
        Color color = burst.color;
        color.a *= 1.0f - life;
        const float half = 0.12f * (1.0f - 0.5f * life);
        const Vec3 r = view.right * half;
        const Vec3 u = view.up * half;
        for (int i = 0; i < BURST_CHIPS; ++i) {
            const uint32_t bits = HashMix(burst.seed + static_cast<uint32_t>(i) * 0x9e3779b9U);
            // Each chip gets its own seventh of the circle and a random place within it, so the
            // chips spread to all sides rather than bunch up.
            const float angle = 2.0f * volley::PI * (static_cast<float>(i) + HashUnit(bits)) / BURST_CHIPS;
            const float speed = 1.5f + 2.0f * HashUnit(bits >> 4);
            const float rise = 2.0f + 2.5f * HashUnit(bits >> 12);
            // Ordinary throwing motion. A chip with rise 4 at age 0.5 is at 2 - 0.5 * 9 * 0.25 =
            // 0.875 above the burst. The next line stops it at 0.03, so falling chips slide along
            // the ground instead of sinking through it.
            Vec3 p = burst.position + Vec3{std::cos(angle) * speed * age, rise * age - 0.5f * GRAVITY * age * age,
                                           std::sin(angle) * speed * age};
            p.y = std::max(p.y, 0.03f);
            const Vec3 quad[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
            QueuePolygon(quad, 4, color, polygons);
        }
    }
}

// Takes a camera-space point whose z is above zero, which clipping or ToScreen's near test
// ensures. x and y become -1 to 1 across the view: a point on the right edge has x = 1 and lands
// at the full width, one straight ahead at the middle.
SDL_FPoint WorldRenderer::Project(Vec3 p) const {
    const float x = p.x / (p.z * view.tanHalf * view.aspect);
    const float y = p.y / (p.z * view.tanHalf);
    // Engine y points up, SDL's down.
    return SDL_FPoint{(x + 1.0f) * 0.5f * view.width, (1.0f - y) * 0.5f * view.height};
}

bool WorldRenderer::InsideGuardBand(SDL_FPoint screen) const {
    return std::fabs(screen.x - 0.5f * view.width) <= GUARD_BAND * view.width &&
           std::fabs(screen.y - 0.5f * view.height) <= GUARD_BAND * view.height;
}

// On false the point can't be used: screen is either untouched, when the depth is out of range, or
// holds a position outside the guard band.
bool WorldRenderer::ToScreen(Vec3 world, SDL_FPoint& screen) const {
    const Vec3 p = view.inverseRotation * (world - view.position);
    if (p.z < view.nearClip || p.z > view.farClip) return false;
    screen = Project(p);
    return InsideGuardBand(screen);
}

// Call it before pushing the vertices, because a new batch takes the current size of the vertex
// array as its start. Neighbouring polygons with the same blending share a batch, which keeps the
// draw calls few without disturbing the back-to-front order.
void WorldRenderer::ExtendBatch(bool bBlend, int vertexCount) {
    if (batches.empty() || batches.back().bBlend != bBlend)
        batches.push_back(Batch{static_cast<int>(vertices.size()), 0, bBlend});
    batches.back().vertexCount += vertexCount;
}

// A disc on the ground fading from `color` in its middle to nothing at `radius`. Small, so one
// partly behind the eye or far off screen is left out rather than clipped.
void WorldRenderer::EmitDisc(Vec3 center, float radius, Color color) {
    if (!(radius > 0.0f) || !(color.a > 0.0f) || OutsideView(center, radius)) return;
    SDL_FPoint mid;
    SDL_FPoint inner[DISC_SEGMENTS], outer[DISC_SEGMENTS];
    if (!ToScreen(center, mid)) return;
    for (int k = 0; k < DISC_SEGMENTS; ++k) {
        const float angle = 2.0f * volley::PI * static_cast<float>(k) / DISC_SEGMENTS;
        const Vec3 along{std::cos(angle), 0.0f, std::sin(angle)};
        // All points are projected before anything is appended. Returning from here therefore
        // leaves no half-drawn disc and no batch that counts vertices never pushed.
        if (!ToScreen(center + along * (0.55f * radius), inner[k]) || !ToScreen(center + along * radius, outer[k])) return;
    }
    const SDL_Color solid = ToSdl(color);
    SDL_Color soft = solid;
    soft.a = Channel(color.a * 0.85f);
    // Keeps the disc's colour and only drops alpha to 0, so the rim fades out without shifting
    // towards black.
    SDL_Color clear = solid;
    clear.a = 0;
    const auto put = [this](SDL_FPoint at, SDL_Color c) { vertices.push_back(SDL_Vertex{at, c, SDL_FPoint{0.0f, 0.0f}}); };
    // Each of the 8 segments adds three triangles, one from the middle to the inner ring and two
    // for the band out to the rim: 9 vertices, 72 for the disc.
    ExtendBatch(true, 9 * DISC_SEGMENTS);
    for (int k = 0; k < DISC_SEGMENTS; ++k) {
        const int next = (k + 1) % DISC_SEGMENTS;
        put(mid, solid);
        put(inner[k], soft);
        put(inner[next], soft);
        put(inner[k], soft);
        put(outer[k], clear);
        put(outer[next], clear);
        put(inner[k], soft);
        put(outer[next], clear);
        put(inner[next], soft);
    }
}

// A flat band on the ground between two radii, of one colour; from the centre when `inner` is 0.
void WorldRenderer::EmitAnnulus(Vec3 center, float inner, float outer, Color color) {
    if (!(outer > inner) || !(inner >= 0.0f) || !(color.a > 0.0f) || OutsideView(center, outer)) return;
    SDL_FPoint in[RING_SEGMENTS], out[RING_SEGMENTS];
    for (int k = 0; k < RING_SEGMENTS; ++k) {
        const float angle = 2.0f * volley::PI * static_cast<float>(k) / RING_SEGMENTS;
        const Vec3 along{std::cos(angle), 0.0f, std::sin(angle)};
        if (!ToScreen(center + along * inner, in[k]) || !ToScreen(center + along * outer, out[k])) return;
    }
    const SDL_Color c = ToSdl(color);
    const auto put = [this, c](SDL_FPoint at) { vertices.push_back(SDL_Vertex{at, c, SDL_FPoint{0.0f, 0.0f}}); };
    ExtendBatch(true, 6 * RING_SEGMENTS);
    for (int k = 0; k < RING_SEGMENTS; ++k) {
        const int next = (k + 1) % RING_SEGMENTS;
        put(in[k]);
        put(out[k]);
        put(out[next]);
        put(in[k]);
        put(out[next]);
        put(in[next]);
    }
}

// The range rings: the fill on the ground under the figures (`bFill`), the band over everything
// else, since the bursts of the arrows landing in it would hide it.
void WorldRenderer::EmitRangeRings(bool bFill) {
    if (view.position.y <= 0.0f) return;
    constexpr float LIFT = 0.02f;
    volley::Engine::Current().ForEachFound<RangeRing>([this, bFill](const RangeRing& ring) {
        if (!ring.IsActiveAndEnabled()) return true;
        const Vec3 at = ring.Node().Position();
        const Vec3 on{at.x, LIFT, at.z};
        const float r = ring.WorldRadius(), half = 0.5f * ring.Width(), edge = 0.35f * ring.Width();
        if (bFill) {
            EmitAnnulus(on, 0.0f, std::max(0.0f, r - half - edge), ring.FillColor());
            return true;
        }
        EmitAnnulus(on, std::max(0.0f, r - half - edge), std::max(0.0f, r - half), ring.EdgeColor());
        EmitAnnulus(on, std::max(0.0f, r - half), r + half, ring.BandColor());
        EmitAnnulus(on, r + half, r + half + edge, ring.EdgeColor());
        return true;
    });
}

void WorldRenderer::EmitGroundDecals() {
    if (view.position.y <= 0.0f) return;
    const volley::Engine& engine = volley::Engine::Current();
    constexpr float LIFT = 0.02f;
    EmitRangeRings(true);
    engine.ForEachFound<BlobShadow>([this](const BlobShadow& shadow) {
        if (!shadow.IsActiveAndEnabled()) return true;
        const Vec3 at = shadow.Node().Position();
        const BlobShadow::Footprint footprint = shadow.At(at.y);
        EmitDisc(Vec3{at.x, LIFT, at.z}, footprint.radius, Color{SHADOW.r, SHADOW.g, SHADOW.b, footprint.alpha});
        return true;
    });
    const double now = volley::Time::GameTime();
    engine.ForEachFound<volley::PickupGlow>([this, now](const volley::PickupGlow& pickup) {
        if (!pickup.IsActiveAndEnabled()) return true;
        const Vec3 at = pickup.Node().Position();
        const float pulse = pickup.Pulse(now);
        Color glow = pickup.GlowColor();
        glow.a *= 0.5f + 0.5f * pulse;
        EmitDisc(Vec3{at.x, LIFT, at.z}, pickup.GlowRadius() * (1.1f + 0.3f * pulse), glow);
        return true;
    });
}
