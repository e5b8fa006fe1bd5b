#include "FrontEnds.h"
#include "SceneView.h"
#include "Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

#include <SDL.h>

#include <algorithm>

namespace {
constexpr int WINDOW_WIDTH = 540;
constexpr int WINDOW_HEIGHT = 960;

// SDL's window y runs down; the engine's screen y runs up.
volley::Vec2 ToScreen(float x, float y, int height) {
    return volley::Vec2{x, static_cast<float>(height) - y};
}
} // namespace

int RunWindow(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        volley::Log::Error(std::string("cannot open a window: ") + SDL_GetError() + "; use --headless");
        return 1;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as finger events
    SDL_Window* window = SDL_CreateWindow("Volley", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH,
                                          WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        volley::Log::Error(std::string("cannot open a window: ") + SDL_GetError() + "; use --headless");
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        volley::Log::Error(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    volley::Engine& engine = volley::Engine::Current();
    volley::Input& input = engine.GetInput();
    int exitCode = 0;
    {
        SceneView view;
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0.0;
        bool running = true;
        SDL_FingerID activeFinger = 0;
        bool fingerDown = false;
        while (running && !engine.QuitRequested()) {
            int width = WINDOW_WIDTH, height = WINDOW_HEIGHT;
            SDL_GetRendererOutputSize(renderer, &width, &height);
            input.SetScreenSize(width, height);
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        input.QueuePointerDown(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), height));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        input.QueuePointerUp(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), height));
                    break;
                case SDL_MOUSEMOTION:
                    input.QueuePointerMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), height));
                    break;
                case SDL_FINGERDOWN:
                    if (!fingerDown) {
                        fingerDown = true;
                        activeFinger = event.tfinger.fingerId;
                        input.QueuePointerDown(ToScreen(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), height));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (fingerDown && event.tfinger.fingerId == activeFinger)
                        input.QueuePointerMove(ToScreen(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), height));
                    break;
                case SDL_FINGERUP:
                    if (fingerDown && event.tfinger.fingerId == activeFinger) {
                        fingerDown = false;
                        input.QueuePointerUp(ToScreen(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), height));
                    }
                    break;
                default: break;
                }
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double measured = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            const float dt = std::min(static_cast<float>(measured), volley::Time::MAX_FRAME_TIME);
            engine.Frame(dt);
            elapsed += dt;
            view.Draw(renderer, width, height);
            if (options.seconds && elapsed >= *options.seconds) running = false;
        }
    }
    if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot)) exitCode = 1;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}
