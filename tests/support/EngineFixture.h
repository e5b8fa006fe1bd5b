#pragma once
// A fresh engine per test, with the game's types registered, a log sink that records lines,
// and a temporary folder for assets and per-user data.

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/TestLogSink.h"
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr float FRAME = 1.0f / 60.0f;

/// A unique folder under the system temp dir, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }
    /// Writes `text` to a file below the folder, creating parent folders.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path;
};

/// Records its lifecycle calls as "label:Call" into a shared journal.
class Recorder : public volley::Component {
public:
    void Describe(volley::FieldVisitor& visitor) override;
    std::string label = "r";
    std::vector<std::string>* journal = nullptr;
    std::function<void(Recorder&, const char*)> onCall;
    static inline std::vector<std::string>* defaultJournal = nullptr;
    /// Physics steps come in numbers that depend on leftover time; journal them only when asked.
    static inline bool recordPhysics = false;

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnPhysicsStep() override {
        if (recordPhysics) Note("OnPhysicsStep");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* call);
};

/// Registers the test-only component types.
void RegisterTestTypes(volley::TypeRegistry& registry);

class EngineTest : public ::testing::Test {
protected:
    static constexpr float FRAME = testsupport::FRAME;

    void SetUp() override;
    void TearDown() override;

    /// Builds an engine over `assetsDir` (may be empty).
    void MakeEngine(const std::filesystem::path& assetsDir = {});
    void Frames(int count, float dt = FRAME);
    volley::Engine& GetEngine() { return *engine; }
    /// Runs `action` from inside the next frame's updates, as a button click or a game event would.
    void DuringNextFrame(std::function<void()> action);
    /// An active node in the active scene carrying a Recorder labelled `label`.
    Recorder& AddRecorder(const std::string& label, volley::SceneNode* parent = nullptr);

    TempDir temp;
    volley::TypeRegistry registry;
    std::unique_ptr<volley::Engine> engine;
    std::unique_ptr<volley::TestLogSink> log;
    std::vector<std::string> journal;
    std::vector<std::string> runnerJournal;
};

} // namespace testsupport
