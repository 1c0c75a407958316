#pragma once
// Shared set-up of the combat tests: the board tests' content root plus a small fight board
// (tests/fixtures/combat): player cells A and B, enemy cells E1 and E2 next to them, enemy_1 cells X (next to
// B) and Y (next to no player cell), an enemy_2 cell Z next to no player cell, free slots S1-S5 between them.
// Pointer input goes through the runtime's input events, so presses and drags reach the cells the way a
// player's do: collider pointer events, then the systems' frame.
//
//   row 2   X   S4  S5  Y
//   row 1     B   S1  S2  S3
//   row 0   A   E1  E2  Z
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/PeopleComponent.h"
#include "combat/EnemyHexFightSystem.h"
#include "combat/PlayerHexFightSystem.h"
#include "combat/WinFailSystem.h"
#include "engine/services/Haptics.h"

namespace combat_test {

// Mouse or finger: the same drag must work with both.
enum class Pointer { Mouse, Touch };

class CombatTest : public board_test::BoardTest {
  protected:
    CombatTest();

    // A player past the tutorial, as every fight needs.
    static PlayerData Veteran();

    // Stores `record`, loads the fight board (template 0) or the opponents' board (template 1: enemy cells
    // O1 O2 O3 with free slots F1 F2 between them in row 0, player cells T1 T2 T3 above them with free slots
    // F3 F4 between, each player cell next to exactly one enemy cell) and runs its first frame.
    void StartCombat(const PlayerData& record = Veteran(), int level = 0, double frameSeconds = 1.0 / 60.0);

    // Stores `record` and starts the game's own scene (build index 0) with the shipped content; the player
    // then sees the start screen.
    void StartGameScene(const PlayerData& record = Veteran());
    // Taps the start screen and waits until the camera has glided into play.
    void TapToStart();
    // Buys a cell the way a player does: a press on the buy button, the carried cell dragged onto `slot`,
    // released there.
    void BuyOnto(const HexComponent* slot, Pointer via = Pointer::Mouse);

    HexComponent* Hex(const std::string& name);
    PlayerHexFightSystem& PlayerFight() { return *Boot().GetSystem<PlayerHexFightSystem>(); }
    EnemyHexFightSystem& EnemyFight() { return *Boot().GetSystem<EnemyHexFightSystem>(); }
    WinFailSystem& WinFail() { return *Boot().GetSystem<WinFailSystem>(); }

    // Pointer steps, each followed by one frame.
    void Press(const HexComponent* hex, Pointer via = Pointer::Mouse);
    void PressScreen(engine::Vec2 at, Pointer via = Pointer::Mouse);
    void MoveTo(const HexComponent* hex, Pointer via = Pointer::Mouse);
    void MoveToScreen(engine::Vec2 at, Pointer via = Pointer::Mouse);
    void Release(Pointer via = Pointer::Mouse);
    // A mouse click (press, then release one frame later) on the middle of a UI element.
    void Click(const engine::GameObject* element);
    // Press on the first cell, wait the frame the drag takes to begin, move over the others, release.
    void Drag(const std::vector<const HexComponent*>& path, Pointer via = Pointer::Mouse);

    // Frames until no unit of either side is walking (at most `maxFrames`); false if some still walk.
    bool WalkUntilSettled(int maxFrames = 600);
    // The cell's point on screen in pixels.
    static engine::Vec2 ScreenOf(const HexComponent* hex);
    // The units of the scene (walking or not).
    std::vector<PeopleComponent*> UnitsInScene();
    // The cells' names whose `selected` marker shows, in board order.
    std::vector<std::string> SelectedMarkers();

    std::shared_ptr<engine::RecordingHaptics> haptics;

  private:
    engine::Vec2 pointer_{0.0f};
};

}  // namespace combat_test
