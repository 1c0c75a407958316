/*
 * Records attempts to replay files and plays such files again to reach the same state. For a
 * recording, BeginAttempt snapshots the starting state, BeginFrame opens each frame, the observers
 * set by Attach put input events into it, and Finish takes the final hash, writes the file and
 * prunes old ones. ReplayRun restores that snapshot in its constructor, and each Step then runs
 * one frame with the recorded clock, screen size and events. Both sides take the final hash by the
 * same rule, so the two can be compared.
 */
#include "app/playtest/Replay.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/playtest/ContentVersion.h"
#include "app/playtest/StateHash.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/core/Log.h"
#include "engine/gfx/Screen.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/UiLayout.h"
#include "framework/PlayerDataInstaller.h"

namespace playtest {

namespace {

constexpr const char* kExtension = ".hexreplay";

// Every key the game and its snippets keep.
const char* const kGameKeys[] = {Vantor::PlayerDataInstaller::saveKey, "game.sound.state",
                                 "game.haptic.state", "items.demo", "demo.clicks"};

std::string Hash(engine::Runtime& runtime) {
    return StateHash(runtime.GetScene(), runtime.Loop().Time().frameCount, runtime.Loop().Time().time);
}

}  // namespace

// Collects only the keys listed above, and leaves out those the store lacks. A key missing from
// that list is not recorded, so a replay would start without it.
std::map<std::string, std::variant<std::string, std::int32_t>> GameStoreEntries(
    const engine::IPreferenceStore& store) {
    std::map<std::string, std::variant<std::string, std::int32_t>> entries;
    for (const char* key : kGameKeys) {
        if (!store.HasKey(key)) {
            continue;
        }
        // An entry is a string or an int; each read gives its fallback for the other kind.
        const std::string none("\x01\x02");
        // The fallback is a text no entry is expected to hold. Getting it back means the entry is
        // an int, while a stored empty string still counts as a string.
        std::string text = store.GetString(key, none);
        if (text != none) {
            entries[key] = std::move(text);
        } else {
            entries[key] = store.GetInt(key, 0);
        }
    }
    return entries;
}

// --- recording ---

AttemptRecorder::AttemptRecorder(std::filesystem::path folder, std::string contentVersion, std::uint64_t seed,
                                 int keep)
    : folder_(std::move(folder)), contentVersion_(std::move(contentVersion)), seed_(seed), keep_(keep) {}

AttemptRecorder::~AttemptRecorder() = default;

// Both observers keep a pointer to this recorder, and the second also a reference to the runtime,
// so both objects must live as long as frames run.
void AttemptRecorder::Attach(engine::Runtime& runtime) {
    runtime.InputEvents().SetObserver([this](const engine::InputEvent& event) {
        // Events that arrive outside an attempt, or before its first BeginFrame, have no frame to
        // belong to and are dropped.
        if (current_ && !current_->frames.empty()) {
            current_->frames.back().events.push_back(event);
        }
    });
    runtime.Loop().SetPhaseObserver([this, &runtime](engine::FramePhase phase) {
        if (phase == engine::FramePhase::Input) {
            loadedThisFrame_ = false;
        } else if (phase == engine::FramePhase::SceneLoad && engine::SceneManager::HasPendingLoad()) {
            // The load is still pending at this point, so the hash describes the scene about to be
            // replaced. Finish needs it if this turns out to be the attempt's last frame.
            loadedThisFrame_ = true;
            hashBeforeLoad_ = Hash(runtime);
        }
    });
}

// An attempt still open is finished first, so attempts never overlap. ReplayRun puts the
// checkpoint and the random state back before it loads the scene, so both should be taken before
// the load has used them.
void AttemptRecorder::BeginAttempt(engine::Runtime& runtime, const engine::IPreferenceStore& store) {
    if (current_) {
        Finish(runtime);
    }
    current_ = std::make_unique<Recording>();
    Recording& r = *current_;
    r.contentVersion = contentVersion_;
    r.scene = engine::SceneManager::ActiveScenePath();
    r.seed = seed_;
    r.development = engine::DevelopmentBuild::IsOn();
    r.checkpoint = runtime.Loop().SaveCheckpoint();
    r.random = engine::Random::Shared().GetState();
    r.store = GameStoreEntries(store);
    r.screenWidth = lastWidth_ = engine::Screen::Width();
    r.screenHeight = lastHeight_ = engine::Screen::Height();
}

// Call it before the frame's input step, because the observer adds events to the newest frame. The
// screen size is stored only when it differs from the last one seen: a turn from 1280x720 to
// 720x1280 is noted in one frame and not repeated.
void AttemptRecorder::BeginFrame(std::int64_t tick) {
    if (!current_) {
        return;
    }
    RecordedFrame frame;
    frame.tick = tick;
    if (engine::Screen::Width() != lastWidth_ || engine::Screen::Height() != lastHeight_) {
        lastWidth_ = engine::Screen::Width();
        lastHeight_ = engine::Screen::Height();
        frame.screen = std::make_pair(lastWidth_, lastHeight_);
    }
    current_->frames.push_back(std::move(frame));
}

void AttemptRecorder::Finish(engine::Runtime& runtime) {
    if (!current_) {
        return;
    }
    // The attempt is taken out before anything can fail, so the recorder is ready for the next one
    // even if writing throws. An attempt without frames leaves no file.
    std::unique_ptr<Recording> done = std::move(current_);
    if (done->frames.empty()) {
        return;
    }
    // If this frame loaded a scene, the current state belongs to the new scene, so the hash taken
    // before the load is used.
    done->finalHash = loadedThisFrame_ ? hashBeforeLoad_ : Hash(runtime);
    try {
        std::filesystem::create_directories(folder_);
        // Names sort by time: the date and time, then a counter for attempts within one second.
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        char counter[16];
        // The counter is padded to three digits so that names sort correctly as text, with -002
        // before -010.
        std::snprintf(counter, sizeof counter, "-%03d", written_++ % 1000);
        const std::filesystem::path file = folder_ / ("attempt-" + std::string(stamp) + counter + kExtension);
        WriteRecording(*done, file);
        lastWritten_ = file;
        Prune();
    } catch (const std::exception& e) {
        // A recording is a diagnostic aid: failing to write one must not stop the game.
        engine::Log::Warning(std::string("the attempt could not be recorded: ") + e.what());
    }
}

// Deletes the oldest recordings until keep_ are left. Files with another prefix or extension are
// not touched.
void AttemptRecorder::Prune() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.is_regular_file() && entry.path().extension() == kExtension &&
            entry.path().filename().string().rfind("attempt-", 0) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    // Sorted names put the oldest first. With 5 files and keep_ at 3, the indexes 0 and 1 are
    // removed. Adding on the left avoids an unsigned subtraction that would wrap when there are
    // fewer files than keep_.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep_) < files.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(files[i], ignored);
    }
}

