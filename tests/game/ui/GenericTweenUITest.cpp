/*
 * Plays the UI tween component in fixed steps of a quarter second and compares the element's
 * position, rotation and scale after each step. A test creates an element, changes its fields
 * before the first frame, and then steps the engine, because the animation is built from the
 * fields during the component's first enabled frame. Looping, paused time, destruction and late
 * enabling each have a test. A second fixture reads the fields from template files and checks the
 * error for a bad value.
 */
#include "game/ui/GenericTweenUI.h"

#include "engine/data/DataError.h"
#include "engine/math/Quat.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

using testing::ElementsAre;
using volley::Quat;
using volley::RectTransform;

namespace {

class GenericTweenUITest : public testsupport::EngineTest {
protected:
    // A quarter has no rounding error in binary, so four steps are exactly one second and the
    // values can be compared for equality.
    static constexpr float STEP = 0.25f;

    void SetUp() override {
        EngineTest::SetUp();
        canvasNode = &engine->CreateNode("Canvas");
        canvasNode->AddComponent<volley::Canvas>();
    }

    /// A UI element at anchored position (5, 5) carrying the component; linear position
    /// tween from (0, 0) to (100, 0) over a second unless the test changes the fields.
    GenericTweenUI& Element() {
        SceneNode& node = engine->CreateNode("element", canvasNode);
        rect = &node.AddComponent<RectTransform>();
        rect->SetAnchoredPosition({5, 5});
        GenericTweenUI& tween = node.AddComponent<GenericTweenUI>();
        // Set after the component was added but still in time, since the fields are read when its
        // first frame runs.
        tween._endPos = {100, 0};
        return tween;
    }

    /// The x of the anchored position after each of `count` steps of STEP seconds.
    std::vector<float> XsOverSteps(int count) {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i) {
            Frames(1, STEP);
            xs.push_back(rect->AnchoredPosition().x);
        }
        return xs;
    }

    SceneNode* canvasNode = nullptr;
    // Points to the element made last. Once a second Element() has been called, XsOverSteps reads
    // the new one.
    RectTransform* rect = nullptr;
};

TEST_F(GenericTweenUITest, WithTheDefaultsTheElementGoesToTheOriginAndStays) {
    SceneNode& node = engine->CreateNode("element", canvasNode);
    rect = &node.AddComponent<RectTransform>();
    // Off the origin, so that the move to the default start value can be seen.
    rect->SetAnchoredPosition({30, -40});
    GenericTweenUI& tween = node.AddComponent<GenericTweenUI>();
    EXPECT_EQ(tween.ElementRect().UnsafeGet(), rect);
    Frames(1, STEP);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, 0})) << "the start value is shown on the first frame";
    Frames(12, STEP);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(node.LocalScale(), Vec3::One());
    EXPECT_FALSE(tween.Animation().IsActive()) << "played once and finished";
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
}

TEST_F(GenericTweenUITest, PlaysOnceOrYoyosWithoutEnd) {
    GenericTweenUI& once = Element();
    EXPECT_THAT(XsOverSteps(8), ElementsAre(25, 50, 75, 100, 100, 100, 100, 100));
    EXPECT_FALSE(once.Animation().IsActive()) << "an ended sequence stays finished";

    engine->Destroy(once.Node());
    GenericTweenUI& looping = Element();
    looping._canLoop = true; // default loops: -1 of yoyo
    // A round of yoyo takes two seconds, eight steps: 100 at the fourth and 0 at the eighth.
    EXPECT_THAT(XsOverSteps(8), ElementsAre(25, 50, 75, 100, 75, 50, 25, 0));
    // 400 steps are exactly 50 rounds, so the element is at 0 again and the next four values must
    // be those of a fresh start.
    Frames(400, STEP); // a hundred seconds on
    EXPECT_THAT(XsOverSteps(4), ElementsAre(25, 50, 75, 100));
    EXPECT_TRUE(looping.Animation().IsActive());

    engine->Destroy(looping.Node());
    GenericTweenUI& twice = Element();
    twice._canLoop = true;
    // With a restart the end of the first loop shows 0 and not 100. The last loop has no
    // successor, so it holds 100.
    twice._loopCount = 2;
    twice._loopType = volley::LoopType::LT_Restart;
    EXPECT_THAT(XsOverSteps(10), ElementsAre(25, 50, 75, 0, 25, 50, 75, 100, 100, 100))
        << "a loop's end is the next one's start";
}

