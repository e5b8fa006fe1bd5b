/*
 * Compares the three singleton bases by what happens when a second component appears or the scene
 * changes. The plain and persistent kinds keep the first and remove the newcomer's node, while the
 * static kind switches to the newest. Instances are taken on creation, but the removal of a
 * duplicate shows only after a frame.
 */
#include "support/EngineFixture.h"

#include "game/core/PersistentSingleton.h"
#include "game/core/Singleton.h"

using testsupport::EngineTest;

namespace {

class Keeper : public Singleton<Keeper> {};
class Lasting : public PersistentSingleton<Lasting> {};
class Latest : public StaticInstance<Latest> {};

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, ADuplicateDestroysItsOwnNode) {
    Keeper& first = engine->CreateNode("first").AddComponent<Keeper>();
    engine->CreateNode("second").AddComponent<Keeper>();
    engine->Frame(FRAME);
    EXPECT_EQ(Keeper::Instance().UnsafeGet(), &first);
    EXPECT_EQ(engine->ActiveScene().Find("second"), nullptr);
}

TEST_F(SingletonTest, AfterASceneChangeInstanceIsTheNewScenesComponent) {
    engine->CreateNode("old").AddComponent<Keeper>();
    // The old Keeper goes with its scene, and the shared reference must then read as empty until
    // another is created.
    engine->NewScene("next");
    EXPECT_FALSE(Keeper::Instance()) << "never the destroyed one";
    Keeper& fresh = engine->CreateNode("new").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance().UnsafeGet(), &fresh);
}

TEST_F(SingletonTest, APersistentOneSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    Lasting& first = engine->CreateNode("first").AddComponent<Lasting>();
    engine->NewScene("second scene");
    EXPECT_EQ(Lasting::Instance().UnsafeGet(), &first);
    engine->CreateNode("copy").AddComponent<Lasting>();
    engine->Frame(FRAME);
    EXPECT_EQ(Lasting::Instance().UnsafeGet(), &first);
    EXPECT_EQ(engine->ActiveScene().Find("copy"), nullptr);
    // One root, the original's, means the copy was not left behind in the persistent scene either.
    EXPECT_EQ(engine->PersistentScene().RootCount(), 1u) << "the copy's node is gone from both scenes";
}

TEST_F(SingletonTest, StaticInstanceTakesTheLatestAndQuitClearsIt) {
    engine->CreateNode("a").AddComponent<Latest>();
    Latest& b = engine->CreateNode("b").AddComponent<Latest>();
    EXPECT_EQ(Latest::Instance().UnsafeGet(), &b);
    // Ends the whole engine in mid-test, to check that the static reference does not outlive it.
    engine.reset();
    EXPECT_FALSE(Latest::Instance());
}

} // namespace
