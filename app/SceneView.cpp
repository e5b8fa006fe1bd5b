#include "SceneView.h"

#include "game/ui/SceneSystem.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"

#include <cmath>

namespace {
const char* FONT_PATHS[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

SceneView::SceneView() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        volley::Log::Warning(std::string("text disabled: ") + TTF_GetError());
        return;
    }
    for (const char* path : FONT_PATHS) {
        font = TTF_OpenFont(path, 28);
        if (font) break;
    }
    if (!font) volley::Log::Warning("text disabled: no font found (install fonts-dejavu-core)");
}

SceneView::~SceneView() {
    if (font) TTF_CloseFont(font);
}

void SceneView::DrawText(SDL_Renderer* renderer, const std::string& text, int centerX, int y, SDL_Color color) {
    if (!font || text.empty()) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_Rect target{centerX - surface->w / 2, y, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

void SceneView::Draw(SDL_Renderer* renderer, int width, int height) {
    SceneSystem* system = SceneSystem::instance.UnsafeGet();
    const SceneTypes type = system ? system->sceneType : SceneTypes::None;
    const SDL_Color white{245, 245, 240, 255};

    switch (type) {
    case SceneTypes::Logo: SDL_SetRenderDrawColor(renderer, 28, 36, 58, 255); break;
    case SceneTypes::Loading: SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255); break;
    default: SDL_SetRenderDrawColor(renderer, 92, 140, 70, 255); break;
    }
    SDL_RenderClear(renderer);

    if (type == SceneTypes::Logo) {
        DrawText(renderer, "VOLLEY", width / 2, height / 2 - 20, white);
    } else if (type == SceneTypes::Loading) {
        DrawText(renderer, "Loading", width / 2, height / 2 - 60, white);
        const int barWidth = width * 2 / 3;
        SDL_Rect frame{(width - barWidth) / 2, height / 2, barWidth, 16};
        SDL_SetRenderDrawColor(renderer, 70, 76, 90, 255);
        SDL_RenderFillRect(renderer, &frame);
        SDL_Rect fill = frame;
        fill.w = static_cast<int>(static_cast<float>(barWidth) * system->loadingProgress);
        SDL_SetRenderDrawColor(renderer, 230, 190, 80, 255);
        SDL_RenderFillRect(renderer, &fill);
    } else {
        world.Draw(renderer, width, height);
        ui.Draw(renderer, width, height);
    }
    SDL_RenderPresent(renderer);
}
