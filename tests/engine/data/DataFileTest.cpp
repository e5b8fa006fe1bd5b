#include "support/EngineFixture.h"

#include "engine/data/AsyncSceneLoad.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <functional>

using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

// The values leave a gap on purpose of the check: "Angry" is second in the name table but has the
// value 3, so a reader that stored the position in the table would give 1 and fail the comparison
// with M_Angry.
enum class Mood { M_Calm = 0, M_Angry = 3 };
// The table is static, so the returned span stays valid after the call. Its order is also the
// order in which the rejection message lists the allowed names, "Calm, Angry".
std::span<const volley::EnumName> DescribeEnum(Mood) {
    static constexpr volley::EnumName names[] = {{"Calm", 0}, {"Angry", 3}};
    return names;
}

// A plain struct rather than a component, used both as a list element and as a single field. The
// names given here become the last part of an error path, as in "Everything.spots[0].weight".
struct Spot {
    volley::Vec3 at;
    float weight = 1.0f;
    volley::Ref<volley::SceneNode> marker;
    void Describe(volley::FieldVisitor& v) {
        v.Field("at", at);
        v.Field("weight", weight);
        v.Field("marker", marker);
    }
};

// Every kind of field the data files support, with defaults.
class Everything : public volley::Component {
public:
    // The strings are the JSON keys and the names that errors report, so renaming one means
    // changing the test data and the expected messages too. A key that is not visited here, such
    // as "sped", is refused as an unknown field. Key and member may differ: "main" fills mainSpot.
    void Describe(volley::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("title", title);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("mood", mood);
        v.Field("target", target);
        v.Field("recorder", recorder);
        v.Field("material", material);
        v.Field("spawn", spawn);
        v.Field("spots", spots);
        v.Field("names", names);
        v.Field("main", mainSpot);
    }
    bool flag = false;
    // The defaults here differ from the values in good.json (7 against -3, 2.5 against 4 for
    // speed), so a field the reader skipped would show up in the comparison.
    int count = 7;
    float speed = 2.5f;
    std::string title = "default";
    volley::Vec3 offset;
    volley::Quat turn;
    volley::Color tint = volley::Color::White();
    Mood mood = Mood::M_Calm;
    volley::Ref<volley::SceneNode> target;
    volley::Ref<Recorder> recorder;
    volley::Ref<volley::Material> material;
    volley::Ref<volley::Template> spawn;
    std::vector<Spot> spots;
    std::vector<std::string> names;
    Spot mainSpot;
};

// Declared bounds, required references and a check once the file is resolved.
class Bounded : public volley::Component {
public:
    void Describe(volley::FieldVisitor& v) override {
        v.Field("count", count, volley::Range{0, 10});
        v.Field("speed", speed, volley::Range{-1.0f, 1.0f});
        v.Field("size", size, volley::Range{0.0f, 5.0f});
        v.Field("spawn", spawn, volley::Required);
        v.Field("target", target, volley::Required);
    }
    void CheckLoaded(volley::FieldVisitor& v) override {
        if (target && target->ChildCount() == 0) v.Refuse("target", "needs a child");
    }
    int count = 0;
    float speed = 0.0f;
    volley::Vec2 size;
    volley::Ref<volley::Template> spawn;
    volley::Ref<volley::SceneNode> target;
};

class DataFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry.RegisterComponent<Everything>("Everything");
        registry.RegisterComponent<Bounded>("Bounded");
        assets.Write("build.json", R"({"scenes": ["scenes/good.json", "scenes/bad.json"], "layers": ["Default", "Crowd"]})");
        assets.Write("data/red.json", R"({"type": "Material", "color": "#ff0000"})");
        assets.Write("templates/orb.json", R"({"name": "Orb", "components": [{"type": "Recorder", "label": "orb"}]})");
        assets.Write("scenes/good.json", R"({"name": "Good", "nodes": [
            {"name": "Holder", "layer": "Crowd", "rotation": [0, 90, 0], "components": [{"type": "Everything",
              "flag": true, "count": -3, "speed": 4, "title": "t", "offset": [1, 2, 3], "tint": [0, 1, 0],
              "mood": "Angry", "target": "Holder/Child", "recorder": "Holder/Child", "material": "red",
              "spawn": "orb", "spots": [{"at": [1, 0, 0], "marker": "Holder"}, {"weight": 3}],
              "names": ["a", "b"], "main": {"weight": 0.5}}],
             "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child"}]}]}]})");
        MakeEngine(assets.Path());
    }

    /// Loads `nodeJson` as the only node of a scene and returns the error it raised.
    std::string Reject(const std::string& nodeJson) {
        // Replaces the file behind build index 1, so each call loads new content through the same
        // index.
        assets.Write("scenes/bad.json", R"({"nodes": [)" + nodeJson + "]}");
        engine->LoadScene(1);
        const auto& lines = log->Lines();
        // The last log line is taken as the error. The caller has to clear the log beforehand, or
        // a load that logged nothing would return a line left from earlier.
        return lines.empty() ? std::string("(no error)") : lines.back().text;
    }

    testsupport::TempDir assets;
};

TEST_F(DataFileTest, ReadsEveryFieldKindAndResolvesReferences) {
    engine->LoadScene(0);
    // Stops here with the first log line if the load failed, since the lookups below would only
    // report a missing node.
    ASSERT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << log->Lines().front().text;
    volley::SceneNode* holder = engine->ActiveScene().Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Layer(), 1);
    // The rotation [0, 90, 0] is in degrees about the y axis, and a quarter turn takes forward to
    // right.
    EXPECT_EQ(holder->Forward(), volley::Vec3::Right());
    auto* e = holder->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -3);
    EXPECT_FLOAT_EQ(e->speed, 4.0f);
    EXPECT_EQ(e->offset, (volley::Vec3{1, 2, 3}));
    EXPECT_EQ(e->mood, Mood::M_Angry);
    // The path "Holder/Child" gives the node itself for this field, while the recorder field below
    // turns the same path into the Recorder component on that node.
    EXPECT_EQ(e->target.UnsafeGet(), holder->FindChild("Child"));
    EXPECT_EQ(e->recorder->label, "child");
    EXPECT_EQ(e->material->color, volley::Color::Red());
    EXPECT_EQ(e->spawn->Name(), "orb");
    ASSERT_EQ(e->spots.size(), 2u);
    EXPECT_EQ(e->spots[0].marker.UnsafeGet(), holder);
    // The second spot gives only {"weight": 3}, so this also shows that an element with missing
    // keys is accepted.
    EXPECT_FLOAT_EQ(e->spots[1].weight, 3.0f);
    EXPECT_EQ(e->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(e->mainSpot.weight, 0.5f);
    EXPECT_EQ(e->title, "t");
}

