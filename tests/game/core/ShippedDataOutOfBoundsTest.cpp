// The shipped level data with one value made absurd, a required reference taken out or a node
// of the interface removed: each must stop the load, naming the file and the field, where it
// used to hang the load, throw while the game played on, or play a different game.

#include "support/EngineFixture.h"

#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

/// The first object below `value` (itself included) for which `match` holds, or null.
json* FindObjectIn(json& value, const std::function<bool(const json&)>& match) {
    if (value.is_object() && match(value)) return &value;
    if (value.is_object() || value.is_array()) {
        for (json& member : value)
            if (json* found = FindObjectIn(member, match)) return found;
    }
    return nullptr;
}

std::function<bool(const json&)> ComponentOfType(const std::string& type) {
    return [type](const json& object) { return object.value("type", json()).is_string() && object["type"] == type; };
}

struct DataEdit {
    const char* name;
    const char* file;                       // edited, below assets/
    std::function<void(json&)> edit;
    std::vector<std::string> named;         // each must appear in the load error
    const char* scene = "scenes/Level_01.json";
};

class ShippedDataOutOfBoundsTest : public testsupport::EngineTest {
protected:
    /// Copies the shipped assets, edits one file, builds an engine over them and loads the scene.
    std::string LoadLevelWith(const DataEdit& c) {
        testsupport::TempDir copy;
        const std::filesystem::path assets = copy.Path() / "assets";
        std::filesystem::copy(VOLLEY_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = assets / c.file;
        json document = json::parse(volley::ReadWholeFile(file).value());
        c.edit(document);
        volley::WriteFileAtomically(file, document.dump(1));
        MakeEngine(assets);
        EXPECT_FALSE(engine->LoadSceneFile(c.scene)) << c.name << " was accepted";
        const std::string error = engine->SceneLoadError();
        engine.reset();
        return error;
    }
};

TEST_F(ShippedDataOutOfBoundsTest, IsRefusedAtLoadNamingFileAndField) {
    const auto distributor = [](const char* field, json value) {
        return [field, value](json& level) {
            json* found = FindObjectIn(level, ComponentOfType("RandomDistributor"));
            ASSERT_NE(found, nullptr);
            (*found)[field] = value;
        };
    };
    const DataEdit cases[] = {
        // How the load that never ends was found; the radii also ended in bad_alloc.
        {"rejectionSamples 2^31 - 1", "scenes/Level_01.json", distributor("rejectionSamples", 2147483647),
         {"scenes/Level_01.json", "RandomDistributor.rejectionSamples", "must be 0 to 100"}},
        {"radius 0.002", "scenes/Level_01.json", distributor("radius", 0.002),
         {"scenes/Level_01.json", "RandomDistributor.radius", "grid cells"}},
        {"radius 0.0005", "scenes/Level_01.json", distributor("radius", 0.0005),
         {"scenes/Level_01.json", "RandomDistributor.radius", "grid cells"}},
        {"a wave of 2^31 - 1", "scenes/Level_01.json",
         [](json& level) { (*FindObjectIn(level, ComponentOfType("WaveSpawner")))["spawnAmount"] = 2147483647; },
         {"scenes/Level_01.json", "WaveSpawner.spawnAmount", "must be 0 to 10000"}},
        {"a particle burst of 2^31 - 1", "templates/EnemyDeathParticle.json",
         [](json& effect) { (*FindObjectIn(effect, ComponentOfType("ParticleSystem")))["burstCount"] = 2147483647; },
         {"templates/EnemyDeathParticle.json", "ParticleSystem.burstCount"}},
        // Without its template the neutral spawner made no archer, and a crowd of one lets a
        // wave end while all but one of its enemies are dead: level 1 was won with 3 kills.
        {"no archerPrefab", "scenes/Level_01.json",
         [](json& level) {
             json* spawner = FindObjectIn(level, ComponentOfType("ArcherSpawner"));
             ASSERT_NE(spawner, nullptr);
             spawner->erase("archerPrefab");
         },
         {"scenes/Level_01.json", "NeutralSpawner", "ArcherSpawner.archerPrefab", "missing"}},
        {"attackRange -1", "data/ArcherType.json", [](json& type) { type["attackRange"] = -1; },
         {"data/ArcherType.json", "attackRange", "must be 0 to 1000, got -1"}},
        // A node of the canvas the UI manager locates (level 1's hints refer to this one by
        // name, level 2 has none): the end-of-level buttons went unwired.
        {"no tutorial parent", "templates/GameCanvas.json",
         [](json& canvas) {
             json& restricted = canvas["children"][2]["children"][1]["children"];
             ASSERT_EQ(restricted[4]["name"], "TutorialParent");
             restricted.erase(4);
         },
         {"scenes/Level_02.json", "UIManager.gameCanvas", "the interface has no child 2/1/"}, "scenes/Level_02.json"},
    };
    // A load that still hung would meet the test's time limit.
    for (const DataEdit& c : cases) {
        const std::string error = LoadLevelWith(c);
        for (const std::string& part : c.named) EXPECT_NE(error.find(part), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
