/*
 * Each update turns a new pointer press into a ray query and calls Press only when the first hit
 * belongs to this node.
 */
#include "game/toolkit/ClickMe.h"

#include "engine/physics/Collider.h"

#include <stdexcept>

void ClickMe::Describe(FieldVisitor& v) {
    v.Field("OnVeskUp", OnVeskUp);
}

void ClickMe::OnUpdate() {
    Engine& engine = Engine::Current();
    const volley::Input& input = engine.GetInput();
    if (!input.PointerDown()) return;
    const std::vector<volley::RaycastHit> hits = engine.Physics().RaycastFromScreen(input.PointerDownPosition());
    // Only the nearest: an object in front takes the press, as it hides this one.
    if (hits.empty()) return;
    const volley::Collider* nearest = hits.front().collider.UnsafeGet();
    // Nodes are compared by address, so a collider on a child node doesn't count.
    if (nearest && &nearest->Node() == &Node()) Press();
}

void ClickMe::Press() {
    if (!OnVeskUp) throw std::logic_error("ClickMe on " + Node().Path() + " has no OnVeskUp event asset to raise");
    OnVeskUp->InvokeEvent();
    // Presses compound: a scale of 1 becomes 0.9, then 0.81.
    Node().SetLocalScale(Node().LocalScale() * SHRINK);
}