TEST_F(GenericTweenUITest, RealTimeKeepsItMovingWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    struct Case {
        bool bIndependent;
        std::vector<float> xs;
    };
    // Without real time the result is 0 and not the element's own 5, because the start value is
    // still set on the first frame while time stands still.
    const Case cases[] = {{true, {25, 50, 75, 100}}, {false, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        GenericTweenUI& tween = Element();
        tween._isIndependentFromTimeScale = c.bIndependent;
        EXPECT_EQ(XsOverSteps(4), c.xs) << "independent " << c.bIndependent;
        engine->Destroy(tween.Node());
    }
}

TEST_F(GenericTweenUITest, RotationTurnsFromEndRotToStartRot) {
    GenericTweenUI& tween = Element();
    tween._posChange = false;
    tween._rotChange = true;
    // The turn runs from _endRot, 0 degrees, to _startRot, 90 degrees, the reverse of position and
    // scale. Giving the two different values is what makes the direction visible.
    tween._startRot = {0, 0, 90};
    tween._endRot = {0, 0, 0};
    tween._scaleChange = true;
    tween._startScale = {1, 1, 1};
    tween._endScale = {2, 2, 1};
    SceneNode& node = tween.Node();
    // The node's own 30 degrees must not count: the first step has to read 22.5, a quarter of the
    // way from 0 to 90.
    node.SetRotation(Quat::Euler(0, 0, 30));
    const float zs[] = {22.5f, 45, 67.5f, 90, 90};
    for (float z : zs) {
        Frames(1, STEP);
        EXPECT_EQ(node.Rotation(), Quat::Euler(0, 0, z)) << "expected " << z << " about z";
        // The angle gives the progress, so the scale can be worked out from it: 22.5 / 90 is 0.25,
        // and the scale is 1.25.
        const float s = 1.0f + std::fmin(z, 90.0f) / 90.0f;
        EXPECT_EQ(node.LocalScale(), (Vec3{s, s, 1})) << "scale runs alongside, from start to end";
    }
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{5, 5})) << "position not animated";
}

TEST_F(GenericTweenUITest, DestroyingStopsTheAnimationWhereItIs) {
    GenericTweenUI& tween = Element();
    tween._canLoop = true;
    Frames(2, STEP);
    EXPECT_EQ(rect->AnchoredPosition().x, 50);
    // Destroys the component but not its node, so `rect` can still be read. The tween moves once
    // more in the frame that follows, from 50 to 75, before the destroy takes effect.
    engine->Destroy(tween);
    Frames(1, STEP); // destroys take effect at the end of the frame
    const Vec2 left = rect->AnchoredPosition();
    EXPECT_EQ(left, (Vec2{75, 0}));
    Frames(8, STEP);
    EXPECT_EQ(rect->AnchoredPosition(), left) << "no jump to the end value, no further move";
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);

    GenericTweenUI& other = Element();
    other._canLoop = true;
    Frames(2, STEP);
    // Here the whole node goes, and `rect` with it, so afterwards only the number of active tweens
    // is looked at.
    engine->Destroy(other.Node());
    Frames(2, STEP);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u) << "an endless loop ends with its element";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(GenericTweenUITest, AnimatesWhenEnabledOnlyAfterItsSequenceWasFirstUpdated) {
    GenericTweenUI& tween = Element();
    tween._canLoop = true;
    tween.SetEnabled(false); // created, but its first frame waits
    Frames(3, STEP);         // tween updates reach the still empty sequence
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{5, 5}));
    tween.SetEnabled(true);
    // A fresh element reads 25 after its first step. Here everything comes one step later: 0
    // first, 100 at the fifth and 0 again at the ninth.
    EXPECT_THAT(XsOverSteps(9), ElementsAre(0, 25, 50, 75, 100, 75, 50, 25, 0))
        << "made during its first frame, the sequence shows the start at once and moves from the next";
    EXPECT_TRUE(tween.Animation().IsActive());
}

