/*
 * Turns clicks into stored settings and button pictures. Start creates the data, which reads the
 * store, then hooks up the buttons and draws both pictures. The sound and haptics halves mirror
 * each other and share only `_data` and ShowOn.
 */
#include "snippets/settings/SettingsUI.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Snippets::Settings {

ENGINE_REGISTER(SettingsUI)

void SettingsUI::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("_soundEnabledSprite", _soundEnabledSprite);
    f.Field("_soundDisabledSprite", _soundDisabledSprite);
    f.Field("_hapticEnabledSprite", _hapticEnabledSprite);
    f.Field("_hapticDisabledSprite", _hapticDisabledSprite);
    f.Field("_soundButton", _soundButton);
    f.Field("_hapticButton", _hapticButton);
    f.Field("_closeButton", _closeButton);
}

void SettingsUI::Start() {
    // Needed before the pictures are drawn: without it both states answer false and the buttons
    // would show their disabled sprites.
    _data = std::make_unique<SettingsData>();
    if (_soundButton != nullptr) {
        _soundButton->onClick.AddListener(this, &SettingsUI::SwitchSound);
        // Remembers the button that was really listened to, so OnDestroy finds it even if the
        // field is changed later.
        _soundListened = _soundButton;
    }
    if (_hapticButton != nullptr) {
        _hapticButton->onClick.AddListener(this, &SettingsUI::SwitchHaptic);
        _hapticListened = _hapticButton;
    }
    UpdateSoundVisual();
    UpdateHapticVisual();
}

void SettingsUI::OnDestroy() {
    if (engine::Button* button = _soundListened.Get()) {
        button->onClick.RemoveListener(this, &SettingsUI::SwitchSound);
    }
    if (engine::Button* button = _hapticListened.Get()) {
        button->onClick.RemoveListener(this, &SettingsUI::SwitchHaptic);
    }
}

void SettingsUI::SwitchSound() {
    // This method is public and may be called before Start; there is no state to flip then, and no
    // listener is told.
    if (_data == nullptr) {
        return;
    }
    _data->SwitchSound();
    // Comes after the flip, so a listener that asks SoundState gets the same value as its
    // argument.
    OnSoundStateChanged.Invoke(_data->SoundState());
    UpdateSoundVisual();
}

void SettingsUI::SwitchHaptic() {
    if (_data == nullptr) {
        return;
    }
    _data->SwitchHaptic();
    OnHapticStateChanged.Invoke(_data->HapticState());
    UpdateHapticVisual();
}

void SettingsUI::UpdateSoundVisual() {
    ShowOn(_soundButton, SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
}

void SettingsUI::UpdateHapticVisual() {
    ShowOn(_hapticButton, HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}

void SettingsUI::ShowOn(engine::Button* button, const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    // A button without an Image still switches; only the picture is left out.
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->sprite = sprite;
    }
}

}  // namespace Snippets::Settings
