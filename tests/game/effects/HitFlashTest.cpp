/*
 * Checks the white flash a character shows when it is hit. Damage goes in through HealthComponent
 * and the result is read from the renderer's flash value, which jumps to 1 and falls back to 0.
 * The shipped templates, a node without a renderer and a template with a bad duration are covered.
 */
#include "support/EngineFixture.h"

#include "game/effects/HitFlash.h"
#include "game/enemies/HealthComponent.h"

#include "engine/data/DataError.h"
#include "engine/data/Template.h"
#include "engine/io/TestLogSink.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

using testsupport::EngineTest;

namespace {

class HitFlashTest : public EngineTest {};

TEST_F(HitFlashTest, AHitFlashesTheShippedCharactersWhiteForAMomentOnly) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    for (const char* name : {"Archer", "MeleeEnemy", "RangedEnemy"}) {
        SceneNode& character = engine->Instantiate(engine->Assets().LoadTemplate(name), Vec3{}, Quat::Identity());
        auto* body = character.GetComponentInChildren<volley::SkinnedMeshRenderer>();
        auto* health = character.GetComponent<HealthComponent>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(health, nullptr);
        EXPECT_NE(body->Kind(), volley::FigureKind::FK_None) << name << " is drawn as a figure";
        const volley::Color base = body->BaseColor();
        // One frame lets the components start before the first hit, and shows that starting does
        // not flash.
        Frames(1);
        EXPECT_EQ(body->Flash(), 0.0f) << name;

        health->ApplyDamage(3.0f);
        // No frame has run since the hit, so the flash is set inside the damage call.
        EXPECT_EQ(body->Flash(), 1.0f) << name;
        EXPECT_FLOAT_EQ(health->CurrentHealth(), health->MaxHealth() - 3.0f) << "the flash takes nothing off";
        Frames(4); // 1/15 s
        EXPECT_GT(body->Flash(), 0.0f);
        EXPECT_LT(body->Flash(), 1.0f);
        health->ApplyDamage(1.0f);
        EXPECT_EQ(body->Flash(), 1.0f) << "a second hit starts it again";
        Frames(9); // 0.15 s
        EXPECT_EQ(body->Flash(), 0.0f) << name << " is back to its own colour";
        EXPECT_EQ(body->BaseColor(), base);
        // Each character is removed before the next one is created.
        engine->Destroy(character);
        Frames(1);
    }
}

TEST_F(HitFlashTest, WithoutABodyItWarnsAndAHitChangesNothing) {
    SceneNode& node = engine->CreateNode("bare");
    node.SetActive(false);
    HealthComponent& health = node.AddComponent<HealthComponent>();
    // With the renderer left out, exactly one warning is expected, and it must name the node. The
    // hit below then has to pass without a body to colour.
    node.AddComponent<HitFlash>();
    node.SetActive(true);
    ASSERT_EQ(log->Count(volley::LogChannel::LC_Warning), 1);
    EXPECT_NE(log->Lines().back().text.find("'bare'"), std::string::npos) << log->Lines().back().text;
    health.ApplyDamage(1.0f);
    Frames(2);
}

TEST_F(HitFlashTest, ADurationOfNoTimeIsRefusedNamingTheField) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": []})");
    // The template has a renderer, so the zero duration is its one fault and the error must come
    // from that field.
    assets.Write("templates/Blinker.json", R"({"name": "Blinker", "components": [
        {"type": "SkinnedMeshRenderer"}, {"type": "HitFlash", "duration": 0}]})");
    MakeEngine(assets.Path());
    try {
        engine->Assets().LoadTemplate("Blinker");
        FAIL() << "loaded";
    } catch (const volley::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("duration"), std::string::npos) << error.what();
    }
}

} // namespace
