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
    // In double from the start: the float 1/200 is a hair below 0.005, and its exact half,
    // 0.5 %, would round down to "0".
    const double percent =
        health.first > 0.0f ? static_cast<double>(health.second) / static_cast<double>(health.first) * 100.0 : 0.0;
    healthPercentTxt->SetText(FormatWhole(percent));
    fillImage->SetFillAmount(fraction);
    healthPercentTxt->SetColor(healthGradient.Evaluate(fraction));
}
