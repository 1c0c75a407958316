/*
 * Builds a private copy of the test content, starts the economy scene from it and turns screen
 * positions into input events. The content directory is assembled at the first request and reused
 * by later ones in the same process. A scene must be loaded before the helpers that look up
 * objects, project points or send input. Each pointer helper queues one event and runs one frame,
 * so a press, a move and a release are seen in successive frames.
 */
#include "EconomyFixture.h"

#include <unistd.h>

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/DevelopmentBuild.h"
#include "engine/gfx/Camera.h"
#include "engine/input/InputEvent.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"

namespace economy_test {

namespace fs = std::filesystem;

namespace {

struct ContentRoot {
    fs::path path;
    ContentRoot() {
        path = fs::temp_directory_path() / ("hexhold_economy_tests_" + std::to_string(::getpid()));
        fs::remove_all(path);
        // The economy files are laid over the board's; without overwrite_existing a file present
        // in both would make the second copy fail.
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::create_directories(path);
        fs::copy(board_test::BoardContentRoot(), path, options);
        fs::copy(fs::path(HEXHOLD_FIXTURES_DIR) / "economy", path, options);
    }
    ~ContentRoot() {
        // An exception leaving a destructor ends the process, so a failed clean-up is dropped
        // through the error_code overload.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

constexpr int kTouchId = 7;

}  // namespace

const fs::path& EconomyContentRoot() {
    static const ContentRoot root;
    return root.path;
}

EconomyTest::EconomyTest() : haptics(std::make_shared<engine::RecordingHaptics>()) {
    engine::Services::SetHaptics(haptics);
}

EconomyTest::~EconomyTest() {
    // The flag is global, so a test that sets it would otherwise leave it changed for the next.
    engine::DevelopmentBuild::Set(engine::DevelopmentBuild::BuiltAsDevelopment());
}

void EconomyTest::StartEconomy(const std::string& scene) {
    StartRuntime(1.0 / 60.0, EconomyContentRoot());
    LoadScene(scene);
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
}

engine::GameObject* EconomyTest::Object(const std::string& path) {
    engine::GameObject* go = Scene().Find(path);
    EXPECT_NE(go, nullptr) << "no object at " << path;
    return go;
}

std::string EconomyTest::Text(const std::string& path) {
    auto* label = Get<engine::TextLabel>(path);
    return label != nullptr ? label->GetText() : "<no label at " + path + ">";
}

void EconomyTest::Press(engine::Vec2 screen, bool touch) {
    GetRuntime().InputEvents().Add(touch ? engine::InputEvent::TouchBegin(kTouchId, screen)
                                         : engine::InputEvent::PointerDown(screen));
    Frame();
}

void EconomyTest::MoveTo(engine::Vec2 screen, bool touch) {
    GetRuntime().InputEvents().Add(touch ? engine::InputEvent::TouchMove(kTouchId, screen)
                                         : engine::InputEvent::PointerMove(screen));
    Frame();
}

void EconomyTest::Release(engine::Vec2 screen, bool touch) {
    GetRuntime().InputEvents().Add(touch ? engine::InputEvent::TouchEnd(kTouchId, screen)
                                         : engine::InputEvent::PointerUp(screen));
    Frame();
}

engine::Vec2 EconomyTest::CentreOf(const engine::GameObject& uiObject) {
    const auto* rect = uiObject.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        throw std::logic_error("'" + uiObject.Path() + "' has no RectTransform");
    }
    const engine::UiRect box = rect->ScreenRect();
    return box.min + box.size * 0.5f;
}

void EconomyTest::Click(const engine::Button& button, bool touch) {
    // Taken once before the press, so the release lands on the same point even if the press moves
    // or hides the button.
    const engine::Vec2 at = CentreOf(*button.gameObject());
    Press(at, touch);
    Release(at, touch);
}

engine::Vec2 EconomyTest::ScreenOf(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::Main(Scene());
    if (camera == nullptr) {
        throw std::logic_error("no main camera");
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    return engine::Vec2(screen.x, screen.y);
}

void EconomyTest::Seconds(float seconds) {
    // Subtracting 0.001 keeps a product just above a whole number from costing an extra frame:
    // 30.00001 gives 30, while 30.6 still gives 31.
    Frame(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f)));
}

}  // namespace economy_test
