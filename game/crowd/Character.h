#pragma once
// Character: a fighting pawn. Its node also carries a HealthComponent, whose death calls
// OnDeadHandler (virtual, so archers and enemies run their own).

#include "game/crowd/Pawn.h"

class Character : public Pawn {
public:
    /// Death animation reached its end event.
    virtual void AnimDeadHandler() {}
    /// The attack animation's event.
    virtual void Attack() = 0;
    virtual void AttackEnd() {}

protected:
    void OnCreate() override;
    /// Health reported death; the base removes the character's node.
    virtual void OnDeadHandler();

private:
    void DeadRelay() { OnDeadHandler(); }
};
