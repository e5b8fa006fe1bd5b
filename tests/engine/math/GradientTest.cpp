/*
 * Checks a colour gradient from its keys to the evaluated colour, first built in code and then
 * loaded from JSON. Keys are kept sorted by time, and evaluation clamps t, finds the neighbouring
 * keys and blends between them. Out-of-range key times are treated differently by source: code has
 * them clamped, while a data file is refused with an error that names the file, object and field.
 */
#include "engine/math/Gradient.h"

#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using volley::Color;
using volley::Gradient;
using volley::GradientColorKey;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const Color RED = Color::Red();
const Color BLUE = Color::Blue();
const Color GREEN = Color::Green();

TEST(GradientTest, EvaluateClampsBlendsAndHoldsTheEndColours) {
    const Gradient none;
    const Gradient single({{0.4f, RED}});
    const Gradient full({{0.0f, RED}, {1.0f, BLUE}});
    const Gradient inner({{0.8f, BLUE}, {0.2f, RED}, {0.5f, GREEN}}); // given out of order
    // Two keys share 0.5, so the blend nears GREEN just before it and jumps to BLUE at it.
    const Gradient step({{0.0f, RED}, {0.5f, GREEN}, {0.5f, BLUE}, {1.0f, BLUE}});
    struct Case {
        const char* what;
        // Held by reference, so the gradients above must outlive the table.
        const Gradient& gradient;
        float t;
        Color expected;
    };
    // Between keys the blend goes by the share of the gap: in the inner gradient, 0.65 lies
    // halfway from 0.5 to 0.8, giving half GREEN and half BLUE.
    const Case cases[] = {
        {"no key", none, 0.5f, Color::White()},
        {"one key, before it", single, 0.1f, RED},
        {"one key, after it", single, 0.9f, RED},
        {"start", full, 0.0f, RED},
        {"end", full, 1.0f, BLUE},
        {"a quarter", full, 0.25f, Color{0.75f, 0, 0.25f, 1}},
        {"below 0", full, -3.0f, RED},
        {"above 1", full, 7.0f, BLUE},
        {"NaN reads as 0", full, NaN, RED},
        {"infinity", full, INF, BLUE},
        {"minus infinity", full, -INF, RED},
        {"before the first key", inner, 0.1f, RED},
        {"after the last key", inner, 0.95f, BLUE},
        {"on a middle key", inner, 0.5f, GREEN},
        {"between sorted neighbours", inner, 0.65f, Color{0, 0.5f, 0.5f, 1}},
        {"just before a step", step, 0.4999f, Color::Lerp(RED, GREEN, 0.4999f / 0.5f)},
        {"on a step: the later key", step, 0.5f, BLUE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.gradient.Evaluate(c.t), c.expected) << c.what;
}

TEST(GradientTest, KeysFromCodeAreClampedAndSorted) {
    Gradient gradient;
    // Clamping turns the times into 1, 0 and 0; a stable sort then puts GREEN before RED, and BLUE
    // last.
    gradient.SetColorKeys({{2.0f, BLUE}, {NaN, GREEN}, {-1.0f, RED}});
    const std::vector<GradientColorKey>& keys = gradient.ColorKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[0].color, GREEN) << "equal times keep the order given";
    EXPECT_EQ(keys[1].color, RED);
    EXPECT_EQ(keys[2].time, 1.0f);
    // Both GREEN and RED sit at 0, and the later of equal keys wins.
    EXPECT_EQ(gradient.Evaluate(0.0f), RED);
}

// A component that declares a gradient the way gameplay code does.
class Tinted : public volley::Component {
public:
    // The name given here is the JSON key and also appears in the error's field path.
    void Describe(volley::FieldVisitor& v) override { v.Field("healthGradient", healthGradient); }
    Gradient healthGradient;
};

class GradientDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        // Templates refer to the component by this string, so it must be registered before one is
        // loaded.
        registry.RegisterComponent<Tinted>("Tinted");
        assets.Write("build.json", R"({"scenes": [], "layers": ["Default"]})");
        MakeEngine(assets.Path());
    }
    testsupport::TempDir assets;
};

TEST_F(GradientDataTest, LoadsFromADataFileAndRefusesKeyTimesOutsideZeroToOne) {
    // The keys are listed last first, so loading has to sort them too. At 0.5 red is (0.9 + 0.3) /
    // 2 = 0.6.
    assets.Write("templates/bar.json", R"({"name": "Bar", "components": [{"type": "Tinted", "healthGradient":
        {"colorKeys": [{"time": 1, "color": [0.3, 0.9, 0.3, 1]}, {"time": 0, "color": [0.9, 0.2, 0.2, 1]}]}}]})");
    volley::SceneNode& bar = engine->Instantiate(engine->Assets().LoadTemplate("bar"), volley::Vec3{}, volley::Quat::Identity());
    const Gradient& loaded = bar.GetComponent<Tinted>()->healthGradient;
    ASSERT_EQ(loaded.ColorKeys().size(), 2u);
    EXPECT_EQ(loaded.Evaluate(0.0f), (Color{0.9f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(loaded.Evaluate(0.5f), (Color{0.6f, 0.55f, 0.25f, 1}));

    // Key 0 is valid and key 1 is not, inside a child node, so the error must carry both the index
    // and the path Bar/Fill.
    assets.Write("templates/badbar.json", R"({"name": "Bar", "children": [{"name": "Fill", "components": [
        {"type": "Tinted", "healthGradient": {"colorKeys": [{"time": 0}, {"time": 1.5}]}}]}]})");
    try {
        engine->Assets().LoadTemplate("badbar");
        FAIL() << "a key time of 1.5 was accepted";
    } catch (const volley::DataError& error) {
        EXPECT_NE(error.File().find("templates/badbar.json"), std::string::npos) << error.what();
        EXPECT_EQ(error.ObjectPath(), "Bar/Fill");
        EXPECT_EQ(error.FieldName(), "Tinted.healthGradient.colorKeys[1].time");
        EXPECT_NE(error.Message().find("[0, 1]"), std::string::npos) << error.what();
    }
}

} // namespace
