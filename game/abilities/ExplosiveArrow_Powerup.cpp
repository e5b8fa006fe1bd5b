#include "game/abilities/ExplosiveArrow_Powerup.h"

#include "game/abilities/PowerUpSpawner.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdController.h"

#include "engine/audio/Audio.h"
#include "engine/tween/Sequence.h"

void ExplosiveArrow_Powerup::Describe(FieldVisitor& v) {
    v.Field("crowAbilitySO", crowAbilitySO);
    v.Field("abilityDuration", abilityDuration, Range{0.0f, 3600.0f});
    v.Field("rotationAxis", rotationAxis);
    v.Field("rotationAmount", rotationAmount);
    v.Field("rotationDuration", rotationDuration, Range{0.0f, 3600.0f});
    v.Field("rotationDelay", rotationDelay, Range{0.0f, 3600.0f});
}

void ExplosiveArrow_Powerup::OnCreate() {
    col = GetComponent<volley::Collider>();
    if (Node().ChildCount() > 0) modelParent = &Node().Child(0);
    if (col) col->SetTrigger(true);
}

void ExplosiveArrow_Powerup::OnFirstFrame() {
    if (!modelParent) return;
    volley::Sequence turn = volley::Sequence::Create();
    turn.AppendInterval(rotationDelay)
        .Append(volley::Tween::LocalRotate(modelParent, rotationAxis * rotationAmount, rotationDuration,
                                           volley::RotateMode::RM_FastBeyond360));
    turn.SetLoops(-1, volley::LoopType::LT_Restart);
    // Endless and otherwise tied to nothing: without this it would outlive the pickup, and
    // the level, for the rest of the run.
    turn.SetTarget(Node());
    rotationSequence = turn;
}

void ExplosiveArrow_Powerup::OnTriggerEnter(volley::Collider& other) {
    (void)other;
    GameManager* manager = GameManager::instance.UnsafeGet();
    CrowdController* crowd = manager ? manager->PlayerCrowdController().UnsafeGet() : nullptr;
    // An empty asset would sit in the level's ability list and break every later shot.
    if (crowd && crowAbilitySO) crowd->AddAbility(*crowAbilitySO);
    volley::Audio::Play(volley::SoundId::SI_Pickup);
    rotationSequence.Kill(false);
    if (modelParent) modelParent->SetActive(false);
    if (col) col->SetEnabled(false);
    volley::Log::Warning("ABILITY START");
    if (PowerUpSpawner* spawner = PowerUpSpawner::Instance().UnsafeGet()) spawner->ReturnPoint(Node().Position());
    Engine::Current().Destroy(Node());
}
