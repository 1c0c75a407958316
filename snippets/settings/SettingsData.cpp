#include "snippets/settings/SettingsData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"
#include "framework/Store.h"

namespace Snippets::Settings {

SettingsData::SettingsData(engine::IPreferenceStore* store)
    : _store(store != nullptr ? store : &Vantor::Tools::Store::Current()) {
    _soundState = _store->GetInt(_soundKey, 1) == 1;
    _hapticState = _store->GetInt(_hapticKey, 1) == 1;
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
    try {
        _store->SetInt(key, on ? 1 : 0);
    } catch (const engine::StoreError& e) {
        engine::Log::Warning(std::string("settings: '") + key + "' is not kept: " + e.what());
    }
}

}  // namespace Snippets::Settings
