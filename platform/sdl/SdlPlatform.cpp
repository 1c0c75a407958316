/*
 * Brings up the window, input, haptics, store and analytics in an order that matters: the store
 * opens on another thread while the window is made on this one, and its result is collected after
 * both window and haptics exist. Later, events that gave no input arrive in OnEvent, which records
 * a quit, passes new window sizes on to the translator and hands controller changes to the
 * haptics.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <future>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"
#include "platform/sdl/JsonLinesAnalyticsSink.h"
#include "platform/sdl/SqliteStore.h"

namespace platform {

namespace {

struct OpenedStore {
    std::unique_ptr<engine::IPreferenceStore> store;
    std::string error;
};

// Turns a StoreError into a null store with its message; any other exception travels through the
// future and is rethrown by get().
OpenedStore OpenStore(const std::filesystem::path& folder) {
    try {
        return OpenedStore{std::make_unique<engine::SqliteStore>(folder), {}};
    } catch (const engine::StoreError& e) {
        return OpenedStore{nullptr, e.what()};
    }
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) {
    dataDirectory_ = options.dataDirectory;
    if (dataDirectory_.empty()) {
        try {
            dataDirectory_ = engine::DefaultDataDirectory();
        } catch (const engine::StoreError& e) {
            engine::Log::Error(std::string("no data folder: ") + e.what());
        }
    }
    // Opening the store (on a first launch: creating the SQLite file, several syncs to disk) runs beside the
    // window and the GL context coming up, which take far longer. The store is used only once it is here, on
    // this thread; should the window fail, leaving waits for the opening to end.
    std::future<OpenedStore> opening;
    if (!dataDirectory_.empty()) {
        opening = std::async(std::launch::async, OpenStore, dataDirectory_);
    }
    window_ = std::make_unique<SdlWindow>(options.window);
    SyncSizes();
    input_.SetObserver([this](const SDL_Event& event) { OnEvent(event); });

    haptics_ = std::make_shared<SdlHaptics>();
    engine::Services::SetHaptics(haptics_);

    // Without a data folder nothing was launched and the future is not valid, so neither the
    // SQLite store nor the analytics file is set up.
    if (opening.valid()) {
        OpenedStore opened = opening.get();
        store_ = std::move(opened.store);
        if (!store_) {
            engine::Log::Error("preferences cannot be kept this run: " + opened.error);
        }
        // Set up even when the store failed to open, since it depends only on the folder.
        analytics_ =
            std::make_shared<engine::JsonLinesAnalyticsSink>((dataDirectory_ / kAnalyticsFileName).string());
        engine::Services::SetAnalytics(analytics_);
    }
    // Covers both a missing folder and a failed opening, so Store() has an object to dereference
    // once construction ends.
    if (!store_) {
        store_ = std::make_unique<engine::MemoryStore>();
    }
}

void SdlPlatform::Present() {
    window_->SwapBuffers();
    haptics_->Start();
}

SdlPlatform::~SdlPlatform() {
    engine::Services::SetHaptics(nullptr);
    // Null when there was no data folder: nothing was installed then, so nothing is taken out.
    if (analytics_) {
        engine::Services::SetAnalytics(nullptr);
    }
}

void SdlPlatform::SyncSizes() {
    window_->SyncScreen();
    // Window units and pixels can differ: on a double-density screen a 540x960 window has a
    // 1080x1920 drawable.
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
