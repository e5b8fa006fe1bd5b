#pragma once
// ShapeShredder: a trigger volume that switches off whatever enters it. The entering object is
// deactivated, not destroyed: it stays in the scene, inactive, and can be switched on again.
// Put it on a node with a trigger collider; the layer matrix decides what can reach it.

#include "game/core/EngineTypes.h"

#include "engine/physics/Collider.h"

class ShapeShredder : public Component {
protected:
    void OnTriggerEnter(volley::Collider& other) override;
};