TEST_F(DataFileTest, RejectsBadDataNamingFilePathAndFieldAndKeepsTheCurrentScene) {
    engine->LoadScene(0);
    struct Case {
        const char* what;
        std::string node;
        std::string expected;
    };
    const Case cases[] = {
        {"unknown component", R"({"name": "N", "components": [{"type": "Nope"}]})",
         "scenes/bad.json: N: components[0].type: unknown component type \"Nope\""},
        {"unknown field", R"({"name": "N", "components": [{"type": "Everything", "sped": 1}]})",
         "scenes/bad.json: N: Everything.sped: unknown field"},
        {"wrong type", R"({"name": "N", "components": [{"type": "Everything", "count": "3"}]})",
         "scenes/bad.json: N: Everything.count: expected an integer, got a string"},
        {"fraction for an integer", R"({"name": "N", "components": [{"type": "Everything", "count": 1.5}]})",
         "Everything.count: expected an integer, got a number"},
        {"wrong type in a list element", R"({"name": "N", "components": [{"type": "Everything", "spots": [{"weight": true}]}]})",
         "scenes/bad.json: N: Everything.spots[0].weight: expected a number, got a boolean"},
        {"bad enum name", R"({"name": "N", "components": [{"type": "Everything", "mood": "Sleepy"}]})",
         "Everything.mood: \"Sleepy\" is not one of Calm, Angry"},
        {"unknown template", R"({"name": "N", "components": [{"type": "Everything", "spawn": "ghost"}]})",
         "scenes/bad.json: N: Everything.spawn: "},
        {"unknown template, the inner fault", R"({"name": "N", "components": [{"type": "Everything", "spawn": "ghost"}]})",
         "templates/ghost.json: unknown template \"ghost\" (file not found)"},
        {"unknown asset", R"({"name": "N", "components": [{"type": "Everything", "material": "blue"}]})",
         "scenes/bad.json: N: Everything.material:"},
        {"an asset named where a template belongs", R"({"name": "N", "components": [{"type": "Everything", "spawn": "red"}]})",
         "unknown template \"red\""},
        {"missing reference", R"({"name": "N", "components": [{"type": "Everything", "target": "N/Gone"}]})",
         "scenes/bad.json: N: Everything.target: no node at path \"N/Gone\""},
        {"reference to a node without the component", R"({"name": "N", "components": [{"type": "Everything", "recorder": "N"}]})",
         "scenes/bad.json: N: Everything.recorder: node \"N\" has no "},
        {"unknown node property", R"({"name": "N", "colour": 1})", "scenes/bad.json: N: colour: unknown field"},
        {"unknown layer", R"({"name": "N", "layer": "Water"})", "scenes/bad.json: N: layer: unknown layer \"Water\""},
        {"unknown node template", R"({"name": "N", "template": "ghost"})", "scenes/bad.json: N: template:"},
        {"path-like asset name", R"({"name": "N", "components": [{"type": "Everything", "material": "../../etc/passwd"}]})",
         "is not a valid asset name"},
        {"nested child path", R"({"name": "N", "children": [{"name": "C", "components": [{"type": "Everything", "speed": null}]}]})",
         "scenes/bad.json: N/C: Everything.speed: expected a number, got null"},
        // Numbers beyond a double stop the parser; it still says where it stood.
        {"number beyond a double", R"({"name": "N", "components": [{"type": "Everything", "speed": 1e999}]})",
         "scenes/bad.json: nodes[0].components[0]: speed: number out of range"},
        {"number beyond a double in a vector", R"({"name": "N", "position": [0, -2e308, 0]})",
         "scenes/bad.json: nodes[0]: position[1]: number out of range"},
        {"number beyond a float", R"({"name": "N", "components": [{"type": "Everything", "speed": 1e300}]})",
         "scenes/bad.json: N: Everything.speed: number out of range"},
        {"vector beyond a float", R"({"name": "N", "components": [{"type": "Everything", "offset": [3e38, 1, 1e39]}]})",
         "scenes/bad.json: N: Everything.offset: expected [x, y, z]"},
        {"integer beyond an int", R"({"name": "N", "components": [{"type": "Everything", "count": 18446744073709551615}]})",
         "scenes/bad.json: N: Everything.count: integer out of range"},
        {"call argument beyond a float", R"({"name": "N", "components": [{"type": "Button", "onClick": [
            {"target": "N", "component": "Button", "method": "Nope", "argument": 1e300}]}]})",
         "scenes/bad.json: N: Button.onClick[0].argument: number out of range"},
        {"nesting too deep for the readers", std::string(R"({"name": "N", "children": )") + std::string(300, '[') + std::string(300, ']') + "}",
         "scenes/bad.json: nodes[0]: children[0][0][0][0][0][... 189 more ...][0][0][0]: nested more than 200 levels deep"},
        {"call argument beyond an int", R"({"name": "N", "components": [{"type": "Button", "onClick": [
            {"target": "N", "component": "Button", "method": "Nope", "argument": -4294967296}]}]})",
         "scenes/bad.json: N: Button.onClick[0].argument: integer out of range"},
    };
    for (const Case& c : cases) {
        log->Clear();
        const std::string error = Reject(c.node);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  got: " << error;
        EXPECT_EQ(engine->ActiveScene().Name(), "Good") << c.what << ": nothing half-loaded";
    }
    log->Clear();
    assets.Write("scenes/bad.json", R"({"nodes": [ {"name": "N",, } ]})");
    engine->LoadScene(1);
    EXPECT_TRUE(log->Contains("scenes/bad.json: nodes[0]: not valid JSON")) << log->Lines().back().text;

    // The parser takes a NUL byte for the end of its input: what follows would pass unread.
    log->Clear();
    assets.Write("templates/padded.json", std::string(R"({"name": "Padded"})") + std::string(3, '\0'));
    try {
        engine->Assets().LoadTemplate("padded");
        ADD_FAILURE() << "a template with trailing NUL bytes was accepted";
    } catch (const volley::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("templates/padded.json: not valid JSON: a NUL byte at offset 18"), std::string::npos)
            << error.what();
    }
}

