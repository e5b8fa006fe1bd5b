#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/io/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace volley {

void Canvas::Describe(FieldVisitor& visitor) {
    visitor.Field("renderMode", renderMode);
    visitor.Field("referenceResolution", referenceResolution);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
    visitor.Field("screenMatchMode", screenMatchMode);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("faceCamera", bFaceCamera);
}

namespace {

/// Screen size with a minimised window (0 x 0) read as one pixel, so scales stay finite.
Vec2 ScreenSize() {
    const Input& input = Engine::Current().GetInput();
    return Vec2{static_cast<float>(std::max(1, input.ScreenWidth())), static_cast<float>(std::max(1, input.ScreenHeight()))};
}

template <class Handler>
bool HasActiveHandler(const SceneNode& node) {
    bool found = false;
    node.ForEachComponent<Component>([&](Component& component) {
        found = ComponentCast<Handler>(&component) && component.IsActiveAndEnabled();
        return !found;
    });
    return found;
}

bool HasAnyActiveHandler(const SceneNode& node) {
    return HasActiveHandler<IPointerDownHandler>(node) || HasActiveHandler<IDragHandler>(node) ||
           HasActiveHandler<IPointerUpHandler>(node) || HasActiveHandler<IPointerClickHandler>(node);
}

/// The element a press on `hit` belongs to: `hit` or its nearest ancestor, up to the canvas
/// node, with any active pointer handler. Stopping at the first one keeps a button from
/// passing its drags or downs to a touch area it sits in.
SceneNode* PressedElement(SceneNode* hit, const SceneNode& canvasNode) {
    for (SceneNode* at = hit; at; at = at->Parent()) {
        if (HasAnyActiveHandler(*at)) return at;
        if (at == &canvasNode) break;
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(const Ref<SceneNode>& target, Call call) {
    SceneNode* node = target.UnsafeGet();
    if (!node || !node->ActiveInHierarchy()) return;
    // The node's components as the event reaches it (a handler may add more), held on the
    // stack: a drag sends one every frame.
    constexpr size_t INLINE_COUNT = 16;
    std::array<Component*, INLINE_COUNT> inlineTargets{};
    std::vector<Component*> manyTargets;
    size_t count = 0;
    node->ForEachComponent<Component>([&](Component& component) {
        if (count < INLINE_COUNT) inlineTargets[count] = &component;
        else {
            if (manyTargets.empty()) manyTargets.assign(inlineTargets.begin(), inlineTargets.end());
            manyTargets.push_back(&component);
        }
        ++count;
        return true;
    });
    Component* const* targets = count <= INLINE_COUNT ? inlineTargets.data() : manyTargets.data();
    for (size_t i = 0; i < count; ++i) {
        Component* component = targets[i];
        auto* handler = ComponentCast<Handler>(component);
        if (!handler || !component->IsActiveAndEnabled()) continue;
        try {
            call(*handler);
        } catch (...) {
            LogCurrentException();
        }
    }
}

bool IsHitTarget(const SceneNode& node, Vec2 screenPoint) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (!rect) return false;
    bool bTarget = false;
    node.ForEachComponent<Graphic>([&](const Graphic& graphic) {
        if (graphic.RaycastTarget() && graphic.IsActiveAndEnabled()) bTarget = true;
        return true;
    });
    return bTarget && rect->ScreenRect().Contains(screenPoint);
}

void HitTestTree(SceneNode& node, Vec2 screenPoint, SceneNode*& ioTopmost) {
    if (!node.ActiveInHierarchy()) return;
    if (IsHitTarget(node, screenPoint)) ioTopmost = &node; // later in pre-order is drawn on top
    for (size_t i = 0; i < node.ChildCount(); ++i) HitTestTree(node.Child(i), screenPoint, ioTopmost);
}

} // namespace

float Canvas::ScaleFactor() const {
    if (renderMode == CanvasRenderMode::CRM_WorldSpace) return 1.0f;
    const Vec2 screen = ScreenSize();
    const float referenceWidth = referenceResolution.x > 0.0f ? referenceResolution.x : 1.0f;
    const float referenceHeight = referenceResolution.y > 0.0f ? referenceResolution.y : 1.0f;
    if (screenMatchMode == CanvasScreenMatchMode::CSM_Expand)
        return std::min(screen.x / referenceWidth, screen.y / referenceHeight);
    // Blending in log space makes 0.5 the geometric mean, so doubling one side and halving
    // the other keeps the scale.
    const float logWidth = std::log2(screen.x / referenceWidth);
    const float logHeight = std::log2(screen.y / referenceHeight);
    return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Rect Canvas::LocalRect() const {
    Vec2 size = referenceResolution;
    if (renderMode == CanvasRenderMode::CRM_ScreenSpaceOverlay) size = ScreenSize() / ScaleFactor();
    return Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Vec3 Canvas::DrawnPoint(const SceneNode& element, Vec3 local, const Camera* camera) const {
    const Vec3 world = element.TransformPoint(local);
    if (!bFaceCamera || !camera || renderMode != CanvasRenderMode::CRM_WorldSpace) return world;
    const Vec3 origin = Node().Position();
    const Quat turn = camera->Node().Rotation() * Node().Rotation().Inverse();
    return origin + turn * (world - origin);
}

bool Canvas::IsRoot() const {
    for (const SceneNode* at = Node().Parent(); at; at = at->Parent())
        if (at->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::Of(const SceneNode& node) {
    Canvas* outermost = nullptr;
    for (const SceneNode* at = &node; at; at = at->Parent())
        if (Canvas* canvas = at->GetComponent<Canvas>()) outermost = canvas;
    return outermost;
}

void Canvas::Layout() {
    if (!IsRoot()) return;
    if (!movesBelow) movesBelow = std::make_shared<uint64_t>(0);
    Node().WatchPlacement(movesBelow, true);
    if (renderMode == CanvasRenderMode::CRM_ScreenSpaceOverlay) {
        const Vec2 screen = ScreenSize();
        const float scale = ScaleFactor();
        Node().SetPosition(Vec3{screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        Node().SetLocalScale(Vec3{scale, scale, 1.0f});
    }
    RectTransform::LayoutTree(Node(), movesBelow);
    // Read after laying out: a layout's own moves are part of what it leaves.
    bLayoutStale = false;
    laidOutStructure = SceneNode::StructureVersion();
    laidOutMoves = *movesBelow;
    laidOutShapes = RectTransform::ShapeVersion();
    laidOutScreen = ScreenSize();
}

bool Canvas::LayoutStale() const {
    // A screen-space canvas below another node is placed through that node's placement,
    // which nothing here watches.
    if (bLayoutStale || !movesBelow || (renderMode == CanvasRenderMode::CRM_ScreenSpaceOverlay && Node().Parent())) return true;
    return laidOutStructure != SceneNode::StructureVersion() || laidOutMoves != *movesBelow ||
           laidOutShapes != RectTransform::ShapeVersion() || !Vec2::ExactlyEquals(laidOutScreen, ScreenSize());
}

SceneNode* Canvas::HitTest(Vec2 screenPoint) const {
    SceneNode* topmost = nullptr;
    HitTestTree(Node(), screenPoint, topmost);
    return topmost;
}

bool Canvas::DrawnAbove(const Canvas& a, const Canvas& b) {
    const bool aWorld = a.renderMode == CanvasRenderMode::CRM_WorldSpace;
    const bool bWorld = b.renderMode == CanvasRenderMode::CRM_WorldSpace;
    if (aWorld != bWorld) return bWorld;
    return a.sortingOrder >= b.sortingOrder; // a, found later, is drawn later on a tie
}

bool Canvas::IsTopCanvasAt(Vec2 screenPoint) const {
    const Canvas* top = nullptr;
    Engine::Current().ForEachFound<Canvas>([&](const Canvas& canvas) {
        if (!canvas.IsActiveAndEnabled() || !canvas.IsRoot() || !canvas.HitTest(screenPoint)) return true;
        if (!top || DrawnAbove(canvas, *top)) top = &canvas;
        return true;
    });
    return top == this;
}

void Canvas::OnUpdate() {
    if (!IsRoot()) return;
    if (LayoutStale()) Layout();
    const Input& input = Engine::Current().GetInput();
    const Vec2 at = input.PointerPosition();
    if (input.PointerDown()) {
        // Down, up and held in one frame: the old press ended and a new one began.
        if (bPressed && input.PointerUp() && input.PointerHeld()) Release(at);
        Press(input.PointerDownPosition());
    }
    if (bPressed && !Vec2::ExactlyEquals(at, lastPosition)) Drag(at);
    if (bPressed && !input.PointerHeld()) Release(at);
}

void Canvas::Press(Vec2 at) {
    ReleaseWithoutEvents();
    // Most canvases are nowhere near the press: their own test first, the others only if hit.
    SceneNode* hit = HitTest(at);
    if (!hit || !IsTopCanvasAt(at)) return;
    SceneNode* element = PressedElement(hit, Node());
    bPressed = true;
    pressNode.Set(element);
    clickNode.Set(element && HasActiveHandler<IPointerClickHandler>(*element) ? element : nullptr);
    pressPosition = at;
    lastPosition = at;
    PointerEventData data{at, Vec2::Zero(), at, PointerButton::PB_Primary};
    Send<IPointerDownHandler>(pressNode, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void Canvas::Drag(Vec2 at) {
    PointerEventData data{at, at - lastPosition, pressPosition, PointerButton::PB_Primary};
    lastPosition = at;
    Send<IDragHandler>(pressNode, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void Canvas::Release(Vec2 at) {
    PointerEventData data{at, at - lastPosition, pressPosition, PointerButton::PB_Primary};
    const Ref<SceneNode> pressed = pressNode;
    const Ref<SceneNode> clicked = clickNode;
    ReleaseWithoutEvents();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    SceneNode* hit = clicked ? HitTest(at) : nullptr;
    if (hit && PressedElement(hit, Node()) == clicked.UnsafeGet())
        Send<IPointerClickHandler>(clicked, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
}

void Canvas::ReleaseWithoutEvents() {
    bPressed = false;
    pressNode.Reset();
    clickNode.Reset();
}

} // namespace volley
