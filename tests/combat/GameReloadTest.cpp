// The game scene reloaded again and again in the middle of fights and after won levels (the sanitizer preset
// runs this too): every attempt starts clean, with no listener, unit, routine or tween of an earlier attempt
// left over.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "board/HexClickListenerComponent.h"
#include "combat/CombatFixture.h"
#include "engine/core/LiveRefs.h"
#include "engine/loop/Routines.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"

namespace combat_test {
namespace {

class GameReloadTest : public CombatTest {
  protected:
    struct Census {
        std::size_t checkListeners = 0;
        std::size_t tutorListeners = 0;
        std::size_t moneyListeners = 0;
        std::size_t gemListeners = 0;
        std::size_t units = 0;
        std::size_t tweens = 0;
        std::size_t routines = 0;
        std::size_t objects = 0;
        std::size_t cellListeners = 0;
        bool operator==(const Census&) const = default;
    };
    Census Take() {
        Census c;
        c.checkListeners = engine::Signals::Get<CheckWinFailSignal>().ListenerCount();
        c.tutorListeners = engine::Signals::Get<TutorSignal>().ListenerCount();
        c.moneyListeners = engine::Signals::Get<RefreshMoneySignal>().ListenerCount();
        c.gemListeners = engine::Signals::Get<AddGemSignal>().ListenerCount();
        c.units = UnitsInScene().size();
        c.tweens = static_cast<std::size_t>(engine::TweenManager::Instance().ActiveCount());
        c.routines = engine::Routines::Current()->Count();
        c.objects = Scene().FindObjectsOfType<engine::Transform>(true).size();
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            c.cellListeners +=
                hex->clickListener->OnMouseDownEvent.Count() + hex->clickListener->OnMouseEnterEvent.Count();
        }
        return c;
    }
    // On level 1 the player's inner cell attacks the enemy over the slot next to it, once that slot is the
    // player's.
    void Attack() {
        BuyOnto(Hex("Cell 12"));
        // The first level's tutorial glides the camera to the attack.
        Frame(45);
        Drag({Hex("Cell 11"), Hex("Cell 12"), Hex("Cell 13")});
    }
};

TEST_F(GameReloadTest, AHundredReloadsLeaveNothingBehind) {
    StartGameScene();
    const Census fresh = Take();
    EXPECT_EQ(fresh.units, 0u);
    EXPECT_EQ(fresh.checkListeners, 1u);
    for (int attempt = 0; attempt < 100; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_EQ(Take(), fresh);
        TapToStart();
        Attack();
        ASSERT_FALSE(Game().playerPeoples.empty()) << "the attack went out";
        if (attempt % 4 == 3) {
            // Played to the end: the win screen's button starts the next attempt.
            ASSERT_TRUE(WalkUntilSettled());
            Frame(100);
            ASSERT_TRUE(Game().winFail);
            Click(Scene().Find("/ResultCanvas/WinScreen/NextButton"));
        } else {
            // Reloaded while units walk, cells sweep their colours and the end checks wait.
            Frame(attempt % 20 + 5);
            engine::SceneManager::LoadScene(0);
            Frame();
        }
        // Level 1 again next time, even when this attempt was won (a win saves the next level at once).
        StorePlayer(Veteran());
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
        Frame();
    }
    EXPECT_EQ(Take(), fresh);
}

}  // namespace
}  // namespace combat_test
