/*
 * Drives whole combat games through simulated input, the way a player would. A start helper stores
 * the player record, starts a runtime over the chosen content, loads a scene and runs one frame.
 * Gesture helpers then turn cells or UI elements into screen points and queue mouse or touch
 * events, running a frame after each step so the game sees them one at a time. They share the last
 * pointer position, so a release happens where the pointer was left. The remaining helpers read
 * the board or run frames until no units are listed.
 */
#include "combat/CombatFixture.h"
#include "engine/core/LiveRefs.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/gfx/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"

namespace combat_test {

namespace fs = std::filesystem;

namespace {

struct ContentRoot {
    fs::path path;
    // The board fixtures are copied first and the combat ones over them, so a combat file replaces
    // a board file of the same path. The process id keeps test programs running side by side
    // apart, and the removal clears leftovers from an earlier process with the same id.
    ContentRoot() {
        path = fs::temp_directory_path() / ("hexhold_combat_tests_" + std::to_string(::getpid()));
        fs::remove_all(path);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(board_test::BoardContentRoot(), path, options);
        fs::copy(fs::path(HEXHOLD_FIXTURES_DIR) / "combat", path, options);
    }
    ~ContentRoot() {
        // The error code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& CombatContentRoot() {
    // Built on first use and shared by all tests in the process; the folder is removed when the
    // program exits.
    static const ContentRoot root;
    return root.path;
}

}  // namespace

CombatTest::CombatTest() : haptics(std::make_shared<engine::RecordingHaptics>()) {
    // The recorder is installed before any test body runs, and the fixture keeps its own pointer
    // to read it later.
    engine::Services::SetHaptics(haptics);
}

PlayerData CombatTest::Veteran() {
    PlayerData record;
    record.tutorState = ETutorState::endTutorial;
    record.firstStart = false;
    return record;
}

// The record is stored before the runtime starts, and the level is chosen after the scene loads
// but before the first frame, which places it. A failed assertion here leaves only this function,
// so the calling test goes on.
void CombatTest::StartCombat(const PlayerData& record, int level, double frameSeconds) {
    StorePlayer(record);
    StartRuntime(frameSeconds, CombatContentRoot());
    LoadScene("scenes/combat_game");
    Loading().test = true;
    Loading().testLevel = level;
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
}

void CombatTest::StartGameScene(const PlayerData& record) {
    StorePlayer(record);
    StartRuntime(1.0 / 60.0, board_test::GameContentRoot());
    GetRuntime().LoadBuildScene(0);
    Frame();
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
}

void CombatTest::TapToStart() {
    engine::GameObject* start = Scene().Find("/Canvas/StartScreen/StartGameButton");
    ASSERT_NE(start, nullptr);
    Click(start);
    // The game may start some frames after the click, so up to 120 more are allowed.
    for (int i = 0; i < 120 && !Game().gameStart; ++i) {
        Frame();
    }
    ASSERT_TRUE(Game().gameStart);
}

void CombatTest::BuyOnto(const HexComponent* slot, Pointer via) {
    engine::GameObject* button = Scene().Find("/Canvas/BuyHex/HexButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveInHierarchy()) << "the buy button shows";
    PressScreen(button->GetComponent<engine::RectTransform>()->ScreenRect().Center(), via);
    // Moving twice to the same point keeps the pointer over the slot for two frames before the
    // release.
    MoveTo(slot, via);
    MoveTo(slot, via);
    Release(via);
}

HexComponent* CombatTest::Hex(const std::string& name) {
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        if (hex->gameObject()->Name() == name) {
            return hex;
        }
    }
    // An assertion that returns cannot be used in a function with a result, so a wrong name throws
    // and fails the test.
    throw std::logic_error("no cell " + name + " on the board");
}

engine::Vec2 CombatTest::ScreenOf(const HexComponent* hex) {
    const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(hex->transform()->Position());
    return engine::Vec2(at.x, at.y);
}

void CombatTest::Press(const HexComponent* hex, Pointer via) {
    PressScreen(ScreenOf(hex), via);
}

void CombatTest::PressScreen(engine::Vec2 at, Pointer via) {
    // Remembered so that Release can end the gesture here without being given a position.
    pointer_ = at;
    auto& input = GetRuntime().InputEvents();
    if (via == Pointer::Mouse) {
        // The mouse is moved to the spot before the button goes down, in the same frame; a touch
        // carries its position in its first event. Touch id 7 must match in begin, move and end
        // for them to count as one finger.
        input.Add(engine::InputEvent::PointerMove(pointer_));
        input.Add(engine::InputEvent::PointerDown(pointer_));
    } else {
        input.Add(engine::InputEvent::TouchBegin(7, pointer_));
    }
    Frame();
}

void CombatTest::MoveTo(const HexComponent* hex, Pointer via) {
    MoveToScreen(ScreenOf(hex), via);
}

void CombatTest::MoveToScreen(engine::Vec2 at, Pointer via) {
    pointer_ = at;
    auto& input = GetRuntime().InputEvents();
    input.Add(via == Pointer::Mouse ? engine::InputEvent::PointerMove(at)
                                    : engine::InputEvent::TouchMove(7, at));
    Frame();
}

void CombatTest::Release(Pointer via) {
    auto& input = GetRuntime().InputEvents();
    input.Add(via == Pointer::Mouse ? engine::InputEvent::PointerUp(pointer_)
                                    : engine::InputEvent::TouchEnd(7, pointer_));
    Frame();
}

void CombatTest::Click(const engine::GameObject* element) {
    const auto* rect = element->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << element->Name() << " is no UI element";
    pointer_ = rect->ScreenRect().Center();
    auto& input = GetRuntime().InputEvents();
    input.Add(engine::InputEvent::PointerMove(pointer_));
    input.Add(engine::InputEvent::PointerDown(pointer_));
    Frame();
    Release();
}

void CombatTest::Drag(const std::vector<const HexComponent*>& path, Pointer via) {
    // The path needs at least one cell. The extra frame after the press holds the pointer still
    // before the first move, and a path of one cell is a press and release in place.
    Press(path.front(), via);
    Frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
        MoveTo(path[i], via);
    }
    Release(via);
}

// The lists are checked before each frame, so a settled board costs no frames, and once more after
// the last. Destroyed units keep their entry until the game removes it, so this waits for the
// lists to be emptied, not just for the units to go.
bool CombatTest::WalkUntilSettled(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Game().playerPeoples.empty() && Game().enemyPeoples.empty()) {
            return true;
        }
        Frame();
    }
    return Game().playerPeoples.empty() && Game().enemyPeoples.empty();
}

std::vector<PeopleComponent*> CombatTest::UnitsInScene() {
    return Scene().FindObjectsOfType<PeopleComponent>(true);
}

std::vector<std::string> CombatTest::SelectedMarkers() {
    std::vector<std::string> names;
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        // Cells without a marker object are skipped; the names come in the board's cell order, not
        // in the order of selection.
        if (hex->selected != nullptr && hex->selected->ActiveSelf()) {
            names.push_back(hex->gameObject()->Name());
        }
    }
    return names;
}

}  // namespace combat_test
