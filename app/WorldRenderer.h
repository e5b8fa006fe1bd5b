#pragma once
// WorldRenderer: draws the 3D world of the running scenes (the active one and the nodes that
// survive loads) as flat-shaded low-poly shapes through SDL_RenderGeometry, seen from
// Camera::Main().
//
// Painter's order: the ground first, then every face, ribbon and particle sorted far to near
// by its mean distance along the view axis. Faces turned away from the camera are skipped, and
// everything is clipped at the camera's near plane. Shapes are lit by one directional light
// plus an ambient term; lines and particles are unlit, particles fade out over their life.
//
// Draw clears to the sky colour and does not present. Without a main camera it only clears.
// Keeps its buffers between calls, so one instance should live as long as the window.

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Figure.h"

#include <SDL.h>

#include <vector>

class BlobShadow;

namespace volley {
class BlockWall;
class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class PickupGlow;
} // namespace volley

class WorldRenderer {
public:
    WorldRenderer();

    /// Draws into `renderer`'s current target of `width` x `height` pixels.
    void Draw(SDL_Renderer* renderer, int width, int height);

    /// Triangles queued by the last Draw, for checking the cost of a scene.
    size_t TriangleCount() const { return vertices.size() / 3; }
    /// Geometry calls of the last Draw: opaque runs go unblended, translucent ones blended.
    size_t BatchCount() const { return batches.size(); }

    /// A convex unit shape as polygons over shared points (local axes, centred on the origin).
    struct Mesh {
        std::vector<volley::Vec3> points;
        struct Face {
            int first; // into `indices`
            int count;
        };
        std::vector<int> indices;
        std::vector<Face> faces;
    };

private:
    struct View {
        volley::Vec3 position;
        volley::Quat inverseRotation;
        volley::Vec3 right, up;
        float tanHalf = 1.0f;
        float aspect = 1.0f;
        float nearClip = 0.3f;
        float farClip = 1000.0f;
        float width = 1.0f;
        float height = 1.0f;
    };
    struct Polygon {
        float depth;
        int first; // into `polygonPoints`
        int count;
        SDL_Color color;
    };
    /// A run of triangles in painter's order sharing one blend mode.
    struct Batch {
        int firstVertex;
        int vertexCount;
        bool bBlend;
    };

    void SetUpView(const volley::Camera& camera, int width, int height);
    void QueueGround();
    void QueueMesh(const volley::MeshRenderer& renderer);
    /// A model built of parts (SkinnedMeshRenderer::Kind), posed by the node's Animator.
    void QueueFigure(const volley::SkinnedMeshRenderer& renderer);
    /// The faces of `worldPoints` (placed as `mesh`, about `center`) that look towards the eye;
    /// with `faceShown`, only the faces it marks.
    void QueueFaces(const Mesh& mesh, volley::Vec3 center, bool bTwoSided, volley::Color base,
                    const bool* faceShown = nullptr);
    void QueueLine(const volley::LineRenderer& line);
    void QueueParticles(const volley::ParticleSystem& system);
    // The world's own looks: field, wall, pickups, bursts, and the ground decals (shadows and
    // glows, soft-edged through per-vertex alpha, so drawn straight after the ground).
    void ShakeView();
    void QueueStones();
    void QueueWall(const volley::BlockWall& wall);
    void QueuePickup(const volley::PickupGlow& pickup);
    void QueueBursts();
    void QueueSolid(const Mesh& mesh, volley::Vec3 center, volley::Quat rotation, volley::Vec3 dimensions,
                    volley::Color base, const bool* faceShown = nullptr);
    void EmitGroundDecals();
    void EmitDisc(volley::Vec3 center, float radius, volley::Color color);
    void EmitRangeRings(bool bFill);
    void EmitAnnulus(volley::Vec3 center, float inner, float outer, volley::Color color);
    /// A camera-space point (in front of the eye) in screen pixels.
    SDL_FPoint Project(volley::Vec3 cameraSpace) const;
    bool InsideGuardBand(SDL_FPoint screen) const;
    /// A world point in screen pixels; false when clipped or outside the guard band.
    bool ToScreen(volley::Vec3 world, SDL_FPoint& screen) const;
    /// Clips a world-space polygon at the near plane and queues it; `count` up to MAX_POLYGON.
    void QueuePolygon(const volley::Vec3* world, int count, volley::Color color, std::vector<Polygon>& into);
    /// Whether a sphere lies wholly outside the view.
    bool OutsideView(volley::Vec3 center, float radius) const;
    /// Flat shading of a face with outward unit normal `normal`.
    static volley::Color Shade(volley::Color base, volley::Vec3 normal);
    void Emit(const Polygon& polygon);
    /// Counts the next `vertexCount` vertices into the current draw run, or starts one when
    /// blending changes; call before adding them.
    void ExtendBatch(bool bBlend, int vertexCount);

    View view;
    std::vector<Mesh> meshes; // by PrimitiveShape
    Mesh stone;
    Mesh gem;
    std::vector<volley::Vec3> worldPoints;
    std::vector<volley::Vec3> polygonPoints; // camera space, clipped
    std::vector<Polygon> ground;
    std::vector<Polygon> polygons;
    std::vector<SDL_Vertex> vertices;
    std::vector<volley::FigurePart> figureParts;
    std::vector<Batch> batches;
};