TEST_F(DataFileTest, BoundsAndRequiredReferencesAreCheckedAtLoad) {
    engine->LoadScene(0);
    const auto node = [](const std::string& fields) {
        return R"({"name": "N", "children": [{"name": "C"}], "components": [{"type": "Bounded", "spawn": "orb", "target": "N")" +
               fields + "}]}";
    };
    // The bounds themselves are inside.
    log->Clear();
    EXPECT_EQ(Reject(node(R"(, "count": 10, "speed": -1, "size": [0, 5])")), "(no error)");
    EXPECT_EQ(engine->ActiveScene().Name(), "bad");

    struct Case {
        const char* what;
        std::string node;
        std::string expected;
    };
    const Case cases[] = {
        {"an integer above", node(R"(, "count": 11)"), "scenes/bad.json: N: Bounded.count: must be 0 to 10, got 11"},
        {"an integer below", node(R"(, "count": -1)"), "Bounded.count: must be 0 to 10, got -1"},
        {"a number below", node(R"(, "speed": -1.5)"), "Bounded.speed: must be -1 to 1, got -1.5"},
        {"one axis above", node(R"(, "size": [1, 5.5])"), "Bounded.size: must be 0 to 5, got 5.5"},
        {"a required template left out", R"({"name": "N", "components": [{"type": "Bounded", "target": "N"}]})",
         "scenes/bad.json: N: Bounded.spawn: missing: it must name a Template"},
        {"a required node null", R"({"name": "N", "components": [{"type": "Bounded", "spawn": "orb", "target": null}]})",
         "scenes/bad.json: N: Bounded.target: missing: it must name a SceneNode"},
        {"refused once resolved", R"({"name": "N", "components": [{"type": "Bounded", "spawn": "orb", "target": "N"}]})",
         "scenes/bad.json: N: Bounded.target: needs a child"},
    };
    for (const Case& c : cases) {
        engine->LoadScene(0);
        log->Clear();
        const std::string error = Reject(c.node);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  got: " << error;
        EXPECT_EQ(engine->ActiveScene().Name(), "Good") << c.what << ": nothing half-loaded";
    }
}

TEST_F(DataFileTest, RejectsAnAssetOfTheWrongTypeAndABrokenAssetFile) {
    // The type is right but the colour is a list of two numbers, so the fault lies in a field. In
    // alien.json the type itself is unknown.
    assets.Write("data/broken.json", R"({"type": "Material", "color": [1, 2]})");
    assets.Write("data/alien.json", R"({"type": "Banana"})");
    try {
        engine->Assets().Load<volley::Material>("broken");
        // Reached only if Load returns without throwing, which would mean the broken file was
        // accepted.
        FAIL();
    } catch (const volley::DataError& error) {
        EXPECT_NE(error.File().find("data/broken.json"), std::string::npos) << error.File();
        // The field name starts with the asset's type, in the same way as a component's fields
        // start with the component type.
        EXPECT_EQ(error.FieldName(), "Material.color");
    }
    EXPECT_THROW(engine->Assets().LoadAsset("alien"), volley::DataError);
    // No file was written for this name, so a missing asset raises the same exception type as a
    // faulty one.
    EXPECT_THROW(engine->Assets().LoadAsset("missing"), volley::DataError);
}