TEST_F(GenericTweenUITest, AnElementWithoutRectTransformStillScalesAndSaysWhyItCannotMove) {
    SceneNode& node = engine->CreateNode("plain", canvasNode);
    GenericTweenUI& tween = node.AddComponent<GenericTweenUI>();
    // Position change is on by default and cannot work on this node. Scaling is switched on beside
    // it to show that one failing part does not stop the other.
    tween._scaleChange = true;
    tween._endScale = {3, 3, 3};
    Frames(4, STEP);
    EXPECT_EQ(node.LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_TRUE(log->Contains("plain (GenericTweenUI): _posChange needs a RectTransform"));
}

class GenericTweenUIDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Written before the engine is made, because the engine is pointed at this folder and the
        // file has to be there by then.
        assets.Write("build.json", R"({"scenes": [], "layers": ["Default"]})");
        MakeEngine(assets.Path());
    }
    testsupport::TempDir assets;
};

TEST_F(GenericTweenUIDataTest, ReadsItsFieldsAndRefusesANegativeDuration) {
    // Several values differ from defaults seen in the tests above, such as 0.5 for one second, 4
    // for -1 loops and false for _posChange, so a field that was not read would be noticed.
    assets.Write("templates/pulse.json", R"({"name": "Pulse", "components": [{"type": "RectTransform"},
        {"type": "GenericTweenUI", "_isIndependentFromTimeScale": true, "_animationTime": 0.5,
         "_animationEase": "InOutSine", "_canLoop": true, "_loopCount": 4, "_loopType": "Incremental",
         "_posChange": false, "_startPos": [1, 2], "_endPos": [3, 4], "_scaleChange": true,
         "_startScale": [1, 1, 1], "_endScale": [1.1, 1.1, 1], "_rotChange": true,
         "_startRot": [0, 0, 10], "_endRot": [0, 0, -10]}]})");
    SceneNode& pulse = engine->Instantiate(engine->Assets().LoadTemplate("pulse"), {}, Quat::Identity());
    const auto* read = pulse.GetComponent<GenericTweenUI>();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->_isIndependentFromTimeScale);
    EXPECT_FLOAT_EQ(read->_animationTime, 0.5f);
    EXPECT_EQ(read->_animationEase, volley::Ease::E_InOutSine);
    EXPECT_EQ(read->_loopCount, 4);
    EXPECT_EQ(read->_loopType, volley::LoopType::LT_Incremental);
    EXPECT_FALSE(read->_posChange);
    EXPECT_EQ(read->_endPos, (Vec2{3, 4}));
    EXPECT_EQ(read->_endScale, (Vec3{1.1f, 1.1f, 1}));
    EXPECT_EQ(read->_startRot, (Vec3{0, 0, 10}));
    EXPECT_EQ(read->_endRot, (Vec3{0, 0, -10}));

    assets.Write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "GenericTweenUI", "_animationTime": -1}]})");
    try {
        engine->Assets().LoadTemplate("broken");
        FAIL() << "a negative duration was accepted";
    } catch (const volley::DataError& error) {
        // The error has to name the component's type with the field, and the object by the name
        // inside the template, "Broken", not by the file name "broken".
        EXPECT_EQ(error.FieldName(), "GenericTweenUI._animationTime") << error.what();
        EXPECT_EQ(error.ObjectPath(), "Broken");
    }
}

} // namespace
