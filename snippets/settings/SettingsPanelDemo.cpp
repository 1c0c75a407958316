/*
 * Joins a settings panel to an open button, a status line and the log. Start subscribes to both
 * switch events and to the clicks, then fills the status; later each event logs the new state and
 * rewrites the status. Open and Close swap which of the two is active, the panel's root or the
 * open button. Weak references taken in Start tell the later calls whether the panel and buttons
 * still exist.
 */
#include "snippets/settings/SettingsPanelDemo.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextLabel.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "snippets/settings/SettingsUI.h"

namespace Snippets::Settings {

ENGINE_REGISTER_ORDER(SettingsPanelDemo, 10)

namespace {
const char* OnOff(bool on) {
    return on ? "on" : "off";
}
}  // namespace

void SettingsPanelDemo::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("panel", panel);
    f.Field("panelRoot", panelRoot);
    f.Field("openButton", openButton);
    f.Field("statusText", statusText);
}

void SettingsPanelDemo::Start() {
    if (panel == nullptr) {
        engine::Log::Warning(gameObject()->Path() + ": SettingsPanelDemo has no panel");
        return;
    }
    panel_ = panel;
    panel->OnSoundStateChanged.Subscribe(
        [this](bool on) {
            engine::Log::Info(std::string("settings: sound ") + OnOff(on));
            // The panel changes its data before it invokes the event, so ShowStatus already reads
            // the new state from it.
            ShowStatus();
        },
        this);
    panel->OnHapticStateChanged.Subscribe(
        [this](bool on) {
            engine::Log::Info(std::string("settings: haptics ") + OnOff(on));
            if (on) {
                engine::Services::Haptics().Play(engine::HapticPattern::Selection);
            }
            ShowStatus();
        },
        this);
    if (engine::Button* close = panel->CloseButton()) {
        close->onClick.AddListener(this, &SettingsPanelDemo::Close);
        close_ = close;
    }
    if (openButton != nullptr) {
        openButton->onClick.AddListener(this, &SettingsPanelDemo::Open);
        open_ = openButton;
        // The scene may start with the panel shown or hidden; the open button takes the opposite
        // state.
        openButton->gameObject()->SetActive(!Root()->ActiveSelf());
    }
    // The panel reports false for both switches until it has started, so running this earlier
    // would show them as off.
    ShowStatus();
}

void SettingsPanelDemo::OnDestroy() {
    // Empty when Start found no panel or the panel was destroyed first; there is then nothing to
    // unsubscribe from.
    if (SettingsUI* shown = panel_.Get()) {
        shown->OnSoundStateChanged.UnsubscribeAll(this);
        shown->OnHapticStateChanged.UnsubscribeAll(this);
    }
    if (engine::Button* close = close_.Get()) {
        close->onClick.RemoveListener(this, &SettingsPanelDemo::Close);
    }
    if (engine::Button* open = open_.Get()) {
        open->onClick.RemoveListener(this, &SettingsPanelDemo::Open);
    }
}

engine::GameObject* SettingsPanelDemo::Root() const {
    // Falls back on `panel`, which must be alive then. Start returns early without one, and Open
    // and Close ask `panel_` before they call this.
    return panelRoot != nullptr ? panelRoot : panel->gameObject();
}

void SettingsPanelDemo::Open() {
    if (panel_.Get() == nullptr) {
        return;
    }
    Root()->SetActive(true);
    if (engine::Button* open = open_.Get()) {
        open->gameObject()->SetActive(false);
    }
}

void SettingsPanelDemo::Close() {
    if (panel_.Get() == nullptr) {
        return;
    }
    Root()->SetActive(false);
    if (engine::Button* open = open_.Get()) {
        open->gameObject()->SetActive(true);
    }
}

void SettingsPanelDemo::ShowStatus() {
    const SettingsUI* shown = panel_.Get();
    if (statusText == nullptr || shown == nullptr) {
        return;
    }
    // Both states are read afresh, so a change of one switch rewrites the whole line.
    statusText->SetText(std::string("Sound ") + OnOff(shown->SoundState()) + "  \xC2\xB7  Haptics " +
                        OnOff(shown->HapticState()));
}

}  // namespace Snippets::Settings
