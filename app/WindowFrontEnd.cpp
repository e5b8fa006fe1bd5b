#include "AudioDevice.h"
#include "ErrorScreen.h"
#include "FrontEnds.h"
#include "Interrupts.h"
#include "SceneView.h"
#include "Screenshot.h"
#include "Autoplayer.h"
#include "BrowserPage.h"

#include "engine/core/Engine.h"
#include "engine/data/DataError.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
constexpr int WINDOW_WIDTH = 540;
constexpr int WINDOW_HEIGHT = 960;
// Rasteriser threads of Mesa's software GL (see RunWindow).
constexpr const char* SOFTWARE_GL_THREADS = "1";

// SDL's window y runs down; the engine's screen y runs up.
volley::Vec2 ToScreen(float x, float y, int height) {
    return volley::Vec2{x, static_cast<float>(height) - y};
}

// CPU seconds of the whole process so far: every thread (the GL driver's too), user and system.
struct CpuTime {
    double user = 0.0, system = 0.0;
    static CpuTime Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
        return CpuTime{seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }
};

// One window frame at a time, so the native loop and the browser's frames share every step.
class WindowLoop {
public:
    WindowLoop(const Options& runOptions, SDL_Window* runWindow, SDL_Renderer* runRenderer)
        : options(runOptions), window(runWindow), renderer(runRenderer), engine(volley::Engine::Current()),
          last(SDL_GetPerformanceCounter()), first(last), cpuAtStart(CpuTime::Now()) {
        if (!options.input.empty()) script = volley::ScriptedInput::Load(options.input);
        autoplayer.SetTapsNextLevel(options.autoplayTapsNext);
        autoplayer.SetShops(options.autoplayShop);
    }

    /// Handles the pending events and plays and draws one frame; false once the run is over.
    bool Step() {
        volley::Input& input = engine.GetInput();
        int width = WINDOW_WIDTH, height = WINDOW_HEIGHT;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        input.SetScreenSize(width, height);
        // Mouse positions come in window units, which are larger than pixels on high-density
        // screens (a browser's devicePixelRatio); fingers come as fractions of the window.
        int windowWidth = width, windowHeight = height;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        const float pixelsX = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
        const float pixelsY = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
        SDL_Event event;
        BrowserPage::BeforeFrame();
        while (SDL_PollEvent(&event)) {
            if (BrowserPage::TakesEvent(event)) continue;
            switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                const volley::PointerButton button = event.button.button == SDL_BUTTON_RIGHT
                                                         ? volley::PointerButton::PB_Secondary
                                                         : volley::PointerButton::PB_Primary;
                if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
                bFingerPlays = false;
                const volley::Vec2 at = ToScreen(static_cast<float>(event.button.x) * pixelsX, static_cast<float>(event.button.y) * pixelsY, height);
                if (event.type == SDL_MOUSEBUTTONDOWN) input.QueueButtonDown(button, at);
                else input.QueueButtonUp(button, at);
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                input.QueuePointerMove(ToScreen(static_cast<float>(event.motion.x) * pixelsX, static_cast<float>(event.motion.y) * pixelsY, height));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int finger = static_cast<int>(event.tfinger.fingerId);
                const volley::Vec2 at = ToScreen(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), height);
                if (event.type == SDL_FINGERDOWN) {
                    input.QueueTouchDown(finger, at);
                    bFingerPlays = true;
                } else if (event.type == SDL_FINGERMOTION) input.QueueTouchMove(finger, at);
                else input.QueueTouchUp(finger, at);
                break;
            }
            case SDL_KEYDOWN: // the pause keys; the engine toggles the pause
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE) input.QueueKeyDown(volley::Key::K_Escape);
                if (event.key.keysym.sym == SDLK_p) input.QueueKeyDown(volley::Key::K_P);
                break;
            default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        const float dt = std::min(static_cast<float>(measured), volley::Time::MAX_FRAME_TIME);
        // --speed: more frames of the same length, so the game plays as at speed 1, only sooner.
        for (int frame = 0; frame < options.speed; ++frame) {
            if (script) script->Feed(input, static_cast<double>(volley::Time::UnscaledTime() + dt));
            if (options.autoplay) autoplayer.Drive(engine);
            engine.Frame(dt);
            audio->Pump();
            if (!engine.SceneLoadError().empty() && !ErrorScreen::Label(engine)) {
                ErrorScreen::Show(engine, engine.SceneLoadError());
                exitCode = EXIT_DATA_ERROR;
            }
            elapsed += dt;
        }
        view->SetPlayInput(BrowserPage::WaitsForTouch() ? PlayInput::PI_AnyTouch
                           : bFingerPlays             ? PlayInput::PI_Finger
                                                      : PlayInput::PI_KeysAndMouse);
        view->Draw(renderer, width, height);
        ++framesDrawn;
        if (options.seconds && elapsed >= *options.seconds) running = false;
        // Unscaled, like --seconds: the lose screen pauses game time.
        if (options.at && elapsed >= *options.at) running = false;
        return running && !engine.QuitRequested() && !Interrupts::Requested();
    }

    /// Takes the screenshot asked for and closes the window; returns the exit code.
    int Finish() {
        Interrupts::Ending();
        if (options.frameStats) PrintFrameStats();
        view.reset(); // its caches hold textures of the window's renderer
        audio.reset(); // before SDL_Quit
        // The window's own size, so the picture is laid out as the window was (--screen, a
        // resize); a minimised window has none.
        const volley::Input& screen = engine.GetInput();
        const bool sized = screen.ScreenWidth() > 0 && screen.ScreenHeight() > 0;
        if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot, sized ? screen.ScreenWidth() : Screenshot::WIDTH,
                                                            sized ? screen.ScreenHeight() : Screenshot::HEIGHT))
            exitCode = 1;
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return exitCode;
    }

