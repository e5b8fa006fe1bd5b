#pragma once
// SettingsPanel: the panel the settings button opens (UIManager). Its two buttons switch sound
// and vibration on and off; the choice is kept in the preferences (PreferenceManager) and each
// button's label reads the setting now in force. The end of a level closes it, so the win or
// lose screen is never hidden under it. While it is open the game is paused (Time::Paused):
// the fight does not go on behind it. Closing it resumes, unless the player had paused
// before opening it: that pause stays theirs.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

class SettingsPanel : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::Button> soundButton;
    Ref<volley::TextLabel> soundLabel;
    Ref<volley::Button> vibrationButton;
    Ref<volley::TextLabel> vibrationLabel;
    Ref<volley::Button> closeButton;

    void ToggleSound();
    void ToggleVibration();
    void Close();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Refresh();

    bool bPausedTheGame = false; // the pause is this panel's to end
};
