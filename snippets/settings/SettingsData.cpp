/*
 * Keeps both switches in memory and mirrors them to the store: the constructor reads them, the
 * Switch methods flip and write, and the setters change memory only, until a Save method is
 * called.
 */
#include "snippets/settings/SettingsData.h"

#include "framework/SaveSlot.h"
#include "framework/Store.h"

namespace Snippets::Settings {

// The store is borrowed, not owned, so it must outlive this object.
SettingsData::SettingsData(engine::IPreferenceStore* store)
    : _store(store != nullptr ? store : &Vantor::Tools::Store::Current()) {
    _soundState = Vantor::SaveSlot(_soundKey).LoadInt(1, *_store) == 1;
    _hapticState = Vantor::SaveSlot(_hapticKey).LoadInt(1, *_store) == 1;
}

void SettingsData::SwitchSound() {
    _soundState = !_soundState;
    SaveSound();
}

void SettingsData::SwitchHaptic() {
    _hapticState = !_hapticState;
    SaveHaptic();
}

void SettingsData::SaveSound() {
    Write(_soundKey, _soundState);
}

void SettingsData::SaveHaptic() {
    Write(_hapticKey, _hapticState);
}

void SettingsData::Write(const char* key, bool on) {
    Vantor::SaveSlot(key).SaveInt(on ? 1 : 0, *_store);
}

}  // namespace Snippets::Settings
