#include "game/ui/WallHealthUI.h"

#include "game/core/EventManager.h"
#include "game/ui/NumberFormat.h"

void WallHealthUI::Describe(FieldVisitor& v) {
    v.Field("healthPercentTxt", healthPercentTxt);
    v.Field("fillImage", fillImage);
    v.Field("healthGradient", healthGradient);
}

void WallHealthUI::OnCreate() {
    EventManager::OnWallHealthChanged.Add(this, &WallHealthUI::WallHealthChangedHandler);
    healthPercentTxt->SetText("100");
    healthPercentTxt->SetColor(healthGradient.Evaluate(1.0f));
}

void WallHealthUI::OnDestroy() {
    EventManager::OnWallHealthChanged.Remove(this, &WallHealthUI::WallHealthChangedHandler);
}

void WallHealthUI::WallHealthChangedHandler(Pair<float, float> health) {
    const float fraction = health.first > 0.0f ? health.second / health.first : 0.0f;
    healthPercentTxt->SetText(FormatPercent(health.second, health.first));
    fillImage->SetFillAmount(fraction);
    healthPercentTxt->SetColor(healthGradient.Evaluate(fraction));
}