private:
    void PrintFrameStats() const {
        const CpuTime now = CpuTime::Now();
        const double wall = static_cast<double>(SDL_GetPerformanceCounter() - first) / static_cast<double>(SDL_GetPerformanceFrequency());
        const double frames = static_cast<double>(std::max<uint64_t>(framesDrawn, 1));
        const double user = now.user - cpuAtStart.user, system = now.system - cpuAtStart.system;
        SDL_RendererInfo info{};
        const char* driver = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
        char line[256];
        std::snprintf(line, sizeof line,
                      "window frames: %llu in %.1f s = %.1f fps, CPU %.2f ms per frame (user %.2f, system %.2f) = %.0f %% of a core, renderer %s",
                      static_cast<unsigned long long>(framesDrawn), wall, wall > 0.0 ? static_cast<double>(framesDrawn) / wall : 0.0,
                      1000.0 * (user + system) / frames, 1000.0 * user / frames, 1000.0 * system / frames,
                      wall > 0.0 ? 100.0 * (user + system) / wall : 0.0, driver);
        volley::Log::Info(line);
    }

    Options options;
    SDL_Window* window;
    SDL_Renderer* renderer;
    volley::Engine& engine;
    std::optional<SceneView> view{std::in_place};
    std::optional<AudioDevice> audio{std::in_place}; // the window's sound; a headless run has none
    Autoplayer autoplayer;
    std::optional<volley::ScriptedInput> script;
    Uint64 last;
    Uint64 first; // for --frame-stats
    CpuTime cpuAtStart;
    uint64_t framesDrawn = 0;
    double elapsed = 0.0;
    bool running = true;
    bool bFingerPlays = false; // the last press was a finger's: the pause hint says tap
    int exitCode = 0; // a scene that could not load ends the run with EXIT_DATA_ERROR
};
} // namespace

int RunWindow(const Options& options) {
#ifndef __EMSCRIPTEN__
    // Mesa's software GL (llvmpipe: no GPU, or a virtual display) starts a rasteriser thread
    // per core and wakes them all each frame, which for a frame this size costs more CPU than
    // they share out. One thread draws a busy level of the 540 x 960 window in a quarter of a
    // frame; a much larger window may want more, and the user's own setting wins. Other GL
    // drivers never read it.
    setenv("LP_NUM_THREADS", SOFTWARE_GL_THREADS, 0);
#endif
    // Batching stays on when SDL_RENDER_DRIVER picks a driver (SDL turns it off then): we
    // never call the graphics API behind SDL's back.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        volley::Log::Error(std::string("cannot open a window: ") + SDL_GetError() + "; use --headless");
        return 1;
    }
    // A finger arrives as finger events; the mouse events SDL makes from it are skipped below,
    // and no touch is made from the mouse, so nothing is counted twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Window* window = SDL_CreateWindow("Volley", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screenWidth,
                                          options.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        volley::Log::Error(std::string("cannot open a window: ") + SDL_GetError() + "; use --headless");
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        // Without it the loop draws as fast as it can and takes a whole core; SDL paces a
        // renderer that cannot wait for the display itself to the display's rate.
        if (renderer && SDL_RenderSetVSync(renderer, 1) != 0)
            volley::Log::Warning(std::string("the window's frames are not paced: ") + SDL_GetError());
    }
    if (!renderer) {
        volley::Log::Error(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

#ifdef __EMSCRIPTEN__
    BrowserPage::Install();
    // The browser hands out the frames, after this call has unwound: the loop lives on the heap.
    auto* loop = new WindowLoop(options, window, renderer);
    // fps 0: one step per animation frame of the browser; the call never returns.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* running = static_cast<WindowLoop*>(arg);
            try {
                if (running->Step()) return;
            } catch (const volley::DataError& error) {
                // As main does for the native loop: a broken data file ends the run.
                volley::Log::Error(error.what());
            }
            emscripten_cancel_main_loop();
            running->Finish();
            delete running;
        },
        loop, 0, 1);
    return 0;
#else
    WindowLoop loop(options, window, renderer);
    while (loop.Step()) {
    }
    return loop.Finish();
#endif
}