// --- replay ---

class ReplayRun::Input final : public engine::IInputSource {
  public:
    explicit Input(const ReplayRun& run) : run_(run) {}
    void Poll(double, int, engine::InputAccumulator& accumulator) override {
        // Step raises next_ only after the frame has run, so during the frame it still points at
        // the one being played.
        if (run_.next_ < run_.recording_.frames.size()) {
            for (const engine::InputEvent& event : run_.recording_.frames[run_.next_].events) {
                accumulator.Add(event);
            }
        }
    }

  private:
    const ReplayRun& run_;
};

// The content check comes before any shared state is changed, so a refused replay leaves screen,
// services and random generator as they were.
ReplayRun::ReplayRun(Recording recording, const std::filesystem::path& contentRoot)
    : recording_(std::move(recording)), store_(Vantor::PlayerDataInstaller::saveKey) {
    const std::string here = ContentVersion(contentRoot);
    if (here != recording_.contentVersion) {
        throw ReplayRefused("this replay was recorded with other content (version " +
                            recording_.contentVersion + ", here " + here +
                            "); it would not play the same game, so it is not played");
    }
    for (const auto& [key, value] : recording_.store) {
        if (std::holds_alternative<std::string>(value)) {
            store_.SetString(key, std::get<std::string>(value));
        } else {
            store_.SetInt(key, std::get<std::int32_t>(value));
        }
    }
    store_.ResetSaves();
    if (recording_.development) {
        engine::DevelopmentBuild::Set(true);
    }
    if (recording_.screenWidth > 0 && recording_.screenHeight > 0) {
        engine::Screen::SetSize(recording_.screenWidth, recording_.screenHeight);
    }
    engine::Services::SetAnalytics(std::make_shared<engine::RecordingAnalytics>());
    engine::Services::SetHaptics(std::make_shared<engine::RecordingHaptics>());
    input_ = std::make_unique<Input>(*this);
    // The clock starts at the last reading before the attempt, so the first frame's length is
    // measured from the same point as in the recording.
    clock_.Set(TicksOf(recording_.checkpoint.lastReal));
    engine::Runtime::Options options;
    options.clock = &clock_;
    options.contentRoot = contentRoot;
    options.seed = recording_.seed;
    runtime_ = std::make_unique<engine::Runtime>(options);
    runtime_->SetInputSource(input_.get());
    runtime_->Loop().SetPhaseObserver([this](engine::FramePhase phase) {
        // During the last frame next_ is one below the total, 599 of 600, because it has not been
        // raised yet. Loads in earlier frames need no hash.
        if (phase == engine::FramePhase::SceneLoad && engine::SceneManager::HasPendingLoad() &&
            next_ + 1 == recording_.frames.size()) {
            hashBeforeLoad_ = playtest::Hash(*runtime_);
        }
    });
    // The order matters: timing and random state go in after the runtime is built, so its own
    // start-up cannot change them, and before the scene loads, so the loading scene sees the
    // recorded values.
    runtime_->Loop().RestoreCheckpoint(recording_.checkpoint);
    engine::Random::Shared().SetState(recording_.random);
    runtime_->LoadScene(recording_.scene);
    if (recording_.checkpoint.time.frameCount > 0) {
        // The recorded scene was loaded at the end of a frame, whose render step laid the UI out.
        engine::UpdateUiLayout(runtime_->GetScene());
    }
}

