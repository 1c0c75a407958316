#pragma once
// One headless program run of the game, as the desktop runs it minus the window: the engine runtime on a
// simulated clock, the game's content and scene, an in-memory store, recorded analytics and haptics, and
// input queued through the platform input path. A restart ends the program run and starts a new one on the
// same store, as a player closing and reopening the game. The scenario runner, the bot and replays drive a
// Session.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/ObservedStore.h"
#include "app/playtest/QueuedInput.h"
#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "framework/Store.h"

class GameData;
class PlayerData;
class HexComponent;
namespace Vantor {
class Bootstrap;
}

namespace playtest {

class Session {
  public:
    struct Options {
        std::uint64_t seed = 1;
        double frameSeconds = 1.0 / 60.0;
        std::filesystem::path contentRoot;  // empty: the game's content
        std::string scene;                  // empty: the first scene of the build list
        // Plays this position of the loader's level list whatever the stored level (the loader's own
        // development switch).
        std::optional<int> levelTemplate;
    };

    explicit Session(Options options);
    ~Session();
    // The newest session still alive (null when none is): lets a tool that hands the driving to someone else
    // (the soak run around the bot) look at the game between two of its steps.
    static Session* Active();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ObservedStore& Store() { return store_; }
    const engine::RecordingAnalytics& Analytics() const { return *analytics_; }
    const engine::RecordingHaptics& Haptics() const { return *haptics_; }
    const std::vector<std::string>& Log() const { return log_; }
    // Errors the frame loops reported, over every program run of the session.
    std::vector<std::string> Errors() const;

    // Starts the program (loads the scene); Restart quits the running one first.
    void Start();
    void Restart();
    int Restarts() const { return restarts_; }
    bool Running() const { return runtime_ != nullptr; }
    void Quit();

    // One frame: the clock moves by the frame's seconds, then the frame runs.
    void Frame();
    // The clock jumps ahead without a frame (the device stalled or the game was in the background).
    void Stall(double seconds) { clock_->Advance(seconds); }
    // Arrives in the next frame.
    void Send(const engine::InputEvent& event) { input_.Push(event); }

    engine::Runtime& Runtime() { return *runtime_; }
    engine::Scene& Scene() { return runtime_->GetScene(); }
    int FrameCount();
    float GameTime();

    // What the game shows, for reading the board (null before the game has started).
    Vantor::Bootstrap* Bootstrap();
    GameData* Game();
    PlayerData* Player();
    // Where a cell of the attempt's list, or a UI element by scene path, is on the screen; nothing when
    // there is no such cell or element (or no camera).
    std::optional<engine::Vec2> CellOnScreen(int index);
    std::optional<engine::Vec2> UiOnScreen(const std::string& path);

  private:
    void ApplyLevelTemplate();

    Options options_;
    ObservedStore store_;
    Vantor::Tools::Store::Scope storeScope_{store_};
    std::shared_ptr<engine::RecordingAnalytics> analytics_;
    std::shared_ptr<engine::RecordingHaptics> haptics_;
    std::vector<std::string> log_;
    engine::Log::Sink previousSink_;
    std::vector<std::string> pastErrors_;
    std::unique_ptr<engine::SimulatedClock> clock_;
    std::unique_ptr<engine::Runtime> runtime_;
    QueuedInput input_;
    int restarts_ = 0;
    Session* outer_ = nullptr;
};

}  // namespace playtest
