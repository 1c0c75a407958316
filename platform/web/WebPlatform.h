#pragma once
// The browser platform in one piece: the canvas and its WebGL2 context, touch and mouse input, haptics
// through navigator.vibrate, the localStorage preference store and analytics on the console. Construction
// installs the haptics and analytics back ends in engine::Services; destruction puts the defaults back. One
// instance per page. The program calls BeginFrame() at the start of every frame of its main loop.
#include <memory>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "platform/web/ConsoleAnalytics.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebInput.h"

namespace platform {

class WebPlatform {
  public:
    struct Options {
        // CSS selector of the page's canvas.
        std::string canvasSelector = "#canvas";
    };

    // Throws WebPlatformError without a canvas or a WebGL2 context. A page that may not use localStorage is
    // reported through the log and gets a store in memory, so the game still runs (without keeping progress).
    explicit WebPlatform(const Options& options);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    WebCanvas& Canvas() { return *canvas_; }
    WebInput& Input() { return *input_; }
    engine::IPreferenceStore& Store() { return *store_; }
    // False when the store lives in memory only.
    bool StoreIsPersistent() const { return persistent_; }
    WebHaptics& Haptics() { return *haptics_; }

    // Follows the canvas's layout (size, device pixel ratio) into engine::Screen and the input mapping.
    void BeginFrame();

  private:
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<WebInput> input_;
    std::shared_ptr<WebHaptics> haptics_;
    std::shared_ptr<ConsoleAnalytics> analytics_;
    std::unique_ptr<engine::IPreferenceStore> store_;
    bool persistent_ = false;
};

}  // namespace platform
