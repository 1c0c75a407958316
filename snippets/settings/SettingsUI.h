#pragma once
// A settings panel with two switches: a click on the sound button switches sound, one on the haptics button
// switches haptics. Each switch is written to the store at once (SettingsData), then the listeners hear the
// new state, then the button shows its picture for that state (the sprite of the Image on the button's
// object). The close button is only handed out (CloseButton): whoever shows the panel decides what closing
// does.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Event.h"
#include "snippets/settings/SettingsData.h"

namespace engine {
class Button;
}

namespace Snippets::Settings {

class SettingsUI final : public engine::Component {
    ENGINE_OBJECT(SettingsUI, engine::Component)

  public:
    // Sprite content paths.
    std::string _soundEnabledSprite;
    std::string _soundDisabledSprite;
    std::string _hapticEnabledSprite;
    std::string _hapticDisabledSprite;
    engine::Button* _soundButton = nullptr;
    engine::Button* _hapticButton = nullptr;
    engine::Button* _closeButton = nullptr;

    Vantor::Event<bool> OnSoundStateChanged;
    Vantor::Event<bool> OnHapticStateChanged;

    // False before the panel has started.
    bool SoundState() const { return _data != nullptr && _data->SoundState(); }
    bool HapticState() const { return _data != nullptr && _data->HapticState(); }
    engine::Button* CloseButton() const { return _closeButton; }

    void SwitchSound();
    void SwitchHaptic();
    void UpdateSoundVisual();
    void UpdateHapticVisual();

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

  private:
    static void ShowOn(engine::Button* button, const std::string& sprite);

    std::unique_ptr<SettingsData> _data;
    engine::WeakRef<engine::Button> _soundListened;
    engine::WeakRef<engine::Button> _hapticListened;
};

}  // namespace Snippets::Settings
