#pragma once
// SettingsPanel: the panel the settings button opens (UIManager). Its two buttons switch sound
// and vibration on and off; the choice is kept in the preferences (PreferenceManager) and each
// button's label reads the setting now in force. The end of a level closes it, so the win or
// lose screen is never hidden under it.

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

private:
    void Refresh();
};
