// The start screen's palette switch: a tap recolours the owned cells, the towers and the walking units at
// once without starting the level, and the choice is kept in the player's settings for the next start.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "board/HexComponent.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/scene_io/Assets.h"
#include "engine/ui/RectTransform.h"
#include "framework/Bootstrap.h"
#include "framework/Store.h"
#include "model/GameConfig.h"
#include "model/OwnerPalette.h"
#include "support/RefusingStore.h"

namespace flow_test {
namespace {

class PaletteSwitchTest : public FlowTest {
  protected:
    // The colour each owned cell shows, checked against the palette it should be in.
    void ExpectOwnersIn(bool colorBlind) {
        const auto* config = engine::Assets::Load<GameConfig>("config/game_config");
        int owned = 0;
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (hex->hexType < EHexType::player) {
                continue;
            }
            ++owned;
            const engine::Material* material = hex->render->GetMaterial();
            const engine::Color want = config->OwnerColor(hex->hexType, colorBlind);
            EXPECT_EQ(material->GetColor("_FirstColor"), want) << hex->gameObject()->Name();
            EXPECT_EQ(material->color, want) << hex->gameObject()->Name();
        }
        EXPECT_GT(owned, 1);
        // Towers and units draw with the owners' shared materials, painted in the same palette.
        const std::vector<HexSettings>& palette =
            colorBlind ? config->colorBlindHexSettings : config->hexSettings;
        ASSERT_EQ(config->towerMaterials.size(), 4u);
        ASSERT_EQ(config->peopleMaterials.size(), 4u);
        for (std::size_t side = 0; side < 4; ++side) {
            EXPECT_EQ(config->towerMaterials[side]->color, palette[side + 2].towerColor)
                << "towers of " << side;
            EXPECT_EQ(config->peopleMaterials[side]->color, palette[side + 2].peopleColor)
                << "units of " << side;
        }
    }
    // What the cells' towers draw with is what the palette paints.
    void ExpectLooksUseTheConfiguredMaterials() {
        const auto* config = engine::Assets::Load<GameConfig>("config/game_config");
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            for (std::size_t side = 0; side < hex->hexUpgrades.size() && side < 4; ++side) {
                for (engine::GameObject* tower : hex->hexUpgrades[side].upgrades) {
                    EXPECT_EQ(tower->GetComponent<engine::MeshRenderer>()->sharedMaterial,
                              config->towerMaterials[side])
                        << hex->gameObject()->Name() << " side " << side;
                }
            }
        }
    }
    engine::Vec2 ButtonCentre() {
        const engine::UiRect box = Find("/Canvas/StartScreen/StartGameButton/PaletteButton")
                                       ->GetComponent<engine::RectTransform>()
                                       ->ScreenRect();
        return box.min + box.size * 0.5f;
    }
};

TEST_F(PaletteSwitchTest, ATapSwapsThePaletteKeepsItAndLeavesTheStartScreenUp) {
    StartLevel(0, ETutorState::installHex);
    EXPECT_FALSE(Game().colorBlindPalette) << "off until the player picks it";
    ExpectOwnersIn(false);
    ExpectLooksUseTheConfiguredMaterials();

    Tap(ButtonCentre());
    Frame(30);
    EXPECT_TRUE(Game().colorBlindPalette);
    ExpectOwnersIn(true);
    EXPECT_EQ(store.GetInt(OwnerPalette::kKey, -1), 1);
    EXPECT_FALSE(Game().gameStart);
    EXPECT_TRUE(Find("/Canvas/StartScreen/TapToStart")->ActiveSelf()) << "the tap was the switch's alone";

    Tap(ButtonCentre());
    Frame();
    ExpectOwnersIn(false);
    EXPECT_EQ(store.GetInt(OwnerPalette::kKey, -1), 0);
}

TEST_F(PaletteSwitchTest, AStoredChoiceColoursTheBoardFromTheFirstFrame) {
    StartLevel(0, ETutorState::installHex, [this] { OwnerPalette::SetColorBlindSafe(store, true); });
    ExpectOwnersIn(true);
}

// A full browser storage: the choice holds for the run, the next level is drawn in it too, and the first save
// that goes through (the player's record, here) keeps it.
TEST_F(PaletteSwitchTest, ARefusedChoiceHoldsForTheRunAndIsKeptByTheNextSaveThatGoesThrough) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    refusing.refuse = true;
    StartLevel(0, ETutorState::installHex);
    Tap(ButtonCentre());
    Frame();
    ASSERT_TRUE(Game().colorBlindPalette);
    EXPECT_FALSE(refusing.HasKey(OwnerPalette::kKey));

    StartLevel(0, ETutorState::installHex);
    EXPECT_TRUE(Game().colorBlindPalette) << "the scene load read the refused choice back";
    ExpectOwnersIn(true);

    refusing.refuse = false;
    Vantor::Bootstrap::Instance()->SaveGame();
    EXPECT_EQ(refusing.GetInt(OwnerPalette::kKey, -1), 1);
}

}  // namespace
}  // namespace flow_test
