/*
 * Builds and tears down the engine that each test runs in, and supplies the temporary folder and
 * the journaling component. SetUp registers the component types before it creates the engine,
 * which is handed the registry. Tests then step time by hand through Frames or DuringNextFrame.
 */
#include "support/EngineFixture.h"

#include "game/GameTypes.h"

#include "engine/data/FieldVisitor.h"

#include <atomic>
#include <fstream>
#include <random>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device entropy;
    // The counter separates folders within one process, the random number those of test processes
    // running at the same time.
    path = std::filesystem::temp_directory_path() /
           ("volley-test-" + std::to_string(entropy()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which must not happen in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void Recorder::Describe(volley::FieldVisitor& visitor) {
    visitor.Field("label", label);
}

void Recorder::Note(const char* call) {
    std::vector<std::string>* target = journal ? journal : defaultJournal;
    if (target) target->push_back(label + ":" + call);
    if (onCall) onCall(*this, call);
}

void RegisterTestTypes(volley::TypeRegistry& types) {
    types.RegisterComponent<Recorder>("Recorder");
}

void EngineTest::SetUp() {
    log = std::make_unique<volley::TestLogSink>();
    RegisterGameTypes(registry);
    RegisterTestTypes(registry);
    Recorder::defaultJournal = &journal;
    Recorder::recordPhysics = false;
    MakeEngine();
}

void EngineTest::TearDown() {
    // The engine goes first: recorders destroyed with it can still write to the default journal,
    // and the log sink outlives it.
    engine.reset();
    Recorder::defaultJournal = nullptr;
    log.reset();
}

void EngineTest::MakeEngine(const std::filesystem::path& assetsDir) {
    // Destroys the old engine before the new one is built, so two never exist together. Both use
    // the same data folder, so files saved there carry over within a test.
    engine.reset();
    volley::EngineConfig config;
    config.assetsDir = assetsDir;
    config.dataDir = temp.Path() / "data";
    config.registry = &registry;
    engine = std::make_unique<volley::Engine>(config);
}

void EngineTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->Frame(dt);
}

void EngineTest::DuringNextFrame(std::function<void()> action) {
    volley::SceneNode& node = engine->CreateNode("during next frame");
    auto& runner = node.AddComponent<Recorder>();
    runner.journal = &runnerJournal;
    runner.onCall = [this, action = std::move(action), done = false](Recorder& self, const char* call) mutable {
        // The runner also gets its other lifecycle calls here, so only OnUpdate counts. `done` is
        // set before the action runs, which limits it to one run even if the node is updated
        // again.
        if (done || std::string(call) != "OnUpdate") return;
        done = true;
        action();
        engine->Destroy(self.Node());
    };
    engine->Frame(FRAME);
}

Recorder& EngineTest::AddRecorder(const std::string& label, volley::SceneNode* parent) {
    volley::SceneNode& node = engine->CreateNode(label, parent);
    // Inactive until labelled, so the calls made on activation are journaled under `label` and not
    // under the default "r".
    node.SetActive(false);
    Recorder& recorder = node.AddComponent<Recorder>();
    recorder.label = label;
    node.SetActive(true);
    return recorder;
}

} // namespace testsupport
