#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"
#include "platform/sdl/JsonLinesAnalyticsSink.h"
#include "platform/sdl/SqliteStore.h"

namespace platform {

SdlPlatform::SdlPlatform(const Options& options) : window_(std::make_unique<SdlWindow>(options.window)) {
    SyncSizes();
    input_.SetObserver([this](const SDL_Event& event) { OnEvent(event); });

    haptics_ = std::make_shared<SdlHaptics>();
    engine::Services::SetHaptics(haptics_);

    dataDirectory_ = options.dataDirectory;
    if (dataDirectory_.empty()) {
        try {
            dataDirectory_ = engine::DefaultDataDirectory();
        } catch (const engine::StoreError& e) {
            engine::Log::Error(std::string("no data folder: ") + e.what());
        }
    }
    if (!dataDirectory_.empty()) {
        try {
            store_ = std::make_unique<engine::SqliteStore>(dataDirectory_);
        } catch (const engine::StoreError& e) {
            engine::Log::Error(std::string("preferences cannot be kept this run: ") + e.what());
        }
        analytics_ =
            std::make_shared<engine::JsonLinesAnalyticsSink>((dataDirectory_ / kAnalyticsFileName).string());
        engine::Services::SetAnalytics(analytics_);
    }
    if (!store_) {
        store_ = std::make_unique<engine::MemoryStore>();
    }
}

SdlPlatform::~SdlPlatform() {
    engine::Services::SetHaptics(nullptr);
    if (analytics_) {
        engine::Services::SetAnalytics(nullptr);
    }
}

void SdlPlatform::SyncSizes() {
    window_->SyncScreen();
    input_.Translator().SetSizes(window_->Width(), window_->Height(), window_->DrawableWidth(),
                                 window_->DrawableHeight());
}

void SdlPlatform::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                SyncSizes();
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            haptics_->HandleEvent(event);
            break;
        default:
            break;
    }
}

}  // namespace platform