ReplayRun::~ReplayRun() {
    if (runtime_) {
        // This runs before the members are destroyed, so the clock and the input source the
        // runtime points to still exist while it quits.
        runtime_->Quit();
    }
}

// Gives the recorded length of the next frame, for example to pace playback. The first frame is
// measured from the checkpoint, later ones from the frame before: ticks 524288 and 541764 are
// 17476 apart, about 0.0167 seconds. It gives 0 at the end.
double ReplayRun::NextFrameSeconds() const {
    if (Finished()) {
        return 0.0;
    }
    const std::int64_t previous =
        next_ == 0 ? TicksOf(recording_.checkpoint.lastReal) : recording_.frames[next_ - 1].tick;
    return SecondsOf(recording_.frames[next_].tick - previous);
}

// Screen size and clock are set before the frame runs because the frame reads them. False means
// there was nothing left to play.
bool ReplayRun::Step() {
    if (Finished()) {
        return false;
    }
    const RecordedFrame& frame = recording_.frames[next_];
    if (frame.screen) {
        engine::Screen::SetSize(frame.screen->first, frame.screen->second);
    }
    clock_.Set(frame.tick);
    runtime_->RunFrame();
    ++next_;
    return true;
}

// Follows the rule of AttemptRecorder::Finish: once the replay is over and its last frame had a
// load pending, the hash from before that load is the answer. Before the end it describes the
// current state.
std::string ReplayRun::Hash() {
    return Finished() && !hashBeforeLoad_.empty() ? hashBeforeLoad_ : playtest::Hash(*runtime_);
}

}  // namespace playtest
