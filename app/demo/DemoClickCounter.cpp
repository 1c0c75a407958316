/*
 * Keeps a running click number in step across a label, the log, analytics and an optional
 * preference store. Start restores the number, subscribes to the button and draws the first text;
 * OnClick then raises the number and passes it on; OnDestroy undoes the subscription. The weak
 * reference listening_ links Start to OnDestroy and names the button really subscribed to, even if
 * the button field changes in between.
 */
#include "app/demo/DemoClickCounter.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextLabel.h"
#include "engine/services/Services.h"
#include "engine/store/StoreError.h"
#include "engine/ui/Button.h"
#include "framework/Store.h"

namespace hexhold::demo {

ENGINE_REGISTER(DemoClickCounter)

void DemoClickCounter::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("button", button);
    fields.Field("label", label);
    fields.Field("prefix", prefix);
    fields.Field("storeKey", storeKey);
}

void DemoClickCounter::Start() {
    if (!storeKey.empty()) {
        // Restored before ShowCount runs at the end of Start, so the first text already carries
        // the stored count.
        if (engine::IPreferenceStore* store = Vantor::Tools::Store::Get()) {
            count_ = store->GetInt(storeKey, 0);
        }
    }
    engine::Button* target = button != nullptr ? button : GetComponent<engine::Button>();
    if (target == nullptr) {
        engine::Log::Warning(gameObject()->Path() + ": DemoClickCounter has no button to count");
    } else {
        target->onClick.AddListener(this, &DemoClickCounter::OnClick);
        listening_ = target;
    }
    ShowCount();
}

void DemoClickCounter::OnDestroy() {
    // The button may be gone already (same destroy pass); its listener list went with it then.
    if (engine::Button* target = listening_.Get()) {
        target->onClick.RemoveListener(this, &DemoClickCounter::OnClick);
    }
    listening_ = engine::WeakRef<engine::Button>();
}

void DemoClickCounter::OnClick() {
    // Raised first so that everything below reports the same number: after a restored 4, the click
    // shows, logs, sends and stores 5.
    ++count_;
    ShowCount();
    engine::Log::Info("demo: click " + std::to_string(count_));
    engine::Services::Haptics().Play(engine::HapticPattern::Selection);
    if (engine::Services::Analytics().IsInitialized()) {
        engine::Services::Analytics().DesignEvent("demo_click", static_cast<float>(count_));
    }
    if (!storeKey.empty()) {
        if (engine::IPreferenceStore* store = Vantor::Tools::Store::Get()) {
            // A failed write costs nothing in memory: count_ keeps its new value, and the next
            // click writes the whole count again.
            try {
                store->SetInt(storeKey, count_);
            } catch (const engine::StoreError& e) {
                engine::Log::Warning(std::string("demo: the count is not kept: ") + e.what());
            }
        }
    }
}

void DemoClickCounter::ShowCount() {
    // The label is optional; without one, clicks are still counted and stored.
    if (label != nullptr) {
        label->SetText(prefix + std::to_string(count_));
    }
}

}  // namespace hexhold::demo
