/*
 * Turns anchors, pivot, size and anchored position into a node's local position and rectangle.
 * LayoutTree works downwards, placing a parent before its children, while sizes are looked up the
 * other way: LocalRect asks ContentRect for the rectangle above, up to a root canvas. The position
 * last written and its reference point are kept, so that a direct move of the node can be told
 * from a layout and folded into anchoredPosition. Setters place only their own node; raising
 * shapeVersion makes the canvases see their layout as stale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace volley {

void RectTransform::Describe(FieldVisitor& visitor) {
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("anchoredPosition", anchoredPosition);
    visitor.Field("sizeDelta", sizeDelta);
    visitor.Field("pivot", pivot);
}

namespace {

// A nested canvas does not count: its rectangle comes from its RectTransform, as for any
// container.
const Canvas* RootCanvasOn(const SceneNode& node) {
    const Canvas* found = nullptr;
    node.ForEachComponent<Canvas>([&](const Canvas& canvas) {
        if (canvas.IsRoot()) found = &canvas;
        return found == nullptr;
    });
    return found;
}

} // namespace

Rect RectTransform::ContentRect(const SceneNode& node) {
    for (const SceneNode* at = &node; at; at = at->Parent()) {
        if (const Canvas* canvas = RootCanvasOn(*at)) return canvas->LocalRect();
        if (const RectTransform* rect = at->GetComponent<RectTransform>()) return rect->LocalRect();
    }
    return Rect{};
}

Rect RectTransform::LocalRect() const {
    if (const Canvas* canvas = RootCanvasOn(Node())) return canvas->LocalRect();
    const SceneNode* parent = Node().Parent();
    const Rect parentRect = parent ? ContentRect(*parent) : Rect{};
    // Anchors 0 and 1 in a parent 1080 wide with sizeDelta -40 give 1040; equal anchors leave
    // sizeDelta alone.
    const float width = (anchorMax.x - anchorMin.x) * parentRect.width + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parentRect.height + sizeDelta.y;
    return Rect{-pivot.x * width, -pivot.y * height, width, height};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // Anchors 0.2 and 0.6 with pivot 0.5 give 0.4; in a parent from -540, 1080 wide, that is -540
    // + 432 = -108.
    const Vec2 normalized = anchorMin + Vec2::Scale(anchorMax - anchorMin, pivot);
    return parentRect.Min() + Vec2::Scale(normalized, Vec2{parentRect.width, parentRect.height});
}

void RectTransform::TakeOverNodeMove() {
    const Vec3 local = Node().LocalPosition();
    if (!bApplied || Vec3::ExactlyEquals(local, appliedLocal)) return;
    // Measured from the reference the node was placed with, as the parent may have changed size
    // since. Reference 100 and a node moved from 130 to 150 give 50.
    anchoredPosition = Vec2{local.x - appliedReference.x, local.y - appliedReference.y};
}

void RectTransform::ApplyLayout() {
    if (RootCanvasOn(Node())) return; // the canvas places its own node
    const SceneNode* parent = Node().Parent();
    if (!parent) return;
    // Has to come before the write below, which would overwrite a direct move.
    TakeOverNodeMove();
    const Vec2 reference = AnchorReference(ContentRect(*parent));
    // Starts from the current position so that z is kept.
    Vec3 local = Node().LocalPosition();
    local.x = reference.x + anchoredPosition.x;
    local.y = reference.y + anchoredPosition.y;
    Node().SetLocalPosition(local);
    bApplied = true;
    appliedLocal = local;
    appliedReference = reference;
}

Vec2 RectTransform::AnchoredPosition() {
    TakeOverNodeMove();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    ++shapeVersion;
    anchoredPosition = value;
    bApplied = false; // the new value wins over any direct move of the node
    ApplyLayout();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // A pending move is taken over first, because clearing bApplied below makes ApplyLayout ignore
    // it.
    TakeOverNodeMove();
    ++shapeVersion;
    anchorMin = min;
    anchorMax = max;
    bApplied = false;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 value) {
    TakeOverNodeMove();
    ++shapeVersion;
    pivot = value;
    bApplied = false;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 value) {
    TakeOverNodeMove();
    ++shapeVersion;
    sizeDelta = value;
    bApplied = false;
    ApplyLayout();
}

Rect RectTransform::ScreenRect() const {
    const Rect local = LocalRect();
    const Vec3 corners[] = {{local.x, local.y, 0},
                            {local.x + local.width, local.y, 0},
                            {local.x, local.y + local.height, 0},
                            {local.x + local.width, local.y + local.height, 0}};
    const Canvas* canvas = Canvas::Of(Node());
    const bool bWorld = canvas && canvas->RenderMode() == CanvasRenderMode::CRM_WorldSpace;
    const Camera* camera = bWorld ? Camera::Main() : nullptr;
    // An empty rectangle contains no point, so without a main camera nothing here can be hit.
    if (bWorld && !camera) return Rect{};
    Vec2 min{0, 0}, max{0, 0};
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 world = canvas ? canvas->DrawnPoint(Node(), corners[i], camera) : Node().TransformPoint(corners[i]);
        Vec2 screen{world.x, world.y};
        if (camera) {
            const Vec3 projected = camera->WorldToScreenPoint(world);
            // One corner at zero depth or less empties the whole rectangle, even if the others are
            // in view.
            if (projected.z <= 0.0f) return Rect{};
            screen = Vec2{projected.x, projected.y};
        }
        if (i == 0) {
            // Starting from the first corner keeps (0, 0) from stretching the box.
            min = max = screen;
        } else {
            min = Vec2{std::min(min.x, screen.x), std::min(min.y, screen.y)};
            max = Vec2{std::max(max.x, screen.x), std::max(max.y, screen.y)};
        }
    }
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

void RectTransform::LayoutTree(SceneNode& root, const std::shared_ptr<uint64_t>& moves) {
    if (RectTransform* rect = root.GetComponent<RectTransform>()) {
        if (moves) root.WatchPlacement(moves);
        rect->ApplyLayout();
    }
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        SceneNode& child = root.Child(i);
        // An inactive child takes its whole subtree out of the layout.
        if (child.ActiveSelf()) LayoutTree(child, moves);
    }
}

} // namespace volley
