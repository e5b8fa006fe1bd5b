/*
 * Moves rigid bodies, pushes solid shapes apart, reports new trigger contacts and answers ray and
 * sphere queries. A step turns each body into a BodyState and each collider into a Proxy that
 * names its body by index, so bodies must move before proxies are built, and the body list must
 * not change until the step ends. Push-apart gathers in the shift of each BodyState, which the
 * trigger test then reads as well. New contacts wait in pendingEnters until they are dispatched.
 * Queries bypass this scratch data and read the registered colliders directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentDistance.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace volley {

// [SECTION] Setup and registration ----------------------------------------------------------

void PhysicsWorld::Configure(const BuildSettings& build, const std::filesystem::path& assetsDir) {
    PhysicsSettings settings;
    // Load runs before either member is assigned, so an exception from it leaves the previous
    // gravity and matrix in place.
    if (!assetsDir.empty()) settings = PhysicsSettings::Load(assetsDir / "physics.json", build);
    gravity = settings.gravity;
    matrix = settings.matrix;
}

// Constant-time removal that does not keep order. Removing index 1 from four entries copies entry
// 3 into slot 1, sets that object's worldIndex to 1 and drops the last slot. The moved entry may
// itself be stale, hence the null check.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<Ref<T>>& list, size_t index) {
    list[index] = list.back();
    if (T* moved = list[index].UnsafeGet()) moved->worldIndex = static_cast<int>(index);
    list.pop_back();
}

// Adopts colliders on the same node that have no body yet, which covers a collider enabled before
// its body; Register(Collider&) covers the opposite order. A collider that already has a body
// keeps it.
void PhysicsWorld::Register(Rigidbody& body) {
    if (body.worldIndex >= 0) return;
    body.worldIndex = static_cast<int>(bodies.size());
    bodies.emplace_back(&body);
    const SceneNode& node = body.Node();
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* collider = ComponentCast<Collider>(&node.ComponentAt(i)); collider && !collider->attachedBody)
            collider->attachedBody = &body;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.worldIndex < 0) return;
    SwapRemove(bodies, static_cast<size_t>(body.worldIndex));
    // Must follow SwapRemove, which writes the old index back when this body is the last entry,
    // and must precede the loop below, which would otherwise pick this body again as the
    // replacement.
    body.worldIndex = -1;
    // Drops queued input so that enabling the body again does not replay an old move or force.
    // Velocity is kept.
    body.pendingMove.reset();
    body.pendingForce = Vec3::Zero();
    const SceneNode& node = body.Node();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* collider = ComponentCast<Collider>(&node.ComponentAt(i));
        if (!collider || collider->attachedBody.UnsafeGet() != &body) continue;
        collider->attachedBody = nullptr;
        // Hands the collider to the first body on the node that is still registered; with none
        // left it counts as static.
        for (size_t k = 0; k < node.ComponentCount(); ++k)
            if (auto* other = ComponentCast<Rigidbody>(&node.ComponentAt(k)); other && other->worldIndex >= 0) {
                collider->attachedBody = other;
                break;
            }
    }
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.worldIndex >= 0) return;
    collider.worldIndex = static_cast<int>(colliders.size());
    colliders.emplace_back(&collider);
    // Clears any earlier link before searching, so only a currently registered body on the same
    // node can be attached. The first in component order wins.
    collider.attachedBody = nullptr;
    const SceneNode& node = collider.Node();
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* body = ComponentCast<Rigidbody>(&node.ComponentAt(i)); body && body->worldIndex >= 0) {
            collider.attachedBody = body;
            break;
        }
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.worldIndex < 0) return;
    SwapRemove(colliders, static_cast<size_t>(collider.worldIndex));
    collider.worldIndex = -1;
    collider.attachedBody = nullptr;
}

// Walks backwards so that the entry SwapRemove brings into slot i has already been checked. With
// slots 1 and 4 of five stale, 4 is popped first, then the live entry 3 fills slot 1.
void PhysicsWorld::PruneDestroyed() {
    // Components unregister when disabled, which comes before every destroy; this only guards
    // against an object freed some other way, so a stale entry can never be touched.
    for (size_t i = bodies.size(); i-- > 0;)
        if (!bodies[i]) SwapRemove(bodies, i);
    for (size_t i = colliders.size(); i-- > 0;)
        if (!colliders[i]) SwapRemove(colliders, i);
}

// [SECTION] Step -----------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is rejected too.
    if (!(dt > 0.0f)) return;
    // Comes first because a body's worldIndex doubles as its index into bodyStates, so both lists
    // must be settled before anything is derived from them.
    PruneDestroyed();
    MoveBodies(dt);
    BuildProxies();

    broadPhase.Build(boxes, CELL_SIZE);
    candidates.clear();
    // The pair indices refer to boxes, and they fit proxies as well because BuildProxies appends
    // to both together. The filters run once here, so the push passes and the trigger test share
    // one short list.
    broadPhase.ForEachPair([&](int i, int j) {
        const Proxy& a = proxies[static_cast<size_t>(i)];
        const Proxy& b = proxies[static_cast<size_t>(j)];
        if (a.body < 0 && b.body < 0) return;
        if (a.body == b.body) return; // parts of one body
        if (!matrix.Collides(a.layer, b.layer)) return;
        const bool dynamicA = a.body >= 0 && bodyStates[static_cast<size_t>(a.body)].bDynamic;
        const bool dynamicB = b.body >= 0 && bodyStates[static_cast<size_t>(b.body)].bDynamic;
        // A solid pair in which nothing can give way has no work to do. A trigger pair stays even
        // if both bodies are kinematic, since it only needs testing.
        if (!a.bTrigger && !b.bTrigger && !dynamicA && !dynamicB) return;
        candidates.push_back(Candidate{i, j});
    });

    // Each pass sees the shifts left by earlier pairs and passes. The candidates themselves are
    // not searched for again between passes.
    for (int pass = 0; pass < PUSH_PASSES; ++pass)
        for (const Candidate& c : candidates) {
            const Proxy& a = proxies[static_cast<size_t>(c.a)];
            const Proxy& b = proxies[static_cast<size_t>(c.b)];
            if (!a.bTrigger && !b.bTrigger) PushApart(a, b);
        }
    // Nodes are written once, after all passes. A body with no shift is skipped because MoveBodies
    // has already put it at its end position.
    for (BodyState& state : bodyStates)
        if (state.body && !Vec3::ExactlyEquals(state.shift, Vec3::Zero()))
            state.body->Node().SetPosition(state.end + state.shift);

    // Triggers are tested after the pushing, so contact is judged from where bodies finally stand.
    touches.clear();
    for (const Candidate& c : candidates) {
        const Proxy& a = proxies[static_cast<size_t>(c.a)];
        const Proxy& b = proxies[static_cast<size_t>(c.b)];
        if (!a.bTrigger && !b.bTrigger) continue;
        if (!Touching(a, b)) continue;
        // The lower id goes first, so a pair has the same key at every step whichever way round
        // the broadphase reports it: ids 9 and 4 become (4, 9), with the proxy indices swapped to
        // match.
        if (a.id < b.id) touches.push_back(Touch{a.id, b.id, c.a, c.b});
        else touches.push_back(Touch{b.id, a.id, c.b, c.a});
    }
    QueueEnters();
}

// Fills bodyStates[i] from bodies[i]. A pending move takes precedence over velocity and forces;
// without one, a dynamic body is integrated and a kinematic body stays where it is.
void PhysicsWorld::MoveBodies(float dt) {
    bodyStates.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState& state = bodyStates[i];
        // The storage is reused between steps, so this clears the previous step's shift, which
        // would otherwise push the body again.
        state = BodyState{};
        Rigidbody* alive = bodies[i].UnsafeGet();
        if (!alive) continue; // pruned at the start of the step; kept for the compiler's sake
        Rigidbody& body = *alive;
        SceneNode& node = body.Node();
        state.body = &body;
        state.bDynamic = !body.bIsKinematic;
        // The lower bound guards against a zero or negative mass, and fmax also picks MIN_MASS
        // when the mass is NaN.
        state.inverseMass = 1.0f / std::fmax(body.mass, Rigidbody::MIN_MASS);
        const RigidbodyConstraints& frozen = body.constraints;
        state.freeMask = Vec3{frozen.freezePositionX ? 0.0f : 1.0f, frozen.freezePositionY ? 0.0f : 1.0f,
                              frozen.freezePositionZ ? 0.0f : 1.0f};

        const Vec3 start = node.Position();
        Vec3 end = start;
        if (body.pendingMove) {
            end = *body.pendingMove;
            body.pendingMove.reset();
        } else if (state.bDynamic) {
            Vec3 acceleration = body.pendingForce * state.inverseMass;
            if (body.bUseGravity) acceleration += gravity;
            // Velocity on a frozen axis is erased rather than ignored, so it does not return when
            // the axis is released.
            body.velocity = Vec3::Scale(body.velocity, state.freeMask);
            acceleration = Vec3::Scale(acceleration, state.freeMask);
            // Exact for constant acceleration, so a ballistic launch passes through its aim point.
            end = start + body.velocity * dt + acceleration * (0.5f * dt * dt);
            // Velocity changes only after the position has used its old value. From rest under
            // gravity of -9.81 with dt 0.02, the body drops 0.001962 units and leaves with a
            // vertical velocity of -0.1962.
            body.velocity += acceleration * dt;
            // Dividing by 1 + drag * dt keeps the factor between 0 and 1 for large values too, so
            // drag can slow a body but never reverse it. Drag 2 with dt 0.02 gives 1 / 1.04, about
            // 0.96.
            if (body.drag > 0.0f) body.velocity *= 1.0f / (1.0f + body.drag * dt);
        }
        // Forces last one step. Clearing them for kinematic bodies too stops them from piling up
        // and being released when the body turns dynamic.
        body.pendingForce = Vec3::Zero();

        if (state.bDynamic) {
            const Vec3 freeSpin{frozen.freezeRotationX ? 0.0f : 1.0f, frozen.freezeRotationY ? 0.0f : 1.0f,
                                frozen.freezeRotationZ ? 0.0f : 1.0f};
            body.angularVelocity = Vec3::Scale(body.angularVelocity, freeSpin);
            const float speed = body.angularVelocity.Length();
            // Multiplying on the left turns the body about a world axis. At 4 radians per second
            // and dt 0.02 the turn is 0.08 radians, about 4.6 degrees. At zero speed there is no
            // axis to turn about.
            if (speed > 0.0f) node.SetRotation(Quat::AngleAxis(speed * dt * RAD2DEG, body.angularVelocity) * node.Rotation());
            if (body.angularDrag > 0.0f) body.angularVelocity *= 1.0f / (1.0f + body.angularDrag * dt);
        }

        if (!Vec3::ExactlyEquals(end, start)) node.SetPosition(end);
        state.end = end;
        state.displacement = end - start;
    }
}

namespace {
bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Takes a snapshot of every usable collider after MoveBodies, whose displacements it needs.
// Skipped colliders leave no gap, so a proxy index is not a collider's worldIndex.
void PhysicsWorld::BuildProxies() {
    proxies.clear();
    boxes.clear();
    for (const Ref<Collider>& ref : colliders) {
        Collider* alive = ref.UnsafeGet();
        if (!alive) continue;
        Collider& collider = *alive;
        const ColliderShape shape = collider.WorldShape();
        // A node at NaN or infinity (a bad placement elsewhere) takes no part rather than
        // poisoning the bodies it would be pushed against.
        if (!IsFinite(shape.bottom) || !IsFinite(shape.top) || !std::isfinite(shape.radius)) continue;
        Proxy proxy;
        proxy.collider = &collider;
        proxy.id = collider.InstanceId();
        const Rigidbody* body = collider.attachedBody.UnsafeGet();
        proxy.body = body ? body->worldIndex : -1;
        proxy.bottom = shape.bottom;
        proxy.top = shape.top;
        proxy.radius = shape.radius;
        proxy.layer = collider.Node().Layer();
        proxy.bTrigger = collider.bIsTrigger;
        // Coinciding ends mark a sphere, which Touching sweeps along its motion.
        proxy.bPoint = Vec3::ExactlyEquals(shape.bottom, shape.top);

        const Vec3 motion = proxy.body >= 0 ? bodyStates[static_cast<size_t>(proxy.body)].displacement : Vec3::Zero();
        const Vec3 r{proxy.radius, proxy.radius, proxy.radius};
        Vec3 lo = Vec3::Min(shape.bottom, shape.top);
        Vec3 hi = Vec3::Max(shape.bottom, shape.top);
        // The box spans the whole step's motion, so pairs that met mid-step are proposed too.
        lo = Vec3::Min(lo, lo - motion) - r;
        // Subtracting the motion gives the starting place. A sphere of radius 0.5 now at x = 3
        // after moving 2 units along x gets a box from 0.5 to 3.5.
        hi = Vec3::Max(hi, hi - motion) + r;
        proxies.push_back(proxy);
        boxes.push_back(Aabb{lo, hi});
    }
}

// Proxies keep their positions from before push-apart, so code that needs the current place must
// add this. Static shapes have no shift.
Vec3 PhysicsWorld::ShiftOf(const Proxy& proxy) const {
    return proxy.body >= 0 ? bodyStates[static_cast<size_t>(proxy.body)].shift : Vec3::Zero();
}

namespace {
// Two shapes at the same spot have no direction between them; spread such pairs over the
// ground plane by their places in the world's collider list, so a crowd stacked on one point
// fans out instead of moving as one. Not by instance ids: those count every object the run has
// made, so the same scene would push apart differently after another one.
Vec3 FallbackDirection(uint64_t placeA, uint64_t placeB) {
    // The factors differ, so swapping the two places generally gives another direction. Unsigned
    // overflow simply wraps. The top 24 bits fit a float exactly, and dividing by 16777216 (2^24)
    // makes them a fraction of a full turn: 4194304 gives a quarter turn.
    const uint64_t mixed = (placeA * 0x9E3779B97F4A7C15ull) ^ (placeB * 0xC2B2AE3D27D4EB4Full);
    const float angle = static_cast<float>(mixed >> 40) * (2.0f * PI / 16777216.0f);
    return Vec3{std::cos(angle), 0.0f, std::sin(angle)};
}
} // namespace

// Moves an overlapping pair apart along the line between their nearest points by changing only the
// shifts; velocities stay as they are.
void PhysicsWorld::PushApart(const Proxy& a, const Proxy& b) {
    BodyState* stateA = a.body >= 0 ? &bodyStates[static_cast<size_t>(a.body)] : nullptr;
    BodyState* stateB = b.body >= 0 ? &bodyStates[static_cast<size_t>(b.body)] : nullptr;
    const bool dynamicA = stateA && stateA->bDynamic;
    const bool dynamicB = stateB && stateB->bDynamic;
    if (!dynamicA && !dynamicB) return;

    const Vec3 shiftA = ShiftOf(a);
    const Vec3 shiftB = ShiftOf(b);
    // Only the height of each top is passed, so both segments are taken as vertical above their
    // bottoms. The offset runs from a to b, which is why a is later moved against it and b along
    // it.
    const Vec3 delta =
        OffsetBetweenUprightSegments(a.bottom + shiftA, a.top.y + shiftA.y, b.bottom + shiftB, b.top.y + shiftB.y);
    const float reach = a.radius + b.radius;
    const float distanceSquared = delta.SqrMagnitude();
    // Comparing squares spares separated pairs the square root. Shapes that exactly touch need no
    // push.
    if (distanceSquared >= reach * reach) return;
    const float distance = std::sqrt(distanceSquared);
    // Below this distance the division would give a useless or undefined direction.
    const Vec3 normal = distance > 1e-6f ? delta / distance
                                         : FallbackDirection(static_cast<uint64_t>(a.collider->worldIndex),
                                                             static_cast<uint64_t>(b.collider->worldIndex));
    const float depth = reach - distance;

    float weightA = dynamicA ? 1.0f : 0.0f;
    float weightB = dynamicB ? 1.0f : 0.0f;
    if (dynamicA && dynamicB) {
        // The lighter body moves further. Masses 1 and 3 give weights 0.75 and 0.25, so an overlap
        // of 0.4 moves them 0.3 and 0.1. Against a static or kinematic partner the dynamic body
        // takes the full depth.
        const float total = stateA->inverseMass + stateB->inverseMass;
        weightA = stateA->inverseMass / total;
        weightB = stateB->inverseMass / total;
    }
    // The mask removes the push on frozen axes, and the other body does not take over the lost
    // part.
    if (dynamicA) stateA->shift -= Vec3::Scale(normal * (depth * weightA), stateA->freeMask);
    if (dynamicB) stateB->shift += Vec3::Scale(normal * (depth * weightB), stateB->freeMask);
}

bool PhysicsWorld::Touching(const Proxy& a, const Proxy& b) const {
    const Vec3 shiftA = ShiftOf(a);
    const Vec3 shiftB = ShiftOf(b);
    Vec3 a0 = a.bottom + shiftA, a1 = a.top + shiftA;
    Vec3 b0 = b.bottom + shiftB, b1 = b.top + shiftB;
    // Sweep a sphere back along its motion relative to the other shape: the segment it covered
    // this step, in the other's frame. Two capsules are tested where they stand.
    const Vec3 motionA = a.body >= 0 ? bodyStates[static_cast<size_t>(a.body)].displacement : Vec3::Zero();
    const Vec3 motionB = b.body >= 0 ? bodyStates[static_cast<size_t>(b.body)].displacement : Vec3::Zero();
    // Using relative motion means sweeping one shape is enough, even for two spheres. If a ends at
    // x = 5 after moving 2 units while b stood still, the segment runs from 3 to 5; if both moved
    // alike, it shrinks to a point.
    if (a.bPoint) a0 = a1 - (motionA - motionB);
    else if (b.bPoint) b0 = b1 - (motionB - motionA);
    const SegmentPoints near = ClosestPointsOnSegments(a0, a1, b0, b1);
    const float reach = a.radius + b.radius;
    // The strict comparison means shapes that only just meet do not count, unlike in
    // OverlapSphere.
    return (near.onSecond - near.onFirst).SqrMagnitude() < reach * reach;
}

// Compares this step's trigger pairs with the last step's and queues those that are new. A pair
// touching at steps 1 and 2, apart at 3 and touching again at 4 is queued at 1 and 4.
void PhysicsWorld::QueueEnters() {
    // Sorting puts repeated pairs side by side for the check below, and leaves touchingNext in the
    // order that binary_search needs at the next step.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
    touchingNext.clear();
    for (const Touch& touch : touches) {
        const std::pair<uint64_t, uint64_t> key{touch.idA, touch.idB};
        if (!touchingNext.empty() && touchingNext.back() == key) continue;
        touchingNext.push_back(key);
        if (std::binary_search(touching.begin(), touching.end(), key)) continue;
        // The queue holds Refs rather than proxy indices because it can outlive this step's
        // proxies.
        pendingEnters.push_back(PendingEnter{Ref<Collider>(proxies[static_cast<size_t>(touch.proxyA)].collider),
                                             Ref<Collider>(proxies[static_cast<size_t>(touch.proxyB)].collider)});
    }
    // Pairs that stopped touching are absent from the new list, so they count as new if they meet
    // again.
    touching.swap(touchingNext);
}

// [SECTION] Events and queries ------------------------------------------------------------------

void PhysicsWorld::DispatchTriggerEnters() {
    // Three lists take turns so that none gives its room back: the queue refills the one the
    // last dispatch emptied.
    std::vector<PendingEnter> due;
    due.swap(spareEnters);
    // From here pendingEnters is an empty list, so anything queued while callbacks run does not
    // disturb the loop over due.
    due.swap(pendingEnters);
    auto live = [](const Ref<Collider>& ref) {
        const Collider* collider = ref.UnsafeGet();
        return collider && collider->worldIndex >= 0 && collider->IsActiveAndEnabled();
    };
    Engine& engine = Engine::Current();
    for (const PendingEnter& enter : due) {
        if (!live(enter.a) || !live(enter.b)) continue;
        engine.DispatchTriggerEnter(enter.a->Node(), *enter.b);
        // Checked again because the first callback may have disabled or destroyed either collider.
        if (!live(enter.a) || !live(enter.b)) continue;
        engine.DispatchTriggerEnter(enter.b->Node(), *enter.a);
    }
    due.clear();
    spareEnters.swap(due);
}

// Tests every registered collider without the broadphase, so the cost grows with their number.
std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask) const {
    std::vector<Ref<Collider>> found;
    for (const Ref<Collider>& ref : colliders) {
        const Collider* collider = ref.UnsafeGet();
        if (!collider || !mask.Contains(collider->Node().Layer())) continue;
        const ColliderShape shape = collider->WorldShape();
        // Passing the center as both ends makes a segment of zero length, which yields the nearest
        // point on the collider's own segment.
        const SegmentPoints near = ClosestPointsOnSegments(center, center, shape.bottom, shape.top);
        const float reach = radius + shape.radius;
        if ((near.onSecond - near.onFirst).SqrMagnitude() <= reach * reach) found.push_back(ref);
    }
    return found;
}

namespace {

// Distance along the unit direction `d` from `o` at which the ray enters the ball of radius
// `r` around `c`; none when it misses, points away or starts inside.
std::optional<float> RayBallEntry(Vec3 o, Vec3 d, Vec3 c, float r) {
    const Vec3 oc = o - c;
    const float along = Vec3::Dot(oc, d);
    const float outside = oc.SqrMagnitude() - r * r;
    // An origin exactly on the surface and heading inwards passes this test and gives an entry
    // distance of 0.
    if (outside < 0.0f || along > 0.0f) return std::nullopt;
    // Solves t^2 + 2 * along * t + outside = 0 and takes the smaller root. From 5 units away
    // towards a ball of radius 1, along is -5, outside is 24 and h is 1, so the entry is 4.
    const float h = along * along - outside;
    if (h < 0.0f) return std::nullopt;
    return -along - std::sqrt(h);
}

// The same for a shape: every point within `r` of segment a..b. It is the union of the balls
// at both ends and the cylinder between them, so the entry is the earliest entry into any
// part; entering the cylinder through an end disc means entering that end's ball first.
std::optional<float> RayShapeEntry(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r) {
    const SegmentPoints near = ClosestPointsOnSegments(o, o, a, b);
    // The whole shape is checked first: an origin inside the cylinder but outside both end balls
    // would otherwise report the ball ahead as an entry.
    if ((near.onSecond - o).SqrMagnitude() < r * r) return std::nullopt;
    std::optional<float> best = RayBallEntry(o, d, a, r);
    if (const std::optional<float> top = RayBallEntry(o, d, b, r); top && (!best || *top < *best)) best = top;
    const Vec3 axis = b - a;
    const float length = axis.Length();
    if (length > 1e-6f) {
        const Vec3 u = axis / length;
        const Vec3 oa = o - a;
        // Removing the part along the axis reduces the cylinder to a circle, leaving qa * t^2 + 2
        // * qb * t + qc = 0.
        const Vec3 dAcross = d - u * Vec3::Dot(d, u);
        const Vec3 oAcross = oa - u * Vec3::Dot(oa, u);
        const float qa = dAcross.SqrMagnitude();
        // Along the axis the ray can only come in through an end, which the balls cover.
        if (qa > 1e-12f) {
            const float qb = Vec3::Dot(oAcross, dAcross);
            const float qc = oAcross.SqrMagnitude() - r * r;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                const float t = (-qb - std::sqrt(h)) / qa;
                // The equation describes an endless cylinder, so a hit counts only if its place
                // along the axis lies between the two ends.
                const float at = Vec3::Dot(oa + d * t, u);
                if (t >= 0.0f && at >= 0.0f && at <= length && (!best || t < *best)) best = t;
            }
        }
    }
    return best;
}

} // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) const {
    std::vector<RaycastHit> hits;
    // With a unit direction, the entry values are distances in world units and can be compared
    // with maxDistance.
    const Vec3 direction = ray.direction.Normalized();
    if (!IsFinite(ray.origin) || !IsFinite(direction) || Vec3::ExactlyEquals(direction, Vec3::Zero()) ||
        !(maxDistance >= 0.0f))
        return hits;
    for (const Ref<Collider>& ref : colliders) {
        const Collider* collider = ref.UnsafeGet();
        if (!collider || !mask.Contains(collider->Node().Layer())) continue;
        const ColliderShape shape = collider->WorldShape();
        if (!IsFinite(shape.bottom) || !IsFinite(shape.top) || !std::isfinite(shape.radius)) continue;
        const std::optional<float> entry = RayShapeEntry(ray.origin, direction, shape.bottom, shape.top, shape.radius);
        if (!entry || *entry > maxDistance) continue;
        RaycastHit hit;
        hit.collider = ref;
        hit.distance = *entry;
        hit.point = ray.origin + direction * *entry;
        // The normal points from the nearest place on the collider's segment to the hit, which
        // suits both the round ends and the straight side.
        const SegmentPoints near = ClosestPointsOnSegments(hit.point, hit.point, shape.bottom, shape.top);
        hit.normal = (hit.point - near.onSecond).Normalized();
        // A shape of radius zero has no surface to speak of: face the ray.
        if (Vec3::ExactlyEquals(hit.normal, Vec3::Zero())) hit.normal = -direction;
        hits.push_back(hit);
    }
    // SwapRemove reorders the collider list, so the order among equal distances can change after a
    // collider leaves.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

// Costs as much as RaycastAll, since all hits are gathered and sorted before the first is taken.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, mask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastFromScreen(Vec2 screenPoint, LayerMask mask) const {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    // The far clip limits the length along the ray from its origin, not the depth in front of the
    // camera.
    return RaycastAll(camera->ScreenPointToRay(screenPoint), camera->FarClip(), mask);
}

} // namespace volley
