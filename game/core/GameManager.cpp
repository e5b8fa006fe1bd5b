#include "game/core/GameManager.h"

#include "game/core/EventManager.h"
#include "game/crowd/CrowdController.h"

void GameManager::Describe(FieldVisitor& v) {
    v.Field("hasTutorial", hasTutorial);
    v.Field("playerCrowd", playerCrowd, Required);
    v.Field("matCrowdCharacterDead", matCrowdCharacterDead);
    v.Field("crowdPositiveFeedbackParticle", crowdPositiveFeedbackParticle);
    v.Field("crowdNegativeFeedbackParticle", crowdNegativeFeedbackParticle);
}

void GameManager::OnCreate() {
    if (!instance) instance = this;
    EventSetter(true);
    playerCrowdController = Engine::Current().FindFirst<CrowdController>();
    castleWall = Engine::Current().FindWithTag("CastleWall");
}

void GameManager::OnFirstFrame() {
    didWin = false;
}

void GameManager::OnDisable() {
    EventSetter(false);
}

void GameManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

GameManager::ELevelResult GameManager::CurrentResult() {
    const GameManager* manager = instance.UnsafeGet();
    return manager ? manager->result : ELevelResult::ELR_None;
}

void GameManager::WinGameManager() {
    if (result == ELevelResult::ELR_Lost) return;
    result = ELevelResult::ELR_Won;
    didWin = true;
}

void GameManager::LoseGameManager() {
    if (result == ELevelResult::ELR_Won) return;
    result = ELevelResult::ELR_Lost;
    didWin = false;
}

void GameManager::EventSetter(bool enable) {
    if (enable) {
        EventManager::OnWin.Add(this, &GameManager::WinGameManager);
        EventManager::OnLose.Add(this, &GameManager::LoseGameManager);
    } else {
        EventManager::OnWin.Remove(this, &GameManager::WinGameManager);
        EventManager::OnLose.Remove(this, &GameManager::LoseGameManager);
    }
}
