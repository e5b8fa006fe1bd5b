#include "FrontEnds.h"
#include "Interrupts.h"
#include "Screenshot.h"
#include "Autoplayer.h"
#include "StateHash.h"

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {
// 60 frames a second, as the window aims for.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

struct Stamped {
    double t;
    Autoplayer::Sent sent;
};

// An --input script (mouse source) of the events, timed so the script feeds each one in the
// frame the autoplayer queued it: %.17g gives the time back bit for bit, %.9g the position.
bool WriteRecording(const std::filesystem::path& path, const std::vector<Stamped>& events) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "w"), &std::fclose);
    if (!file) return false;
    std::fprintf(file.get(), "{\"source\": \"mouse\",\n \"events\": [");
    const char* names[] = {"down", "move", "up"};
    for (size_t i = 0; i < events.size(); ++i) {
        const Stamped& e = events[i];
        std::fprintf(file.get(), "%s\n  {\"t\": %.17g, \"%s\": [%.9g, %.9g]}", i ? "," : "", e.t,
                     names[static_cast<int>(e.sent.kind)], static_cast<double>(e.sent.at.x),
                     static_cast<double>(e.sent.at.y));
    }
    std::fprintf(file.get(), "\n ]}\n");
    return std::fflush(file.get()) == 0;
}
} // namespace

int RunHeadless(const Options& options) {
    volley::Engine& engine = volley::Engine::Current();
    engine.GetInput().SetScreenSize(options.screenWidth, options.screenHeight);
    Autoplayer autoplayer;
    autoplayer.SetShops(options.autoplayShop);
    std::optional<volley::ScriptedInput> script;
    if (!options.input.empty()) script = volley::ScriptedInput::Load(options.input);
    std::vector<Autoplayer::Sent> sent;
    std::vector<Stamped> recorded;
    if (!options.record.empty()) autoplayer.RecordInto(&sent);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> hashes(nullptr, &std::fclose);
    if (!options.stateHashes.empty()) {
        hashes.reset(std::fopen(options.stateHashes.string().c_str(), "w"));
        if (!hashes) {
            volley::Log::Error("cannot write the state hashes to " + options.stateHashes.string());
            return 1;
        }
    }
    // Counted in frames, not summed floats, so --seconds 3 is exactly 180 frames; unscaled, so a
    // run still ends (and a screenshot is still taken) while the game stands still after a loss.
    auto framesFor = [](double seconds) { return static_cast<long long>(seconds / HEADLESS_FRAME + 0.5); };
    const long long frames = options.seconds ? framesFor(*options.seconds) : -1;
    const long long atFrame = options.at ? framesFor(*options.at) : -1;
    for (long long frame = 0; (frames < 0 || frame < frames) && !Interrupts::Requested() && !engine.QuitRequested(); ++frame) {
        if (atFrame >= 0 && frame >= atFrame) break;
        if (script) script->Feed(engine.GetInput(), static_cast<double>(volley::Time::UnscaledTime() + HEADLESS_FRAME));
        if (options.autoplay) autoplayer.Drive(engine);
        for (const Autoplayer::Sent& event : sent) recorded.push_back({volley::Time::UnscaledTime() + HEADLESS_FRAME, event});
        sent.clear();
        engine.Frame(HEADLESS_FRAME);
        if (hashes) std::fprintf(hashes.get(), "%016" PRIx64 "\n", StateHash::Of(engine));
        // Nothing would ever replace the scene that asked for the broken one.
        if (!engine.SceneLoadError().empty()) {
            volley::Log::Error("stopping: a scene could not be loaded");
            return EXIT_DATA_ERROR;
        }
    }
    Interrupts::Ending();
    if (hashes && std::fflush(hashes.get()) != 0) {
        volley::Log::Error("cannot write the state hashes to " + options.stateHashes.string());
        return 1;
    }
    if (!options.record.empty() && !WriteRecording(options.record, recorded)) {
        volley::Log::Error("cannot write the recording to " + options.record.string());
        return 1;
    }
    if (!options.screenshot.empty()) return WriteScreenshot(options.screenshot, options.screenWidth, options.screenHeight) ? 0 : 1;
    return 0;
}
