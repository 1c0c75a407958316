#pragma once
// Shows how a consumer uses the settings panel: it opens the panel with `openButton`, closes it with the
// panel's close button, and listens to both switches, writing what they say into `statusText` and the log
// ("settings: sound off"). Turning haptics on plays a short selection pattern, so the player feels the
// change.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace Snippets::Settings {

class SettingsUI;

class SettingsPanelDemo final : public engine::Component {
    ENGINE_OBJECT(SettingsPanelDemo, engine::Component)

  public:
    SettingsUI* panel = nullptr;
    // What opening shows and closing hides; the panel's own object when null.
    engine::GameObject* panelRoot = nullptr;
    engine::Button* openButton = nullptr;
    engine::TextLabel* statusText = nullptr;

    void Describe(engine::Fields& f) override;
    // After the panel's own start (execution order 10), so its switches are read.
    void Start() override;
    void OnDestroy() override;

  private:
    void Open();
    void Close();
    void ShowStatus();
    engine::GameObject* Root() const;

    engine::WeakRef<SettingsUI> panel_;
    engine::WeakRef<engine::Button> open_;
    engine::WeakRef<engine::Button> close_;
};

}  // namespace Snippets::Settings
