#pragma once
// ExplosiveArrow_Powerup: a pickup that grants the crowd its ability on the first contact with
// anything that reaches its trigger (it does not look at what touched it). Its first child holds
// the model, which turns by itself in an endless loop: rotationDelay seconds at rest, then a
// turn from the rest rotation to the Euler angles rotationAxis x rotationAmount over
// rotationDuration seconds (angles past 360 go round in full; the tween library's default ease),
// then back to rest at once. The turn ends with the pickup.
//
// On contact: the ability goes to the level's crowd controller (none: nothing is granted), the
// turn stops where it is, the model and collider switch off, "ABILITY START" is logged, the
// point goes back to the PowerUpSpawner and the pickup removes itself.

#include "game/abilities/CrowdAbilitySO.h"
#include "game/core/EngineTypes.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

class ExplosiveArrow_Powerup : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    const Ref<CrowdAbilitySO>& CrowAbilitySO() const { return crowAbilitySO; }
    const Ref<SceneNode>& ModelParent() const { return modelParent; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(volley::Collider& other) override;

private:
    Ref<CrowdAbilitySO> crowAbilitySO;
    float abilityDuration = 0.0f;      // not read: the asset's duration counts
    Vec3 rotationAxis{0.0f, 0.0f, 1.0f}; // Euler direction of the turn
    float rotationAmount = 10.0f;      // degrees of one turn along rotationAxis
    float rotationDuration = 0.5f;     // seconds of one turn
    float rotationDelay = 1.0f;        // seconds at rest before each turn
    Ref<volley::Collider> col;         // own collider, found when created
    Ref<SceneNode> modelParent;        // first child, found when created
    volley::Tween rotationSequence;    // the endless turn, made on the first frame
};
