/*
 * Keeps one game program running in memory and lets a driver advance it frame by frame. Start
 * builds a clock and a runtime and loads a scene, Quit tears both down, and Restart does one after
 * the other. The store, the log, the recorders and the collected errors belong to the session and
 * outlast each program run. Frame, Stall and the time readers need a running program, while the
 * board lookups go through Bootstrap and give null without one.
 */
#include "app/playtest/Session.h"

#include "board/HexComponent.h"
#include "board/LoadingSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveSlot.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

namespace {
// Head of a chain linked through outer_, so an inner session hands the place back when it ends.
Session* g_active = nullptr;
}  // namespace

Session* Session::Active() {
    return g_active;
}

// The log sink captures this session, which is why the destructor must put the previous sink back.
Session::Session(Options options)
    : options_(std::move(options)),
      store_(Vantor::PlayerDataInstaller::saveKey),
      analytics_(std::make_shared<engine::RecordingAnalytics>()),
      haptics_(std::make_shared<engine::RecordingHaptics>()) {
    engine::Services::SetAnalytics(analytics_);
    engine::Services::SetHaptics(haptics_);
    // What the game logs goes into the report, not onto the tool's own output.
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        // RunSoak recognises errors and warnings in the log by these exact prefixes, so the two
        // places must change together.
        const char* prefix = level == engine::LogLevel::Error     ? "error: "
                             : level == engine::LogLevel::Warning ? "warning: "
                                                                  : "";
        log_.push_back(prefix + std::string(message));
    });
    outer_ = g_active;
    g_active = this;
}

// Quit goes first, so what the game logs while closing still lands in this session's log. Nested
// sessions should end in reverse order of creation, since each keeps a plain pointer to the one
// before.
Session::~Session() {
    Quit();
    engine::Log::SetSink(std::move(previousSink_));
    if (g_active == this) {
        g_active = outer_;
    }
}

// Quit moves a run's errors to pastErrors_ and drops the runtime, so no error is counted twice.
std::vector<std::string> Session::Errors() const {
    std::vector<std::string> errors = pastErrors_;
    if (runtime_) {
        const auto& now = runtime_->Loop().Errors();
        errors.insert(errors.end(), now.begin(), now.end());
    }
    return errors;
}

// Does nothing while a program is running. The clock is made first because the runtime is given a
// pointer to it.
void Session::Start() {
    if (runtime_) {
        return;
    }
    clock_ = std::make_unique<engine::SimulatedClock>();
    engine::Runtime::Options runtimeOptions;
    runtimeOptions.clock = clock_.get();
    runtimeOptions.seed = options_.seed;
    runtimeOptions.contentRoot =
        options_.contentRoot.empty() ? std::filesystem::path(HEXHOLD_CONTENT_DIR) : options_.contentRoot;
    runtime_ = std::make_unique<engine::Runtime>(runtimeOptions);
    runtime_->SetInputSource(&input_);
    if (options_.scene.empty()) {
        runtime_->LoadBuildScene(0);
    } else {
        runtime_->LoadScene(options_.scene);
    }
    // Needs the loaded scene to find the loader in, and comes before the session runs any frame.
    ApplyLevelTemplate();
}

// A scene without a loader is left as it is, with no error.
void Session::ApplyLevelTemplate() {
    if (!options_.levelTemplate) {
        return;
    }
    if (auto* loading = Scene().FindObjectOfType<LoadingSystem>(true)) {
        loading->test = true;
        loading->testLevel = *options_.levelTemplate;
    }
}

void Session::Quit() {
    if (!runtime_) {
        return;
    }
    // The errors are read after the runtime has quit, so those raised while closing are kept. The
    // clock goes after the runtime that points to it.
    runtime_->Quit();
    const auto& errors = runtime_->Loop().Errors();
    pastErrors_.insert(pastErrors_.end(), errors.begin(), errors.end());
    runtime_.reset();
    clock_.reset();
    // What the store refused lived in the program's memory, which a closed program no longer has.
    Vantor::SaveSlot::ForgetUnsaved();
}

// The new run gets a fresh clock and the same seed, scene and content.
void Session::Restart() {
    Quit();
    ++restarts_;
    Start();
}

void Session::Frame() {
    // Advanced first, so the frame already sees the new time.
    clock_->Advance(options_.frameSeconds);
    runtime_->RunFrame();
}

int Session::FrameCount() {
    return runtime_->Loop().Time().frameCount;
}

float Session::GameTime() {
    return runtime_->Loop().Time().time;
}

// Searched for on each call, as a reload or restart can replace the object.
Vantor::Bootstrap* Session::Bootstrap() {
    return runtime_ ? Scene().FindObjectOfType<Vantor::Bootstrap>(true) : nullptr;
}

GameData* Session::Game() {
    Vantor::Bootstrap* boot = Bootstrap();
    return boot != nullptr ? boot->GameData() : nullptr;
}

PlayerData* Session::Player() {
    Vantor::Bootstrap* boot = Bootstrap();
    return boot != nullptr ? boot->PlayerData() : nullptr;
}

// With 7 cells, indexes 0 to 6 can be found. An entry whose cell object is gone gives nothing,
// just like an index out of range.
std::optional<engine::Vec2> Session::CellOnScreen(int index) {
    GameData* game = Game();
    const engine::Camera* camera = engine::Camera::Main(Scene());
    if (game == nullptr || camera == nullptr || index < 0 || index >= static_cast<int>(game->hexs.size())) {
        return std::nullopt;
    }
    const HexComponent* hex = game->hexs[static_cast<std::size_t>(index)].Get();
    if (hex == nullptr) {
        return std::nullopt;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(hex->transform()->Position());
    return engine::Vec2(screen.x, screen.y);
}

std::optional<engine::Vec2> Session::UiOnScreen(const std::string& path) {
    engine::GameObject* object = Scene().Find(path);
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    // The middle of the element, where a pointer would press it.
    return rect->ScreenRect().Center();
}

}  // namespace playtest
