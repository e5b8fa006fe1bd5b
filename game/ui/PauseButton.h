#pragma once
// PauseButton: the HUD's pause for a finger. A tap on it pauses the game (Time::Paused, the
// same pause as P or Escape) and a second tap goes on; while the pause lasts, `band` (the
// tap area of the "Paused" band the front end draws) is shown, and a tap on it goes on too.
// The band stays hidden while one of `coveringPanels` (the settings panel and the shop, which
// pause the game themselves) is open, so a panel is not crossed by a band that would close
// nothing.
//
// The band follows the pause each frame, whoever made it (a key, this button, a hidden
// browser page); the front end reads BandShown() and the band's rectangle to draw it there.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <vector>

class PauseButton : public Component {
public:
    /// Shown on the button while the game runs, and while it is paused.
    static constexpr const char* PAUSE_ICON = "II";
    static constexpr const char* RESUME_ICON = "\u25B6";

    void Describe(FieldVisitor& visitor) override;

    Ref<SceneNode> band;
    std::vector<Ref<SceneNode>> coveringPanels;
    Ref<volley::TextLabel> icon;

    /// Pauses a running game, resumes a paused one.
    void TogglePause();
    void Resume();
    /// Whether the "Paused" band is to be seen now: paused, and none of the covering panels open.
    bool BandShown() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Follow();

    Ref<volley::Button> button;
};
