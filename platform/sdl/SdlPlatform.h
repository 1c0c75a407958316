#pragma once
// The desktop platform in one piece: the window and its GL context, input, haptics on controller rumble, the
// SQLite preference store and the analytics file, both in the data folder (engine::DefaultDataDirectory()
// unless one is given). Construction installs the haptics and analytics back ends in engine::Services;
// destruction puts the defaults back. One instance per program.
#include <filesystem>
#include <memory>

#include "engine/store/PreferenceStore.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlInputSource.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {
class IAnalytics;
}

namespace platform {

class SdlPlatform {
  public:
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";

    struct Options {
        SdlWindow::Options window;
        // Empty: the default data folder.
        std::filesystem::path dataDirectory;
    };

    // Throws PlatformError without a window or GL context. A store that cannot be opened is reported through
    // the log and replaced by one in memory, so the game still runs (without keeping progress).
    explicit SdlPlatform(const Options& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    SdlWindow& Window() { return *window_; }
    SdlInputSource& Input() { return input_; }
    engine::IPreferenceStore& Store() { return *store_; }
    // Where the store and analytics live; empty when no data folder could be found.
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    // True once the user closed the window (or the system asked the program to end).
    bool QuitRequested() const { return quit_; }
    // Shows the frame drawn. After the first, controller rumble comes up (SdlHaptics::Start): nothing rumbles
    // before the game is on screen, and the first frame comes sooner without it.
    void Present();

  private:
    void OnEvent(const SDL_Event& event);
    void SyncSizes();

    std::unique_ptr<SdlWindow> window_;
    SdlInputSource input_;
    std::shared_ptr<SdlHaptics> haptics_;
    std::shared_ptr<engine::IAnalytics> analytics_;
    std::unique_ptr<engine::IPreferenceStore> store_;
    std::filesystem::path dataDirectory_;
    bool quit_ = false;
};

}  // namespace platform
