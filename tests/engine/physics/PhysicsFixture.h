/*
 * Gives physics tests an engine over a temporary folder and a short way to set up a scene and run
 * it. SetUp builds the engine without a physics.json; a test that needs one calls UsePhysicsFile
 * before it adds nodes, since that makes a new engine. Each helper node carries a TriggerLog that
 * writes to one shared list, so after Step the order of entries shows the order in which enters
 * were delivered.
 */
#pragma once
// A fresh engine whose build has the game's layers, with helpers that place bodies and record
// trigger enters as "receiver<-other".

#include "support/EngineFixture.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

/// Journals each OnTriggerEnter; `onEnter` runs after the note.
class TriggerLog : public volley::Component {
public:
    // Not owned; the helpers point it at the fixture's list. Null turns the notes off but not
    // onEnter.
    std::vector<std::string>* journal = nullptr;
    std::function<void(volley::Collider&)> onEnter;

protected:
    void OnTriggerEnter(volley::Collider& other) override {
        if (journal) journal->push_back(Node().Name() + "<-" + other.Node().Name());
        if (onEnter) onEnter(other);
    }
};

// Static means no Rigidbody at all; the other two differ in SetKinematic.
enum class BodyKind { BK_Static, BK_Kinematic, BK_Dynamic };

// A JSON array pasted as is into build.json, so it must stay valid JSON.
inline constexpr const char* LAYERS =
    R"(["Default", "Neutral", "Crowd", "Projectile", "CrowdProjectile", "EnemyProjectile", "EnemyPawn", "UI"])";

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UsePhysicsFile("");
    }

    /// Rebuilds the engine over a build with LAYERS and, unless empty, this physics.json text.
    void UsePhysicsFile(const std::string& physicsJson) {
        assets.Write("build.json", std::string(R"({"scenes": [], "layers": )") + LAYERS + "}");
        // Clears a file left by an earlier call in the same test; removing one that is absent is
        // no error.
        std::filesystem::remove(assets.Path() / "physics.json");
        if (!physicsJson.empty()) assets.Write("physics.json", physicsJson);
        MakeEngine(assets.Path());
    }

    int Layer(const char* name) const { return engine->Build().NameToLayer(name); }
    volley::PhysicsWorld& World() { return engine->Physics(); }

    /// A node with a collider, a TriggerLog and, unless static, a body without gravity.
    volley::SceneNode& AddSphere(const std::string& name, volley::Vec3 position, float radius, BodyKind kind,
                                 bool bTrigger, const char* layer = "Default") {
        volley::SceneNode& node = NewNode(name, position, layer);
        auto& collider = node.AddComponent<volley::SphereCollider>();
        collider.SetRadius(radius);
        collider.SetTrigger(bTrigger);
        return Finish(node, kind);
    }
    volley::SceneNode& AddCapsule(const std::string& name, volley::Vec3 position, float radius, float height,
                                  BodyKind kind, bool bTrigger, const char* layer = "Default") {
        volley::SceneNode& node = NewNode(name, position, layer);
        auto& collider = node.AddComponent<volley::CapsuleCollider>();
        collider.SetRadius(radius);
        collider.SetHeight(height);
        collider.SetTrigger(bTrigger);
        return Finish(node, kind);
    }
    // Meant for kinematic and dynamic nodes; a static one is given no Rigidbody to dereference.
    static volley::Rigidbody& Body(volley::SceneNode& node) { return *node.GetComponent<volley::Rigidbody>(); }

    /// One frame of exactly one physics step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) engine->Frame(volley::Time::FIXED_DELTA_TIME);
    }

    testsupport::TempDir assets;
    // Entries gather across steps and nodes; nothing here clears them between calls.
    std::vector<std::string> enters;

private:
    // The layer is set and the log attached before the caller adds a collider.
    volley::SceneNode& NewNode(const std::string& name, volley::Vec3 position, const char* layer) {
        volley::SceneNode& node = engine->CreateNode(name);
        node.SetPosition(position);
        node.SetLayer(Layer(layer));
        node.AddComponent<TriggerLog>().journal = &enters;
        return node;
    }
    volley::SceneNode& Finish(volley::SceneNode& node, BodyKind kind) {
        if (kind == BodyKind::BK_Static) return node;
        auto& body = node.AddComponent<volley::Rigidbody>();
        // Gravity is off so that falling does not disturb the positions a test sets.
        body.SetUseGravity(false);
        body.SetKinematic(kind == BodyKind::BK_Kinematic);
        return node;
    }
};

} // namespace physicstest
