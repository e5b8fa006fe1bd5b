#pragma once
// Canvas: the root of a UI tree, and the router of pointer events into it.
//
// Layout: a screen-space canvas covers the screen. Its node is placed at the screen centre and
// scaled so that the reference resolution (1080 x 1920 by default) fits the screen, matching
// width (matchWidthOrHeight 0), height (1) or a log-blend between, or (screenMatchMode Expand)
// as large as fits both ways, so nothing of the reference layout leaves a narrow or wide
// screen; its rectangle is the screen
// in canvas units. Children's world positions are therefore screen pixels. A world-space canvas
// is left where its node is, its rectangle is referenceResolution in its node's units, and it
// is seen through the main camera; with faceCamera it is drawn turned to face the camera (a
// billboard: health bars over characters that face every way), keeping its place and size.
// A Canvas below another Canvas is an ordinary container.
//
// Pointer routing, each frame in OnUpdate, primary pointer only:
//   down   goes to the top-most (last drawn) active Graphic with raycastTarget under the
//          pointer, bubbling up to the nearest node with any active pointer handler: the
//          pressed element. Only that element gets the press, so a button never passes it on
//          to a touch area below or around it. Only the top canvas at that point takes it:
//          screen space over world space (the HUD over the field), then higher
//          sortingOrder, then later in the scene; the front end draws them in that order.
//   drag   each frame the held pointer moved, to the pressed element's IDragHandlers.
//   up     to the pressed element, wherever the pointer is now; then a click if the pointer
//          is over the same element again and it has an IPointerClickHandler (Button).
// A node that was destroyed or deactivated since the down gets nothing more of that press.

#include "engine/data/FieldVisitor.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <memory>
#include <span>

namespace volley {

class Camera;

enum class CanvasRenderMode { CRM_ScreenSpaceOverlay, CRM_WorldSpace };
inline std::span<const EnumName> DescribeEnum(CanvasRenderMode) {
    static constexpr EnumName names[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
    return names;
}

enum class CanvasScreenMatchMode { CSM_MatchWidthOrHeight, CSM_Expand };
inline std::span<const EnumName> DescribeEnum(CanvasScreenMatchMode) {
    static constexpr EnumName names[] = {{"MatchWidthOrHeight", 0}, {"Expand", 1}};
    return names;
}

class Canvas : public Component {
public:
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    void Describe(FieldVisitor& visitor) override;

    CanvasRenderMode RenderMode() const { return renderMode; }
    void SetRenderMode(CanvasRenderMode value) {
        renderMode = value;
        bLayoutStale = true;
    }
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value) {
        referenceResolution = value;
        bLayoutStale = true;
    }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) {
        matchWidthOrHeight = value;
        bLayoutStale = true;
    }
    CanvasScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
    void SetScreenMatchMode(CanvasScreenMatchMode value) {
        screenMatchMode = value;
        bLayoutStale = true;
    }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    /// World space only: drawn facing the camera whatever the node's rotation.
    bool FaceCamera() const { return bFaceCamera; }
    void SetFaceCamera(bool value) { bFaceCamera = value; }

    /// Where the point `local` of `element` (a node of this canvas) is drawn, in world units: its
    /// place, or for a camera-facing canvas the same point with the whole canvas turned about
    /// its origin to the rotation of `camera` (null: not turned).
    Vec3 DrawnPoint(const SceneNode& element, Vec3 local, const Camera* camera) const;

    /// Screen pixels per canvas unit for the current screen size (1 in world space).
    float ScaleFactor() const;
    /// The canvas's rectangle in its node's space (canvas units, centred on the node).
    Rect LocalRect() const;
    /// Not below another Canvas: lays out, routes and is drawn as a whole.
    bool IsRoot() const;
    /// The root canvas `node` belongs to, or null.
    static Canvas* Of(const SceneNode& node);

    /// Places the canvas node (screen space only) and lays out the tree below it. The canvas
    /// does it each frame something it depends on changed: the screen size, its own fields, a
    /// rectangle anywhere, the local position of a node it places, or the scene structure.
    void Layout();
    /// The top-most raycast-target node under `screenPoint` in this canvas, or null.
    SceneNode* HitTest(Vec2 screenPoint) const;

protected:
    void OnCreate() override { Layout(); }
    void OnUpdate() override;
    void OnDisable() override { ReleaseWithoutEvents(); }

private:
    bool IsTopCanvasAt(Vec2 screenPoint) const;
    /// Whether `a`, found after `b` in the scene, is drawn over it.
    static bool DrawnAbove(const Canvas& a, const Canvas& b);
    /// Whether a layout now could give anything but what the last one left.
    bool LayoutStale() const;
    void Press(Vec2 at);
    void Drag(Vec2 at);
    void Release(Vec2 at);
    void ReleaseWithoutEvents();

    CanvasRenderMode renderMode = CanvasRenderMode::CRM_ScreenSpaceOverlay;
    Vec2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0.5f;
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::CSM_MatchWidthOrHeight;
    int sortingOrder = 0;
    bool bFaceCamera = false;

    // What the last layout was made from.
    bool bLayoutStale = true;
    uint64_t laidOutStructure = 0;
    uint64_t laidOutMoves = 0;
    std::shared_ptr<uint64_t> movesBelow; // moves of the nodes this canvas places
    uint64_t laidOutShapes = 0;
    Vec2 laidOutScreen;

    // The press in progress.
    bool bPressed = false;
    Ref<SceneNode> pressNode; // the pressed element
    Ref<SceneNode> clickNode;
    Vec2 pressPosition;
    Vec2 lastPosition;
};

} // namespace volley
