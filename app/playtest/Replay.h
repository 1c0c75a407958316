#pragma once
// Recording attempts as they are played, and playing them again.
//
// AttemptRecorder: the desktop program's recorder. Each load of a scene begins an attempt; the attempt's
// recording is written to the folder when the next one begins or the program ends, and only the newest
// `keep` recordings stay.
//
// ReplayRun: one recorded attempt set up again in a runtime of its own — the recorded store in memory (the
// player's own store is never touched), the loop's timing and the random generator where the attempt began,
// then frame by frame the recorded clock readings and input through the input path. A recording made with
// other content is refused.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/playtest/ObservedStore.h"
#include "app/playtest/Recording.h"
#include "engine/input/InputSource.h"
#include "engine/loop/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/PreferenceStore.h"
#include "framework/Store.h"

namespace playtest {

// A clock that reads what it was last set to: the program sets it once per frame, so the loop and the
// recording see the same reading.
class TickClock final : public engine::IClock {
  public:
    double Now() const override { return SecondsOf(tick_); }
    void Set(std::int64_t tick) { tick_ = tick; }
    std::int64_t Tick() const { return tick_; }

  private:
    std::int64_t tick_ = 0;
};

// The entries of the store the game uses, as they are now.
std::map<std::string, std::variant<std::string, std::int32_t>> GameStoreEntries(
    const engine::IPreferenceStore& store);

class AttemptRecorder {
  public:
    static constexpr int kKeep = 20;

    AttemptRecorder(std::filesystem::path folder, std::string contentVersion, std::uint64_t seed,
                    int keep = kKeep);
    ~AttemptRecorder();
    AttemptRecorder(const AttemptRecorder&) = delete;
    AttemptRecorder& operator=(const AttemptRecorder&) = delete;

    // Records the events the runtime's input receives, and notes the state before each scene load.
    void Attach(engine::Runtime& runtime);
    // After a frame: whether it ended with a scene load (a new attempt begins).
    bool SceneLoadedThisFrame() const { return loadedThisFrame_; }
    // A scene has just been loaded: the attempt before it (if any) is written and a new one begins.
    void BeginAttempt(engine::Runtime& runtime, const engine::IPreferenceStore& store);
    // Before each frame, with the reading the clock is set to.
    void BeginFrame(std::int64_t tick);
    // Writes the current attempt; `runtime` gives its final hash (unless it ended with a scene load).
    void Finish(engine::Runtime& runtime);

    // The file the last finished attempt went to (empty before).
    const std::filesystem::path& LastWritten() const { return lastWritten_; }

  private:
    void Prune();

    std::filesystem::path folder_;
    std::string contentVersion_;
    std::uint64_t seed_;
    int keep_;
    std::unique_ptr<Recording> current_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    int written_ = 0;
    std::filesystem::path lastWritten_;
    bool loadedThisFrame_ = false;
    // The hash of the state just before the last scene load: where the attempt ended.
    std::string hashBeforeLoad_;
};

// A recording that cannot be played here.
class ReplayRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ReplayRun {
  public:
    // Throws ReplayRefused when the content differs from the recording's.
    ReplayRun(Recording recording, const std::filesystem::path& contentRoot);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    engine::Runtime& Runtime() { return *runtime_; }
    // Runs the next recorded frame; false when there is none left.
    bool Step();
    bool Finished() const { return next_ >= recording_.frames.size(); }
    // Real seconds between the previous frame and the next one, for pacing a replay on screen.
    double NextFrameSeconds() const;
    const Recording& GetRecording() const { return recording_; }
    // The state the attempt ended in: before the scene load its last frame ended with, if any; else now.
    std::string Hash();

  private:
    class Input;

    Recording recording_;
    ObservedStore store_;
    Vantor::Tools::Store::Scope storeScope_{store_};
    TickClock clock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::size_t next_ = 0;
    // Set when the last frame ended with a scene load: the state the attempt ended in.
    std::string hashBeforeLoad_;
};

}  // namespace playtest
