/*
 * Plays scenes headless for the tests: the constructor fixes the screen size and diverts the log,
 * Open builds a runtime and loads a scene, and Tap turns an object's path into touch input. Open
 * has to come before Tap, ButtonAt and Close, which use the runtime without testing it.
 */
#include "SnippetsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/scene_io/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace snippets_test {

SnippetsFixture::SnippetsFixture() {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    // The sink captures `this` and does not forward to the previous one, so the destructor must
    // put that one back.
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        log_.emplace_back(level, std::string(message));
    });
}

SnippetsFixture::~SnippetsFixture() {
    // The runtime goes first, while the sink still works, so lines logged during teardown have
    // somewhere to go.
    runtime.reset();
    engine::Assets::UnloadAll();
    engine::Log::SetSink(previousSink_);
}

engine::Runtime& SnippetsFixture::Open(const std::string& scene) {
    // Assigning the new runtime alone would build it while the old one still lived.
    runtime.reset();
    engine::Assets::UnloadAll();
    engine::Runtime::Options options;
    options.contentRoot = HEXHOLD_CONTENT_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    runtime->LoadScene(scene);
    runtime->RunFrame();
    return *runtime;
}

engine::Button* SnippetsFixture::ButtonAt(const std::string& path) {
    engine::GameObject* go = runtime->GetScene().Find(path);
    return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
}

void SnippetsFixture::Tap(const std::string& path) {
    engine::GameObject* go = runtime->GetScene().Find(path);
    // A failed ASSERT leaves Tap but not the calling test, which runs on.
    ASSERT_NE(go, nullptr) << path;
    engine::UpdateUiLayout(runtime->GetScene());
    const engine::UiRect rect = go->GetComponent<engine::RectTransform>()->ScreenRect();
    // A rect at (100, 200) sized 80 by 40 is touched at (140, 220).
    const engine::Vec2 centre = rect.min + rect.size * 0.5f;
    runtime->InputEvents().Add(engine::InputEvent::TouchBegin(1, centre));
    runtime->RunFrame();
    runtime->InputEvents().Add(engine::InputEvent::TouchEnd(1, centre));
    runtime->RunFrame();
}

void SnippetsFixture::Close() {
    runtime->GetScene().Clear(true);
}

std::vector<std::string> SnippetsFixture::Logged(engine::LogLevel level) const {
    std::vector<std::string> lines;
    // Matches the exact level, not higher ones, and covers the whole test, since Open does not
    // empty the log.
    for (const auto& [lineLevel, text] : log_) {
        if (lineLevel == level) {
            lines.push_back(text);
        }
    }
    return lines;
}

}  // namespace snippets_test
