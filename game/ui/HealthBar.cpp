#include "game/ui/HealthBar.h"

#include "game/enemies/HealthComponent.h"

void HealthBar::Describe(FieldVisitor& v) {
    v.Field("foregroundIMG", foregroundIMG);
}

void HealthBar::OnCreate() {
    defaultRotation = Node().Rotation();
    if (HealthComponent* found = Node().GetComponentInParent<HealthComponent>()) {
        health = found;
        found->OnHealthChanged.Add(this, &HealthBar::HealthChangedHandler);
    }
}

void HealthBar::OnUpdate() {
    Node().SetRotation(defaultRotation);
}

void HealthBar::OnDestroy() {
    // Empty when OnCreate found no HealthComponent, or when that component went first.
    if (HealthComponent* found = health.UnsafeGet()) found->OnHealthChanged.Remove(this, &HealthBar::HealthChangedHandler);
}

void HealthBar::HealthChangedHandler(Pair<float, float> change) {
    foregroundIMG->SetFillAmount(change.first > 0.0f ? change.second / change.first : 0.0f);
    // An empty bar says nothing, and one over a body thrown by a blast flew across the HUD.
    if (change.first > 0.0f && change.second <= 0.0f) Node().SetActive(false);
}
