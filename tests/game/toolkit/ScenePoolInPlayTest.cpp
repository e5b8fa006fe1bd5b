/*
 * Plays one level to its end twice with the autoplayer, first with the scene pools switched off
 * and then with them on, and demands the same game from both. Play records the state as text twice
 * a second and keeps the log lines and pool counts, and the test compares the two records. The
 * comparison is exact, so a pool that changes a position, a health value or the order in which
 * objects are found makes it fail.
 */
#include "support/EngineFixture.h"

#include "Autoplayer.h"

#include "game/core/EventManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"
#include "game/toolkit/ScenePool.h"

#include "engine/data/AssetStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::EngineTest;

namespace {


// Writes the float in hexadecimal, which loses no digits, so two finite values give the same text
// only if they are the same number. The longest such text, like -0x1.fffffep+127, has 16
// characters and fits the buffer.
std::string Hex(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

std::string Where(const SceneNode& node) {
    const Vec3 p = node.Position();
    return Hex(p.x) + "," + Hex(p.y) + "," + Hex(p.z);
}

class ScenePoolInPlayTest : public EngineTest {
protected:
    struct Run {
        std::vector<std::string> samples; // every character, health and projectile, twice a second
        std::vector<std::string> logLines;
        int arrowsHandedOut = 0;
        int arrowsMade = 0;
        int indicatorsMade = 0;
    };

    /// Level `level` as the autoplayer plays it from a fresh data folder, to its end.
    Run Play(bool bPools, int level) {
        ScenePool::bEnabled = bPools;
        // The old engine goes before its data folder is deleted, and the new one is made after
        // that, so nothing saved in one run reaches the next.
        engine.reset();
        std::filesystem::remove_all(temp.Path() / "data");
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        bool bEnded = false;
        const auto onWin = EventManager::OnWin.Add([&] { bEnded = true; });
        const auto onLose = EventManager::OnLose.Add([&] { bEnded = true; });
        engine->LoadScene(1 + level);
        Autoplayer autoplayer;
        Run run;
        // The limit of 7200 frames, two minutes of play, ends the run even if neither event comes.
        for (int frame = 0; frame < 120 * 60 && !bEnded; ++frame) {
            autoplayer.Drive(*engine);
            engine->Frame(FRAME);
            if (frame % 30 != 0) continue;
            std::string sample;
            // The objects are written in the order FindAll gives them, so a changed order counts
            // as a difference too.
            for (const CrowdCharacter* archer : engine->FindAll<CrowdCharacter>()) sample += "a" + Where(archer->Node()) + ";";
            for (const EnemyCharacter* enemy : engine->FindAll<EnemyCharacter>()) sample += "e" + Where(enemy->Node()) + ";";
            for (const HealthComponent* health : engine->FindAll<HealthComponent>()) sample += "h" + Hex(health->CurrentHealth()) + ";";
            for (const Projectile* shot : engine->FindAll<Projectile>()) sample += "p" + Where(shot->Node()) + ";";
            run.samples.push_back(sample);
        }
        for (const auto& line : log->Lines())
            if (line.text.find("save pass phrase") == std::string::npos) run.logLines.push_back(line.text);
        // Emptied after copying, so that the next run collects its own lines alone.
        log->Clear();
        volley::AssetStore& assets = engine->Assets();
        run.arrowsHandedOut = ScenePool::HandedOutCount(assets.LoadTemplate("Arrow"));
        run.arrowsMade = ScenePool::MadeCount(assets.LoadTemplate("Arrow"));
        run.indicatorsMade = ScenePool::MadeCount(assets.LoadTemplate("TargetIndicator"));
        // Both handlers refer to the local bEnded, so they have to be removed before this function
        // returns.
        EventManager::OnWin.Remove(onWin);
        EventManager::OnLose.Remove(onLose);
        ScenePool::bEnabled = true;
        return run;
    }

    void TearDown() override {
        ScenePool::bEnabled = true;
        EngineTest::TearDown();
    }
};

TEST_F(ScenePoolInPlayTest, ALevelPlaysTheSameWithAndWithoutThePools) {
    // Level 2, the busiest, through to its end: pickups (explosive arrows and their effects),
    // ranged enemies, a crowd of forty.
    const Run fresh = Play(false, 2);
    const Run pooled = Play(true, 2);

    // Checked first because the loop below uses the first run's size to index both lists.
    ASSERT_EQ(fresh.samples.size(), pooled.samples.size());
    for (size_t i = 0; i < fresh.samples.size(); ++i)
        ASSERT_EQ(fresh.samples[i], pooled.samples[i]) << "first difference at " << i * 0.5 << " s";
    EXPECT_EQ(fresh.logLines, pooled.logLines);
    EXPECT_TRUE(std::find(pooled.logLines.begin(), pooled.logLines.end(), "HIT!!!!") != pooled.logLines.end())
        << "explosive arrows took part";

    EXPECT_EQ(fresh.arrowsHandedOut, 0) << "the switch keeps the pool out";
    EXPECT_GT(pooled.arrowsHandedOut, 300);
    // On average an arrow must serve more than twice: with 301 handed out, at most 150 may have
    // been made.
    EXPECT_LT(pooled.arrowsMade * 2, pooled.arrowsHandedOut) << "most arrows are reused ones";
    EXPECT_GT(pooled.indicatorsMade, 0);
}

} // namespace
