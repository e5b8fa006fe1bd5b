#pragma once
// An engine over a folder with one event asset ("events/Pressed") and one material shared by
// every box ("materials/Plain", grey), a main camera at (0, 0, -10) looking along +z, and
// helpers that place listeners and pressable objects and press the pointer on them.

#include "support/EngineFixture.h"

#include "game/toolkit/ClickMe.h"
#include "game/toolkit/EventResult.h"
#include "game/toolkit/GameEventsSO.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace toolkittest {

inline const volley::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
inline const std::vector<volley::Color> PALETTE{volley::Color::Red(), volley::Color::Green(), volley::Color::Blue()};

class AssetEventsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("build.json", R"({"scenes": []})");
        assets.Write("data/events/Pressed.json", R"({"type": "GameEventsSO"})");
        assets.Write("data/materials/Plain.json", R"({"type": "Material", "color": [0.5, 0.5, 0.5, 1]})");
        MakeEngine(assets.Path());
        pressed = &engine->Assets().Load<GameEventsSO>("events/Pressed");
        plain = &engine->Assets().Load<volley::Material>("materials/Plain");
        engine->GetInput().SetScreenSize(540, 960);
        volley::SceneNode& eye = engine->CreateNode("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetPosition(volley::Vec3{0, 0, -10});
        camera = &eye.AddComponent<volley::Camera>();
    }

    /// A grey box; with a palette, also an EventResult on `pressed`, enabled at once.
    volley::SceneNode& Box(const std::string& name, volley::Vec3 at = {}) {
        volley::SceneNode& node = engine->CreateNode(name);
        node.SetPosition(at);
        node.AddComponent<volley::MeshRenderer>().SetMaterial(plain);
        return node;
    }
    EventResult& Listener(const std::string& name, std::vector<volley::Color> palette) {
        volley::SceneNode& node = Box(name);
        node.SetActive(false);
        EventResult& result = node.AddComponent<EventResult>();
        result.OnVeskUp = pressed;
        result.rnd = std::move(palette);
        node.SetActive(true);
        return result;
    }
    static volley::Color ColorOf(const Component& component) {
        return component.GetComponent<volley::MeshRenderer>()->BaseColor();
    }

    /// A ball of radius 1 that raises `pressed` when pressed.
    ClickMe& Pressable(const std::string& name, volley::Vec3 at) {
        volley::SceneNode& node = engine->CreateNode(name);
        node.SetPosition(at);
        node.AddComponent<volley::SphereCollider>().SetRadius(1.0f);
        ClickMe& click = node.AddComponent<ClickMe>();
        click.OnVeskUp = pressed;
        return click;
    }
    /// A press and release of the primary pointer where `world` appears on the screen.
    void PressOn(volley::Vec3 world) {
        const volley::Vec3 screen = camera->WorldToScreenPoint(world);
        engine->GetInput().QueuePointerDown(volley::Vec2{screen.x, screen.y});
        Frames(1);
        engine->GetInput().QueuePointerUp(volley::Vec2{screen.x, screen.y});
        Frames(1);
    }
    int Errors() const { return log->Count(volley::LogChannel::LC_Error); }

    testsupport::TempDir assets;
    GameEventsSO* pressed = nullptr;
    volley::Material* plain = nullptr;
    volley::Camera* camera = nullptr;
};

} // namespace toolkittest