TEST_F(DataFileTest, InstantiatedTemplatesRemapInnerReferencesAndKeepOuterOnes) {
    assets.Write("templates/pair.json", R"({"name": "Pair", "components": [{"type": "Everything",
        "target": "Inner", "recorder": "Inner", "spots": [{"marker": ""}], "names": ["x"], "count": 42}],
        "children": [{"name": "Inner", "components": [{"type": "Recorder", "label": "inner"}]}]})");
    volley::Template& pair = engine->Assets().LoadTemplate("pair");
    // Two copies of one template are needed: each must point at its own Inner. A reference still
    // aimed at the template, or at the other copy, would fail the comparisons below.
    volley::SceneNode& a = engine->Instantiate(pair, volley::Vec3{1, 0, 0}, volley::Quat::Identity());
    volley::SceneNode& b = engine->Instantiate(pair, volley::Vec3{2, 0, 0}, volley::Quat::Identity());
    auto* ea = a.GetComponent<Everything>();
    auto* eb = b.GetComponent<Everything>();
    EXPECT_EQ(ea->target.UnsafeGet(), a.FindChild("Inner"));
    EXPECT_EQ(eb->target.UnsafeGet(), b.FindChild("Inner"));
    EXPECT_EQ(eb->recorder.UnsafeGet(), b.FindChild("Inner")->GetComponent<Recorder>());
    EXPECT_EQ(eb->spots[0].marker.UnsafeGet(), &b) << "references inside lists of structs are remapped too";
    EXPECT_EQ(eb->count, 42);
    EXPECT_EQ(eb->names, std::vector<std::string>{"x"});
    // A reference that points outside the copied tree keeps its target.
    volley::SceneNode& outside = engine->CreateNode("outside");
    // This node is not below a, so cloning a has no copy to redirect the reference to, and the
    // pointer must come through unchanged.
    ea->target = &outside;
    ea->Node().SetActive(true);
    std::unique_ptr<volley::SceneNode> copy = volley::CloneNodeTree(a);
    EXPECT_EQ(copy->GetComponent<Everything>()->target.UnsafeGet(), &outside);
}

TEST_F(DataFileTest, WiredCallsAreCheckedAtLoadAndKeptApartFromRunTimeHandlers) {
    // The target and component exist and only the method name is wrong. The error must come from
    // the load itself, with no click made.
    assets.Write("scenes/bad.json", R"({"nodes": [
        {"name": "Canvas", "children": [{"name": "Next", "components": [{"type": "Button", "onClick": [
            {"target": "Canvas/Next", "component": "Button", "method": "Nope"}]}]}]}]})");
    engine->LoadScene(1);
    EXPECT_TRUE(log->Contains("scenes/bad.json: Canvas/Next: Button.onClick[0]: Button has no callable method \"Nope\""))
        << (log->Lines().empty() ? "" : log->Lines().back().text);

    // The same wiring with a method that can be called. Its argument "wired" turns up in the log,
    // which is how the test sees that the call ran.
    assets.Write("scenes/bad.json", R"({"nodes": [
        {"name": "Relay", "components": [{"type": "SDKManager"}]},
        {"name": "Next", "components": [{"type": "Button", "onClick": [
            {"target": "Relay", "component": "SDKManager", "method": "TestFunction", "argument": "wired"}]}]}]})");
    engine->LoadScene(1);
    auto* button = engine->ActiveScene().Find("Next")->GetComponent<volley::Button>();
    int runtime = 0;
    button->OnClick().Add([&] { ++runtime; });
    button->Click();
    EXPECT_EQ(runtime, 1);
    EXPECT_TRUE(log->Contains("wired"));
    // Without clearing, the "wired" line from the first click would satisfy the last check even if
    // the second click called nothing.
    log->Clear();
    button->RemoveAllListeners();
    button->Click();
    // Still 1 after the second click: the handler added with Add is gone, while the call from the
    // file goes on working.
    EXPECT_EQ(runtime, 1);
    EXPECT_TRUE(log->Contains("wired")) << "clearing run-time handlers keeps the wired calls";
}

