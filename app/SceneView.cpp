/*
 * Draws one whole frame: a background colour chosen by scene type, then the world, the user
 * interface and the pause label, and presents it. The order of the calls is the layering, since
 * later passes cover earlier ones.
 */
#include "SceneView.h"

#include "game/ui/SceneSystem.h"

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

void SceneView::Draw(SDL_Renderer* renderer, int width, int height) {
    SceneSystem* system = SceneSystem::instance.UnsafeGet();
    // Without a scene system the type is None, which is drawn like a level.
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
    if (volley::Time::Paused()) pause.Draw(renderer, width, height);
    SDL_RenderPresent(renderer);
}
