#pragma once
// Shared set-up of the economy tests: the board fixture's content (the game's own cell and coin templates,
// the fixture configuration and test level) with the economy fixture scene on top, and pointer input fed
// through the runtime's real input path (the UI event system and the systems' per-frame input reads).
#include <gtest/gtest.h>

#include <string>

#include "../board/BoardFixture.h"
#include "engine/core/Math.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"

namespace economy_test {

const std::filesystem::path& EconomyContentRoot();

class EconomyTest : public board_test::BoardTest {
  protected:
    EconomyTest();
    ~EconomyTest() override;

    // The economy fixture scene after its first frame.
    void StartEconomy(const std::string& scene = "scenes/economy_game");
    // The scene's object at `path`, or a failed assertion's null.
    engine::GameObject* Object(const std::string& path);
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* go = Object(path);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    std::string Text(const std::string& path);

    // Pointer input, one frame each. `touch` drives a finger instead of the mouse.
    void Press(engine::Vec2 screen, bool touch = false);
    void MoveTo(engine::Vec2 screen, bool touch = false);
    void Release(engine::Vec2 screen, bool touch = false);
    // A press and a release over the centre of the button's rectangle.
    void Click(const engine::Button& button, bool touch = false);
    static engine::Vec2 CentreOf(const engine::GameObject& uiObject);
    // Where the main camera shows a world point (pixels, bottom-left origin).
    engine::Vec2 ScreenOf(engine::Vec3 world);
    // Runs frames for `seconds` of game time.
    void Seconds(float seconds);

    std::shared_ptr<engine::RecordingHaptics> haptics;
};

}  // namespace economy_test
