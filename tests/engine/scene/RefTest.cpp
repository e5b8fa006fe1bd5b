/*
 * Checks when a volley::Ref becomes empty and how an empty one behaves. The tests that destroy
 * something ask the engine for it and then run a frame, because the target lives until that
 * frame's end; the refs made beforehand must then read empty without being touched.
 */
#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

class RefTest : public EngineTest {};

TEST_F(RefTest, ReadsEmptyAfterItsTargetIsDestroyedWithTheSubtree) {
    Recorder& parent = AddRecorder("parent");
    Recorder& child = AddRecorder("child", &parent.Node());
    volley::Ref<volley::SceneNode> parentNode(&parent.Node());
    volley::Ref<Recorder> childComponent(&child);
    // Converting to the base type must keep following the same object, so asBase has to empty
    // together with childComponent.
    volley::Ref<volley::Component> asBase = childComponent;
    engine->Destroy(parent.Node());
    EXPECT_TRUE(parentNode) << "destroy waits for the end of the frame";
    engine->Frame(0.01f);
    EXPECT_FALSE(parentNode);
    EXPECT_FALSE(childComponent);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(childComponent.UnsafeGet(), nullptr);
}

TEST_F(RefTest, DereferencingAnEmptyRefThrowsNamingTheType) {
    volley::Ref<Recorder> never;
    try {
        // The arrow itself must throw, before label is written.
        never->label = "x";
        FAIL() << "no exception";
    } catch (const volley::MissingReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("Recorder"), std::string::npos) << error.what();
    }
    Recorder& recorder = AddRecorder("r");
    volley::Ref<Recorder> ref(&recorder);
    engine->Destroy(recorder);
    engine->Frame(0.01f);
    EXPECT_THROW((void)ref.Get(), volley::MissingReferenceError);
    EXPECT_TRUE(engine->ActiveScene().Find("r")) << "destroying a component keeps its node";
}

TEST_F(RefTest, EqualityComparesTargets) {
    Recorder& a = AddRecorder("a");
    Recorder& b = AddRecorder("b");
    EXPECT_TRUE(volley::Ref<Recorder>(&a) == volley::Ref<Recorder>(&a));
    EXPECT_FALSE(volley::Ref<Recorder>(&a) == volley::Ref<Recorder>(&b));
    // A default ref and one made from nullptr are both empty, and two empty refs compare equal.
    EXPECT_TRUE(volley::Ref<Recorder>() == volley::Ref<Recorder>(nullptr));
}

} // namespace