TEST_F(DataFileTest, AsynchronousLoadRisesOverFramesAndActivatesWhenComplete) {
    std::string nodes;
    // The comma goes before each node except the first, which keeps the list valid JSON. A hundred
    // nodes give the loader enough work to spread over frames.
    for (int i = 0; i < 100; ++i) nodes += std::string(i ? "," : "") + R"({"name": "n)" + std::to_string(i) + R"("})";
    assets.Write("scenes/bad.json", R"({"name": "Big", "nodes": [)" + nodes + "]}");
    engine->LoadScene(0);
    std::shared_ptr<volley::AsyncSceneLoad> load = engine->LoadSceneAsync(1);
    ASSERT_TRUE(load);
    // The first sample is taken before a frame has run, so the later comparisons start from the
    // initial progress.
    std::vector<float> seen{load->Progress()};
    // The limit of 20 frames makes a load that never finishes fail the IsDone check below instead
    // of looping for ever.
    for (int i = 0; i < 20 && !load->IsDone(); ++i) {
        EXPECT_EQ(engine->ActiveScene().Name(), "Good") << "the old scene runs while the new one loads";
        engine->Frame(FRAME);
        seen.push_back(load->Progress());
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine->ActiveScene().Name(), "Big");
    EXPECT_EQ(engine->ActiveScene().RootCount(), 100u);
    // Four samples are the initial one and at least three frames.
    EXPECT_GE(seen.size(), 4u) << "spread over several frames";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // The sample before the last must be below 1, so full progress is reported in the frame that
    // completes the load and not earlier.
    EXPECT_LT(seen[seen.size() - 2], 1.0f);
}

TEST_F(DataFileTest, BadBuildIndexIsLoggedAndTheSceneStays) {
    engine->LoadScene(0);
    // The build has just indexes 0 and 1, so 7 lies above the range and the -1 below lies under
    // it. The asynchronous call answers with a null pointer instead of a load object.
    engine->LoadScene(7);
    EXPECT_TRUE(log->Contains("build index 7"));
    EXPECT_EQ(engine->LoadSceneAsync(-1), nullptr);
    EXPECT_EQ(engine->ActiveScene().Name(), "Good");
}

// A failed load is kept for the front ends, which end the run or show it: otherwise the scene
// that asked for the broken one waits for ever.
TEST_F(DataFileTest, EveryKindOfFailedSceneLoadIsKeptForTheFrontEnd) {
    assets.Write("scenes/bad.json", R"({"nodes": [{"name": "N", "position": [1e999, 0, 0]}]})");
    // Each way of loading is stored as a function, so it runs inside the loop, after a new engine
    // and the good scene are in place.
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* expected;
    };
    // The asynchronous case runs five frames because its fault has to be met while frames pass.
    // Index 2 is the first one past the two scenes of the build.
    const Case cases[] = {
        {"at once", [&] { engine->LoadScene(1); }, "scenes/bad.json: nodes[0]: position[0]: number out of range"},
        {"at the end of a frame", [&] { DuringNextFrame([&] { engine->LoadScene(1); }); }, "scenes/bad.json"},
        {"over frames", [&] {
             engine->LoadSceneAsync(1);
             Frames(5);
         }, "scenes/bad.json: nodes[0]: position[0]"},
        {"a scene file", [&] { EXPECT_FALSE(engine->LoadSceneFile("scenes/bad.json")); }, "scenes/bad.json"},
        {"an index the build lacks", [&] { engine->LoadScene(2); }, "build index 2"},
        {"an index the build lacks, over frames", [&] { EXPECT_EQ(engine->LoadSceneAsync(9), nullptr); }, "build index 9"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps an error from the previous one out of the result; the
        // check after the good load confirms that it starts empty.
        MakeEngine(assets.Path());
        engine->LoadScene(0);
        ASSERT_TRUE(engine->SceneLoadError().empty()) << c.what;
        c.load();
        EXPECT_NE(engine->SceneLoadError().find(c.expected), std::string::npos) << c.what << ": " << engine->SceneLoadError();
        EXPECT_EQ(engine->ActiveScene().Name(), "Good") << c.what;
    }
}

} // namespace
