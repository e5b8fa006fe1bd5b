#pragma once
// SettingsPanel: the settings tab's panel, opened by the settings button (UIManager). Its two
// buttons switch sound and vibration on and off; the choice is kept in the preferences
// (PreferenceManager) and each button's label reads the setting now in force.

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

private:
    void Refresh();
};
