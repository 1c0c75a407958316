#pragma once
// The sound and haptics switches, kept in the preference store as 32-bit integer entries "game.sound.state"
// and "game.haptic.state": 1 on, 0 off. A missing entry reads as on; any other stored value reads as off.
// Reading writes nothing; each switch writes its own entry at once. A write the store refuses (a full browser
// storage) is reported once and the switch still holds for this run; later writes try again (see
// Vantor::SaveSlot).
#include "engine/store/PreferenceStore.h"

namespace Snippets::Settings {

class SettingsData {
  public:
    static constexpr const char* _soundKey = "game.sound.state";
    static constexpr const char* _hapticKey = "game.haptic.state";

    // Reads both entries from `store`, or from the installed store (Vantor::Tools::Store) when null; the same
    // store is written later.
    explicit SettingsData(engine::IPreferenceStore* store = nullptr);

    bool SoundState() const { return _soundState; }
    void SetSoundState(bool on) { _soundState = on; }
    bool HapticState() const { return _hapticState; }
    void SetHapticState(bool on) { _hapticState = on; }

    void SwitchSound();
    void SwitchHaptic();
    void SaveSound();
    void SaveHaptic();

  private:
    void Write(const char* key, bool on);

    engine::IPreferenceStore* _store;
    bool _soundState = true;
    bool _hapticState = true;
};

}  // namespace Snippets::Settings
