// One frame of a crowded level drawn through the software renderer, as a screenshot draws it:
// the first level with its whole HUD, 50 archers and 30 enemies, each with its health bar.
// With the label cache on (the game's setting) and off (every label rasterised each frame);
// BM_LevelFrame is the whole picture, BM_UiPass the user interface alone.
//
// Everything comes from the real level scene and the real templates, so a HUD or health bar
// added to the data shows up here by itself. Only when the data has none yet does the
// benchmark add stand-ins in code (counted in "stand_ins"): the level HUD's labels and fill,
// and a small world-space bar over each character.

#include "GameConfig.h"

#include "app/SceneView.h"
#include "app/Screenshot.h"

#include "game/GameTypes.h"
#include "game/save/SaveableAssets.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using volley::Canvas;
using volley::CanvasRenderMode;
using volley::Color;
using volley::Engine;
using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FIRST_LEVEL = 2; // build index
constexpr int ARCHERS = 50;
constexpr int ENEMIES = 30;

bool HasWorldCanvas(const SceneNode& node) {
    for (const Canvas* canvas : node.GetComponents<Canvas>())
        if (canvas->RenderMode() == CanvasRenderMode::CRM_WorldSpace) return true;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (HasWorldCanvas(node.Child(i))) return true;
    return false;
}

