#include "SceneView.h"

#include "game/ui/PauseButton.h"
#include "game/ui/SceneSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void SceneView::Draw(SDL_Renderer* renderer, int width, int height) {
    SceneSystem* system = SceneSystem::instance.UnsafeGet();
    const SceneTypes type = system ? system->sceneType : SceneTypes::None;
    switch (type) {
    case SceneTypes::Logo: SDL_SetRenderDrawColor(renderer, 28, 36, 58, 255); break;
    case SceneTypes::Loading: SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255); break;
    default: SDL_SetRenderDrawColor(renderer, 92, 140, 70, 255); break;
    }
    SDL_RenderClear(renderer);

    // Logo and loading scenes show their own canvases; only levels have a world to draw.
    if (type != SceneTypes::Logo && type != SceneTypes::Loading) world.Draw(renderer, width, height);
    ui.Draw(renderer, width, height);
    if (volley::Time::Paused()) DrawPause(renderer, width, height);
    SDL_RenderPresent(renderer);
}

const char* SceneView::PauseHint(PlayInput input, bool bTapArea) {
    switch (input) {
    case PlayInput::PI_None: return "";
    case PlayInput::PI_KeysAndMouse: return bTapArea ? "Click here or press P to continue" : "Press P to continue";
    case PlayInput::PI_Finger: return bTapArea ? "Tap here to continue" : "";
    case PlayInput::PI_AnyTouch: return "Tap to continue";
    }
    return "";
}

void SceneView::DrawPause(SDL_Renderer* renderer, int width, int height) {
    volley::Engine& engine = volley::Engine::Current();
    const PauseButton* button = engine.FindFirst<PauseButton>();
    if (button && !button->BandShown()) return; // the settings panel is open over the paused game
    const volley::SceneNode* band = button ? button->band.UnsafeGet() : nullptr;
    const volley::RectTransform* rect = band ? band->GetComponent<volley::RectTransform>() : nullptr;
    const bool bTapArea = rect && band->ActiveInHierarchy();
    pause.SetHint(PauseHint(playInput, bTapArea));
    if (!bTapArea) {
        pause.Draw(renderer, width, height); // a scene without the HUD's pause: the logo, the loading screen
        return;
    }
    // Engine screen pixels (y up, the Input's screen size) to the renderer's (y down).
    const volley::Input& input = engine.GetInput();
    const float scaleX = static_cast<float>(width) / static_cast<float>(std::max(1, input.ScreenWidth()));
    const float scaleY = static_cast<float>(height) / static_cast<float>(std::max(1, input.ScreenHeight()));
    const volley::Rect screen = rect->ScreenRect();
    const SDL_Rect at{static_cast<int>(std::lround(screen.x * scaleX)),
                      static_cast<int>(std::lround(static_cast<float>(height) - (screen.y + screen.height) * scaleY)),
                      static_cast<int>(std::lround(screen.width * scaleX)), static_cast<int>(std::lround(screen.height * scaleY))};
    pause.Draw(renderer, width, height, at);
}
