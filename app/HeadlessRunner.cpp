#include "FrontEnds.h"
#include "Screenshot.h"
#include "Autoplayer.h"

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"

#include <atomic>
#include <csignal>
#include <optional>

namespace {
std::atomic<bool> interrupted{false};
void OnInterrupt(int) {
    interrupted = true;
}
// 60 frames a second, as the window aims for.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
} // namespace

int RunHeadless(const Options& options) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    volley::Engine& engine = volley::Engine::Current();
    Autoplayer autoplayer;
    std::optional<volley::ScriptedInput> script;
    if (!options.input.empty()) script = volley::ScriptedInput::Load(options.input);
    // Counted in frames, not summed floats, so --seconds 3 is exactly 180 frames; unscaled, so a
    // run still ends (and a screenshot is still taken) while the game stands still after a loss.
    auto framesFor = [](double seconds) { return static_cast<long long>(seconds / HEADLESS_FRAME + 0.5); };
    const long long frames = options.seconds ? framesFor(*options.seconds) : -1;
    const long long atFrame = options.at ? framesFor(*options.at) : -1;
    for (long long frame = 0; (frames < 0 || frame < frames) && !interrupted && !engine.QuitRequested(); ++frame) {
        if (atFrame >= 0 && frame >= atFrame) break;
        if (script) script->Feed(engine.GetInput(), static_cast<double>(volley::Time::UnscaledTime() + HEADLESS_FRAME));
        if (options.autoplay) autoplayer.Drive(engine);
        engine.Frame(HEADLESS_FRAME);
        // Nothing would ever replace the scene that asked for the broken one.
        if (!engine.SceneLoadError().empty()) {
            volley::Log::Error("stopping: a scene could not be loaded");
            return EXIT_DATA_ERROR;
        }
    }
    if (!options.screenshot.empty()) return WriteScreenshot(options.screenshot) ? 0 : 1;
    return 0;
}
