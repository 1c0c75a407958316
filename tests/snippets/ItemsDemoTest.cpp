/*
 * Plays the items demonstration through its buttons and reads the result from labels, button
 * state, store and log. Taps change an inventory that lives in the scene; it is written to the
 * store under ItemsDemo::saveKey when the scene is closed, and read back when it is opened again.
 * Stored text that cannot be used gives an empty start and a warning, and the text itself is kept
 * under a second key. The order of Open, Tap and Close therefore decides what the store holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnippetsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Assets.h"
#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemsInventory.h"
#include "snippets/items/demo/ItemsDemo.h"

namespace snippets_test {
namespace {

using Snippets::Items::Item;
using Snippets::Items::ItemsInventory;
using Snippets::Items::Demo::ItemsDemo;

constexpr const char* kScene = "scenes/items_demo";

class ItemsDemoTest : public SnippetsFixture {
  protected:
    std::string CountText(const std::string& card) {
        return runtime->GetScene()
            .Find("/Canvas/" + card + "/Count")
            ->GetComponent<engine::TextLabel>()
            ->text;
    }
    ItemsDemo* Demo() { return runtime->GetScene().FindObjectOfType<ItemsDemo>(); }
    // Reads the flag the demonstration sets on its button, without pressing it.
    bool CraftPressable() { return ButtonAt("/Canvas/CraftButton")->interactable; }
};

TEST_F(ItemsDemoTest, CollectCraftAndFindEverythingAgainAtTheNextStart) {
    Open(kScene);
    EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 0");
    EXPECT_EQ(runtime->GetScene().Find("/Canvas/StoneCard/Icon")->GetComponent<engine::Image>()->sprite,
              "sprites/items/stone");
    EXPECT_FALSE(CraftPressable());

    // Not enough yet: a press on the craft button gives nothing.
    Tap("/Canvas/CraftButton");
    EXPECT_EQ(CountText("PickaxeCard"), "\xC3\x97 0");
    for (int i = 0; i < 3; ++i) {
        Tap("/Canvas/GetStoneButton");
    }
    Tap("/Canvas/GetWoodButton");
    // Three stones and one wood: one part of the price is covered, the other is not, so the button
    // stays locked.
    EXPECT_FALSE(CraftPressable());
    Tap("/Canvas/GetWoodButton");
    EXPECT_TRUE(CraftPressable());
    EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 3");
    EXPECT_EQ(CountText("WoodCard"), "\xC3\x97 2");

    Tap("/Canvas/CraftButton");
    // Crafting takes the whole price, 3 - 3 stones and 2 - 2 woods, and adds one pickaxe.
    EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 0");
    EXPECT_EQ(CountText("WoodCard"), "\xC3\x97 0");
    EXPECT_EQ(CountText("PickaxeCard"), "\xC3\x97 1");
    EXPECT_FALSE(CraftPressable());
    // One more stone after crafting, so the next start has two different counts to bring back.
    Tap("/Canvas/GetStoneButton");
    EXPECT_FALSE(store.HasKey(ItemsDemo::saveKey)) << "nothing is written before the demonstration ends";

    Close();
    ASSERT_TRUE(store.HasKey(ItemsDemo::saveKey));
    Open(kScene);
    EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 1");
    EXPECT_EQ(CountText("PickaxeCard"), "\xC3\x97 1");
    // Neither the first start with an empty store nor the reload of a good record may warn.
    EXPECT_TRUE(Logged(engine::LogLevel::Warning).empty());
}

TEST_F(ItemsDemoTest, TheStoneCapHoldsAtTen) {
    Open(kScene);
    // Two taps more than the cap allows: the eleventh and twelfth leave the count at 10.
    for (int i = 0; i < 12; ++i) {
        Tap("/Canvas/GetStoneButton");
    }
    EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 10");
}

// Builds text in the form the demonstration stores, binary record first and Base64 around it, so a
// test can plant an inventory of its own making.
std::string Stored(const ItemsInventory& inventory) {
    return engine::Base64Encode(engine::ToBinary(inventory));
}

TEST_F(ItemsDemoTest, AStoredInventoryThatCannotBeUsedStartsEmptyWithOneWarningAndIsKeptAside) {
    // The stone kind is loaded before any scene is opened, so the content root has to be set here
    // by hand.
    engine::Assets::SetContentRoot(HEXHOLD_CONTENT_DIR);
    auto* stoneKind = engine::Assets::Load<Snippets::Items::ItemConfig>("items/ItemsDemo/Stone");
    ItemsInventory twoStones;
    // Pushed straight into the saved list, past Init, which would refuse two items with the id
    // "Stone". The record itself is well formed; only its content is unusable.
    twoStones.itemsToSave.push_back(std::make_unique<Item>(stoneKind, 1));
    twoStones.itemsToSave.push_back(std::make_unique<Item>(stoneKind, 2));
    const std::string duplicated = Stored(twoStones);
    struct Case {
        const char* name;
        std::string entry;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"not Base64", "not base64!", "it is not Base64 text"},
        {"Base64 of something else", engine::Base64Encode("\x01\x02\x03"), "does not hold a whole record"},
        {"two items with one id", duplicated, "two items with the id 'Stone'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the copy set aside by the previous case, so each case has to make its own.
        store.DeleteAll();
        store.SetString(ItemsDemo::saveKey, c.entry);
        // The log is not cleared between cases, so the check is for exactly one warning more than
        // before.
        const std::size_t warningsBefore = Logged(engine::LogLevel::Warning).size();
        Open(kScene);
        const std::vector<std::string> warnings = Logged(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), warningsBefore + 1);
        EXPECT_NE(warnings.back().find("items.demo"), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find(c.warning), std::string::npos) << warnings.back();
        EXPECT_EQ(CountText("StoneCard"), "\xC3\x97 0");
        // The bad text is still under its own key while the scene runs, so a run that is cut short
        // has not lost it.
        EXPECT_EQ(store.GetString(ItemsDemo::saveKey, ""), c.entry) << "loading writes nothing";

        Tap("/Canvas/GetWoodButton");
        Close();
        // After closing, the old text has moved to the second key and the first one holds the new
        // inventory.
        EXPECT_EQ(store.GetString("items.demo.unreadable", ""), c.entry);
        ItemsInventory saved;
        const std::optional<std::string> bytes =
            engine::Base64Decode(store.GetString(ItemsDemo::saveKey, ""));
        // The test on bytes comes first, so a failed decode is never dereferenced, and the
        // assertion ends the test before saved is used.
        ASSERT_TRUE(bytes && engine::FromBinary(*bytes, saved));
        // Kinds with a count of zero are saved too: one wood was collected, yet all three items
        // are in the record, with wood last.
        ASSERT_EQ(saved.itemsToSave.size(), 3u);
        EXPECT_EQ(saved.itemsToSave[2]->Id(), "Wood");
        EXPECT_EQ(saved.itemsToSave[2]->Count(), 1.0f);
    }
}

}  // namespace
}  // namespace snippets_test
