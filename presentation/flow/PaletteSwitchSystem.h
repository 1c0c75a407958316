#pragma once
// The start screen's palette switch. A press swaps the owners between the usual colours and the
// colour-blind-safe ones (GameConfig::colorBlindHexSettings), repaints every owned cell, tower and walking
// unit at once, and keeps the choice in the player's settings (OwnerPalette), so the next level and the next
// start use it too. The swatches show the four owners in the palette in use, so the switch shows what it
// does.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/GameSystem.h"

class PaletteSwitchSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(PaletteSwitchSystem, Vantor::GameSystem)

  public:
    // Scene references (each may be left out).
    engine::Button* button = nullptr;
    // The player's and the three opponents' colours, in that order.
    std::vector<engine::Image*> swatches;

    void OnInit() override;
    void OnDestroy() override;

    // The button's click handler.
    void Switch();

    void Describe(engine::Fields& f) override;

  private:
    void ShowSwatches();

    engine::WeakRef<engine::Button> subscribedButton_;
};