SceneNode& UiBox(Engine& engine, SceneNode& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    SceneNode& node = engine.CreateNode("StandIn", &parent);
    auto& rect = node.AddComponent<volley::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

void StandInLabel(Engine& engine, SceneNode& canvas, Vec2 anchor, Vec2 position, const std::string& text, float size) {
    SceneNode& node = UiBox(engine, canvas, anchor, anchor, position, {700, size * 1.6f});
    auto& label = node.AddComponent<volley::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
}

/// The HUD the level canvas is getting: wave counter, banner, countdown, progress fill, wall
/// percentage and coin count.
int AddStandInHud(Engine& engine, SceneNode& canvas) {
    StandInLabel(engine, canvas, {0.5f, 0.9f}, {0, 0}, "Wave <b>2</b>/3", 56);
    StandInLabel(engine, canvas, {0.5f, 0.7f}, {0, 0}, "<size=140%><color=yellow>WAVE 2</color></size>\nget ready", 72);
    StandInLabel(engine, canvas, {0.5f, 0.84f}, {0, 0}, "Next wave in <b>12</b>", 44);
    StandInLabel(engine, canvas, {0.2f, 0.96f}, {0, 0}, "Wall <color=#80ff80>100%</color>", 40);
    StandInLabel(engine, canvas, {0.8f, 0.96f}, {0, 0}, "<color=orange>\u25cf</color> 1250", 40);
    SceneNode& track = UiBox(engine, canvas, {0.5f, 0.88f}, {0.5f, 0.88f}, {0, 0}, {800, 30});
    track.AddComponent<volley::Image>().SetColor(Color{0, 0, 0, 0.5f});
    SceneNode& fill = UiBox(engine, track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& image = fill.AddComponent<volley::Image>();
    image.SetFillMethod(volley::ImageFillMethod::IFM_Horizontal);
    image.SetFillAmount(0.4f);
    return 7;
}

/// A small world-space bar over a character: background and horizontal fill.
void AddStandInHealthBar(Engine& engine, SceneNode& character) {
    SceneNode& bar = engine.CreateNode("HealthBar", &character);
    auto& canvas = bar.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::CRM_WorldSpace);
    canvas.SetReferenceResolution({1.2f, 0.18f});
    bar.SetLocalScale({1, 1, 1});
    bar.SetLocalPosition({0, 2.3f, 0});
    bar.SetRotation(volley::Quat::Identity()); // face the camera whichever way the character looks
    SceneNode& back = UiBox(engine, bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.AddComponent<volley::Image>().SetColor(Color{0.1f, 0.1f, 0.1f, 0.8f});
    SceneNode& front = UiBox(engine, bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& fill = front.AddComponent<volley::Image>();
    fill.SetColor(Color{0.9f, 0.2f, 0.2f, 1});
    fill.SetFillMethod(volley::ImageFillMethod::IFM_Horizontal);
    fill.SetFillAmount(0.7f);
}

/// The first level, crowded, a few frames in.
class CrowdedLevel {
public:
    CrowdedLevel() {
        volley::Log::SetStderr(false);
        engine = std::make_unique<Engine>(FreshGameConfig(registry, dataDir));
        Talvik::SaveSystem::LoadSaveableAssets(engine->Assets());
        engine->GetInput().SetScreenSize(Screenshot::WIDTH, Screenshot::HEIGHT);
        engine->LoadScene(FIRST_LEVEL);

        volley::AssetStore& assets = engine->Assets();
        std::vector<SceneNode*> characters;
        for (int i = 0; i < ARCHERS; ++i) {
            // A loose block around the player, where the crowd gathers.
            const Vec3 at{static_cast<float>(i % 10 - 5) * 0.9f, 0, -5.0f + static_cast<float>(i / 10 - 2) * 0.9f};
            characters.push_back(&engine->Instantiate(assets.LoadTemplate("Archer"), at, volley::Quat::Identity()));
        }
        for (int i = 0; i < ENEMIES; ++i) {
            const Vec3 at{static_cast<float>(i % 6 - 3) * 3.0f, 0, 6.0f + static_cast<float>(i / 6) * 3.0f};
            const char* kind = i % 3 == 2 ? "RangedEnemy" : "MeleeEnemy";
            characters.push_back(&engine->Instantiate(assets.LoadTemplate(kind), at, volley::Quat::Euler(0, 180, 0)));
        }
        for (SceneNode* character : characters) {
            if (HasWorldCanvas(*character)) continue;
            AddStandInHealthBar(*engine, *character);
            ++standIns;
        }

        int hudLabels = 0;
        Canvas* hud = nullptr;
        for (Canvas* canvas : engine->FindAll<Canvas>()) {
            if (!canvas->IsRoot() || canvas->RenderMode() != CanvasRenderMode::CRM_ScreenSpaceOverlay) continue;
            if (!hud) hud = canvas;
            hudLabels += CountLabels(canvas->Node());
        }
        // The level HUD before it grows: one wave line and the joystick.
        if (hud && hudLabels < 3) standIns += AddStandInHud(*engine, hud->Node());

        for (int i = 0; i < 10; ++i) engine->Frame(FRAME);
        for (Canvas* canvas : engine->FindAll<Canvas>()) {
            if (!canvas->IsRoot()) continue;
            labels += CountLabels(canvas->Node());
            if (canvas->RenderMode() == CanvasRenderMode::CRM_WorldSpace) ++worldCanvases;
        }
    }
    ~CrowdedLevel() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
        volley::Log::SetStderr(true);
    }

    void Report(benchmark::State& state) const {
        state.counters["labels"] = labels;
        state.counters["world_canvases"] = worldCanvases;
        state.counters["stand_ins"] = standIns;
    }

private:
    static int CountLabels(const SceneNode& node) {
        int count = static_cast<int>(node.GetComponents<volley::TextLabel>().size());
        for (size_t i = 0; i < node.ChildCount(); ++i) count += CountLabels(node.Child(i));
        return count;
    }

    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "volley-ui-bench";
    volley::TypeRegistry registry;
    std::unique_ptr<Engine> engine;
    int standIns = 0;
    int labels = 0;
    int worldCanvases = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    CrowdedLevel level;
    Screenshot shot;
    SceneView view; // after shot: its textures go before the renderer
    view.Ui().SetTextCacheEnabled(state.range(0) != 0);
    for (auto _ : state) {
        shot.Draw(view);
        benchmark::DoNotOptimize(shot.Surface()->pixels);
    }
    level.Report(state);
}
BENCHMARK(BM_LevelFrame)->ArgName("text_cache")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UiPass(benchmark::State& state) {
    CrowdedLevel level;
    Screenshot shot;
    UiRenderer ui;
    ui.SetTextCacheEnabled(state.range(0) != 0);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(shot.Renderer(), 92, 140, 70, 255);
        SDL_RenderClear(shot.Renderer());
        ui.Draw(shot.Renderer(), Screenshot::WIDTH, Screenshot::HEIGHT);
        benchmark::DoNotOptimize(shot.Surface()->pixels);
    }
    level.Report(state);
}
BENCHMARK(BM_UiPass)->ArgName("text_cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
