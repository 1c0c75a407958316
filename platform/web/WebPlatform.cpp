/*
 * Builds the browser services in dependency order and joins them: input reads the canvas, gestures
 * seen by input unlock haptics, and a store that cannot open is replaced by one in memory.
 */
#include "platform/web/WebPlatform.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"
#include "platform/web/WebStore.h"

namespace platform {

WebPlatform::WebPlatform(const Options& options)
    : canvas_(std::make_unique<WebCanvas>(options.canvasSelector)),
      input_(std::make_unique<WebInput>(*canvas_)),
      haptics_(std::make_shared<WebHaptics>()),
      analytics_(std::make_shared<ConsoleAnalytics>()) {
    // The raw pointer stays valid because haptics_ keeps the object alive as long as the platform
    // exists.
    input_->SetGestureObserver([haptics = haptics_.get()] { haptics->NoteUserGesture(); });
    engine::Services::SetHaptics(haptics_);
    engine::Services::SetAnalytics(analytics_);
    try {
        store_ = std::make_unique<WebStore>();
        // Reached only if the WebStore constructor did not throw; otherwise the flag stays false.
        persistent_ = true;
    } catch (const engine::StoreError& e) {
        engine::Log::Error(std::string("preferences cannot be kept this run: ") + e.what());
        store_ = std::make_unique<engine::MemoryStore>();
    }
}

WebPlatform::~WebPlatform() {
    engine::Services::SetHaptics(nullptr);
    engine::Services::SetAnalytics(nullptr);
}

void WebPlatform::BeginFrame() {
    if (canvas_->Sync()) {
        input_->SyncSizes();
    }
}

}  // namespace platform
