// Every data file the game ships, damaged in a few typical ways, must be refused with an error
// naming it (and, for a value of the wrong type, the field), and nothing of it may be kept.
// The folder is read when the tests are listed, so a new file is covered without a change here.

#include "support/EngineFixture.h"

#include "engine/data/AssetStore.h"
#include "engine/data/DataError.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

enum class Damage { D_CutInHalf, D_FirstValueAnObject, D_LastValueAnObject, D_FirstComponentFieldAnObject };

const char* DamageName(Damage damage) {
    switch (damage) {
    case Damage::D_CutInHalf: return "CutInHalf";
    case Damage::D_FirstValueAnObject: return "FirstValueAnObject";
    case Damage::D_LastValueAnObject: return "LastValueAnObject";
    case Damage::D_FirstComponentFieldAnObject: return "FirstComponentFieldAnObject";
    }
    return "";
}

std::vector<std::string> ShippedFiles() {
    const std::filesystem::path root = VOLLEY_SOURCE_ASSETS;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

struct Leaf {
    json* value;
    std::string key;      // of the object member that holds it
    bool bComponentField; // inside a component's own fields (not its "type")
};

/// The string or number values of `value` in reading order (keys as the library sorts them).
void Leaves(json& value, const std::string& key, bool bInComponent, std::vector<Leaf>& out) {
    if (value.is_object()) {
        for (auto& [memberKey, member] : value.items()) Leaves(member, memberKey, bInComponent, out);
    } else if (value.is_array()) {
        for (json& element : value) {
            if (key == "components" && element.is_object()) {
                for (auto& [memberKey, member] : element.items()) Leaves(member, memberKey, memberKey != "type", out);
            } else {
                Leaves(element, key, bInComponent, out);
            }
        }
    } else if (value.is_string() || value.is_number()) {
        out.push_back(Leaf{&value, key, bInComponent});
    }
}

class DamagedShippedFileTest : public testsupport::EngineTest,
                               public testing::WithParamInterface<std::tuple<std::string, Damage>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::copy(VOLLEY_SOURCE_ASSETS, copy.Path() / "assets", std::filesystem::copy_options::recursive);
    }

    std::filesystem::path Assets() const { return copy.Path() / "assets"; }

    /// Damages the file; returns the key of the member whose value was replaced, if any.
    std::string DamageFile(const std::string& relative, Damage damage) const {
        const std::filesystem::path file = Assets() / relative;
        const std::string text = volley::ReadWholeFile(file).value();
        if (damage == Damage::D_CutInHalf) {
            volley::WriteFileAtomically(file, text.substr(0, text.size() / 2));
            return {};
        }
        json document = json::parse(text);
        std::vector<Leaf> leaves;
        Leaves(document, "", false, leaves);
        EXPECT_FALSE(leaves.empty()) << relative << " has no string or number to damage";
        if (leaves.empty()) return {};
        const Leaf* leaf = damage == Damage::D_LastValueAnObject ? &leaves.back() : &leaves.front();
        if (damage == Damage::D_FirstComponentFieldAnObject) {
            // Files without components get their first value damaged instead.
            auto field = std::find_if(leaves.begin(), leaves.end(), [](const Leaf& l) { return l.bComponentField; });
            if (field != leaves.end()) leaf = &*field;
        }
        *leaf->value = json{{"damaged", true}};
        volley::WriteFileAtomically(file, document.dump(2));
        return leaf->key;
    }

    /// Loads the file by its own reader, as the game would; the DataError it raised, if any.
    std::optional<volley::DataError> Load(const std::string& relative) {
        try {
            MakeEngine(Assets());
        } catch (const volley::DataError& error) {
            return error; // build.json and physics.json are read by the engine itself
        }
        const std::string folder = relative.substr(0, relative.find('/'));
        const std::string name = relative.substr(folder.size() + 1, relative.size() - folder.size() - 1 - 5);
        try {
            if (folder == "templates") engine->Assets().LoadTemplate(name);
            else if (folder == "data") engine->Assets().LoadAsset(name);
            else if (folder == "scenes") volley::NodeBuilder(engine->Assets(), Assets() / relative, -1).BuildAll();
            else ADD_FAILURE() << "no reader known for " << relative;
        } catch (const volley::DataError& error) {
            return error;
        }
        return std::nullopt;
    }

    testsupport::TempDir copy;
};

TEST_P(DamagedShippedFileTest, IsRefusedWholeNamingTheFileAndTheField) {
    const auto& [relative, damage] = GetParam();
    const std::string key = DamageFile(relative, damage);
    const std::optional<volley::DataError> error = Load(relative);
    ASSERT_TRUE(error) << relative << " was accepted";
    EXPECT_NE(error->File().find(relative), std::string::npos) << error->what();
    if (damage == Damage::D_CutInHalf) {
        EXPECT_NE(error->Message().find("not valid JSON"), std::string::npos) << error->what();
    } else {
        EXPECT_NE(error->FieldName().find(key), std::string::npos) << "the field \"" << key << "\": " << error->what();
    }

    // Nothing of it was kept: loading again meets the same fault, and a scene of the build
    // that cannot load leaves the one running in place.
    if (!engine) return;
    const std::string folder = relative.substr(0, relative.find('/'));
    const std::string name = relative.substr(folder.size() + 1, relative.size() - folder.size() - 1 - 5);
    if (folder == "templates") {
        EXPECT_THROW(engine->Assets().LoadTemplate(name), volley::DataError);
    }
    if (folder == "data") {
        EXPECT_THROW(engine->Assets().LoadAsset(name), volley::DataError);
    }
    if (folder == "scenes") {
        EXPECT_FALSE(engine->LoadSceneFile(relative));
        EXPECT_EQ(engine->ActiveScene().Name(), "Untitled");
        EXPECT_NE(engine->SceneLoadError().find(relative), std::string::npos) << engine->SceneLoadError();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, DamagedShippedFileTest,
    testing::Combine(testing::ValuesIn(ShippedFiles()),
                     testing::Values(Damage::D_CutInHalf, Damage::D_FirstValueAnObject, Damage::D_LastValueAnObject,
                                     Damage::D_FirstComponentFieldAnObject)),
    [](const testing::TestParamInfo<std::tuple<std::string, Damage>>& param) {
        std::string name = std::get<0>(param.param);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name + "_" + DamageName(std::get<1>(param.param));
    });

} // namespace
