#pragma once
// RectTransform: the rectangle of a UI node, laid out inside its parent's rectangle.
//
// Units are canvas units (the canvas's reference resolution, 1080 x 1920 by default); the
// canvas scales them to the screen. The rectangle's size is the anchored share of the parent
// plus sizeDelta; the node's local position puts the pivot at anchoredPosition from the
// anchor reference point:
//
//   anchorMin == anchorMax        a fixed-size box pinned to one point of the parent
//   anchorMin (0,0), anchorMax (1,1), sizeDelta (0,0)   fills the parent
//
// The node's position and the anchored position are two views of one thing: moving the node
// directly (SetPosition, a tween) is taken over into anchoredPosition at the next layout, so
// code may use either. A plain node without a RectTransform between UI nodes passes its
// parent's rectangle on unchanged and should sit at its parent's pivot.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <memory>

namespace volley {

class RectTransform : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value);
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value);
    /// The pivot's offset from the anchor reference point, in canvas units.
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 value);

    /// The rectangle in the node's own space (canvas units, origin at the pivot).
    Rect LocalRect() const;
    /// Where the rectangle is on screen, in pixels (origin bottom left); the bounding box of
    /// the corners. Empty when the element is behind the camera of a world-space canvas.
    Rect ScreenRect() const;

    /// Places the node in its parent's rectangle. Called by the canvas each frame and when
    /// the component is created; call it after changing the layout of a parent by hand.
    void ApplyLayout();

    /// Lays out `root` and every active node below it, parents first. With `moves`, each
    /// node laid out is watched: a later move of it adds one to `*moves`.
    static void LayoutTree(SceneNode& root, const std::shared_ptr<uint64_t>& moves = nullptr);
    /// The rectangle that a child of `node` is laid out in, in `node`'s space. Zero-size at
    /// the origin when no ancestor-or-self is a RectTransform or a canvas.
    static Rect ContentRect(const SceneNode& node);
    /// Goes up whenever anchors, pivot, size or anchored position are set anywhere.
    static uint64_t ShapeVersion() { return shapeVersion; }

protected:
    void OnCreate() override { ApplyLayout(); }

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    void TakeOverNodeMove();

    inline static uint64_t shapeVersion = 1;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // What the last layout wrote, to tell a direct move of the node from our own.
    bool bApplied = false;
    Vec3 appliedLocal;
    Vec2 appliedReference;
};

} // namespace volley
