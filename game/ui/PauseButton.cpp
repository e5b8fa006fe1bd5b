#include "game/ui/PauseButton.h"

#include <stdexcept>

void PauseButton::Describe(FieldVisitor& v) {
    v.Field("band", band);
    v.Field("coveringPanels", coveringPanels);
    v.Field("icon", icon);
}

void PauseButton::OnCreate() {
    button = GetComponent<volley::Button>();
    if (!button) throw std::logic_error("PauseButton on " + Node().Path() + " needs a Button on its own node");
    if (!band) throw std::logic_error("PauseButton on " + Node().Path() + " needs its band, the tap area of the \"Paused\" band");
    volley::Button* bandButton = band->GetComponent<volley::Button>();
    if (!bandButton) throw std::logic_error("PauseButton on " + Node().Path() + ": its band " + band->Path() + " has no Button");
    button->OnClick().Add(this, &PauseButton::TogglePause);
    bandButton->OnClick().Add(this, &PauseButton::Resume);
    Follow();
}

void PauseButton::OnUpdate() {
    Follow();
}

void PauseButton::TogglePause() {
    Time::SetPaused(!Time::Paused());
    Follow();
}

void PauseButton::Resume() {
    Time::SetPaused(false);
    Follow();
}

bool PauseButton::BandShown() const {
    if (!Time::Paused()) return false;
    for (const Ref<SceneNode>& panel : coveringPanels)
        if (panel && panel->ActiveInHierarchy()) return false;
    return true;
}

void PauseButton::Follow() {
    const bool bShown = BandShown();
    if (band->ActiveSelf() != bShown) band->SetActive(bShown);
    if (volley::TextLabel* label = icon.UnsafeGet()) {
        const char* wanted = Time::Paused() ? RESUME_ICON : PAUSE_ICON;
        if (label->Text() != wanted) label->SetText(wanted);
    }
}
