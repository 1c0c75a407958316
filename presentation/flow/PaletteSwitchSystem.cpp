/*
 * Flips game->colorBlindPalette on a button click and pushes the new colours to what is already on
 * screen. OnInit subscribes Switch and paints the swatches from the current flag. Switch changes
 * the flag first, because the save, the cell repaint, ApplyOwnerLooks and ShowSwatches all read it
 * afterwards. OnDestroy undoes the subscription.
 */
#include "presentation/flow/PaletteSwitchSystem.h"

#include <array>
#include <string>

#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "framework/SaveSlot.h"
#include "framework/Store.h"
#include "model/OwnerPalette.h"

VANTOR_REGISTER_SYSTEM(PaletteSwitchSystem)

namespace {

constexpr std::array<EHexType, 4> kOwners{EHexType::player, EHexType::enemy, EHexType::enemy_1,
                                          EHexType::enemy_2};

}  // namespace

void PaletteSwitchSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("button", button);
    f.Field("swatches", swatches);
}

void PaletteSwitchSystem::OnInit() {
    if (button != nullptr) {
        button->onClick.AddListener(this, &PaletteSwitchSystem::Switch);
        // Held weakly so that OnDestroy unsubscribes from the very button subscribed here, even if
        // the field has been reassigned since, and skips one that is already gone.
        subscribedButton_ = button;
    }
    ShowSwatches();
}

void PaletteSwitchSystem::OnDestroy() {
    if (engine::Button* subscribed = subscribedButton_.Get()) {
        subscribed->onClick.RemoveListener(this, &PaletteSwitchSystem::Switch);
    }
    subscribedButton_ = nullptr;
}

void PaletteSwitchSystem::Switch() {
    game->colorBlindPalette = !game->colorBlindPalette;
    if (engine::IPreferenceStore* store = Vantor::Tools::Store::Get()) {
        // A refused write is reported once; the switch still holds for this run and later saves try again.
        Vantor::SaveSlot(OwnerPalette::kKey).SaveInt(OwnerPalette::Stored(game->colorBlindPalette), *store);
    }
    for (HexComponent* hex : engine::Live(game->hexs)) {
        // Relies on the order of EHexType: values below player count as having no owner, so those
        // cells keep their colour.
        if (hex->hexType < EHexType::player || hex->render == nullptr) {
            continue;
        }
        const engine::Color color = config->OwnerColor(hex->hexType, game->colorBlindPalette);
        engine::Material* material = hex->render->GetMaterial();
        material->color = color;
        material->SetColor("_FirstColor", color);
        material->SetColor("_SecondColor", color);
    }
    config->ApplyOwnerLooks(game->colorBlindPalette);
    ShowSwatches();
}

void PaletteSwitchSystem::ShowSwatches() {
    // Stops at the shorter list: with three swatches enemy_2 is not shown, and a fifth swatch
    // would keep its own colour.
    for (std::size_t i = 0; i < swatches.size() && i < kOwners.size(); ++i) {
        if (swatches[i] != nullptr) {
            swatches[i]->color = config->OwnerColor(kOwners[i], game->colorBlindPalette);
        }
    }
}
