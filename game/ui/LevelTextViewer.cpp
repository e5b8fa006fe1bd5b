/*
 * Pushes a resource's amount into a label whenever the resource reports a change. The handler
 * ignores the number it is passed and reads the amount anew, so the call with 0 on the first frame
 * shows the same text as a change would.
 */
#include "game/ui/LevelTextViewer.h"

#include <stdexcept>

void LevelTextViewer::Describe(FieldVisitor& v) {
    v.Field("levelProgression", levelProgression);
}

void LevelTextViewer::OnEnable() {
    levelProgression->OnValueChanged.Add(this, &LevelTextViewer::SetText);
}

void LevelTextViewer::OnDisable() {
    // With no resource there is nothing to unsubscribe from.
    if (Resource* resource = levelProgression.UnsafeGet()) resource->OnValueChanged.Remove(this, &LevelTextViewer::SetText);
}

void LevelTextViewer::OnFirstFrame() {
    levelText = GetComponent<volley::TextLabel>();
    if (!levelText) throw std::logic_error(Node().Path() + " has no TextLabel for its LevelTextViewer to write to");
    SetText(0);
}

void LevelTextViewer::SetText(int) {
    // Before the first frame there is no label yet; the first frame shows the amount then.
    if (!levelText) return;
    levelText->SetText(Format(levelProgression->Amount()));
}

// Virtual, so a subclass changes only the wording and keeps the subscription logic.
std::string LevelTextViewer::Format(int amount) const {
    return "Current level: " + std::to_string(amount);
}
