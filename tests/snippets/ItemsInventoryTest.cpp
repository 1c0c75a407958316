/*
 * Checks the inventory that holds one item per kind. itemsToSave is the ordered list that gets
 * serialized, items is the lookup by id that Init builds from it, and operator[] reads through
 * that lookup. The binary form carries ids and counts but no kinds, so after loading, Init must be
 * called to tie the items to their kinds again before they can be counted up. The tests cover that
 * round trip, refused input and the operations on whole lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/BinarySerializer.h"
#include "engine/store/MemoryStore.h"
#include "framework/SaveExtension.h"
#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemError.h"
#include "snippets/items/ItemsInventory.h"

namespace snippets_test {
namespace {

using Snippets::Items::Item;
using Snippets::Items::ItemConfig;
using Snippets::Items::ItemError;
using Snippets::Items::ItemsInventory;

// Owns the kinds. Inventories built in a test only point at them, and as locals of the test body
// they are gone before the fixture is.
class ItemsInventoryTest : public ::testing::Test {
  protected:
    ItemsInventoryTest() {
        stone.SetName("items/test/Stone");
        wood.SetName("items/test/Wood");
        gone.SetName("items/test/Gone");
    }

    // (id, count) of every item in creation order.
    static std::vector<std::pair<std::string, float>> Contents(const ItemsInventory& inventory) {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& item : inventory.itemsToSave) {
            out.emplace_back(item->Id(), item->Count());
        }
        return out;
    }

    // An inventory that went through the store: the binary form only keeps ids and counts.
    static ItemsInventory ThroughTheStore(const ItemsInventory& inventory) {
        // Has no lookup and no kinds yet; the caller has to run Init on the result before asking
        // for items by id.
        ItemsInventory restored;
        EXPECT_TRUE(engine::FromBinary(engine::ToBinary(inventory), restored));
        return restored;
    }

    // Init creates both items at zero, so adding the wanted amounts sets the counts directly.
    ItemsInventory Holding(float stones, float woods) {
        ItemsInventory inventory;
        inventory.Init({&stone, &wood});
        inventory["Stone"]->Add(stones);
        inventory["Wood"]->Add(woods);
        return inventory;
    }

    template <class F>
    static std::string ErrorOf(F&& act) {
        // Only ItemError is turned into text; another exception escapes and fails the test.
        // Without an error the fixed text is returned, which contains none of the searched words,
        // so a missing error is noticed as well.
        try {
            act();
        } catch (const ItemError& e) {
            return e.what();
        }
        return "(no error)";
    }

    ItemConfig stone;
    ItemConfig wood;
    ItemConfig gone;
};

TEST_F(ItemsInventoryTest, RestoringGivesKindsBackAppendsNewKindsAndKeepsVanishedOnes) {
    ItemsInventory before;
    before.Init({&stone, &gone});
    before["Stone"]->Add(4);
    before["Gone"]->Add(2);

    ItemsInventory after = ThroughTheStore(before);
    // Wood comes first in this list but last in the result: restored items keep their places, and
    // a kind that is new is appended with a count of zero.
    after.Init({&wood, &stone});
    EXPECT_EQ(Contents(after),
              (std::vector<std::pair<std::string, float>>{{"Stone", 4}, {"Gone", 2}, {"Wood", 0}}));
    EXPECT_EQ(after["Stone"]->Config(), &stone);
    // "Gone" is not in the list given to Init, so its item keeps id and count but has no kind.
    EXPECT_EQ(after["Gone"]->Config(), nullptr);
    // An id the inventory does not know gives null here, while Add, Subtract and IsEnough throw
    // for it.
    EXPECT_EQ(after["Nothing"], nullptr);

    // A second Init with the same kinds creates nothing new.
    after.Init({&wood, &stone});
    EXPECT_EQ(after.itemsToSave.size(), 3u);
    // List and lookup agree in size, so the second Init duplicated nothing in either.
    EXPECT_EQ(after.items.size(), 3u);

    // The vanished kind's item is kept, but cannot be counted up: the error names it.
    EXPECT_NE(ErrorOf([&] { after["Gone"]->Add(1); }).find("'Gone'"), std::string::npos);
    // The id is found in the inventory this time; the error comes from the held item, which has no
    // kind even though the added one has.
    EXPECT_NE(ErrorOf([&] { after.Add(Item(&gone, 1)); }).find("'Gone'"), std::string::npos);
}

TEST_F(ItemsInventoryTest, TwoStoredItemsWithOneIdFailInitByNameAndChangeNothing) {
    ItemsInventory inventory;
    inventory.Init({&stone});
    // Appended behind Init's back, giving Stone, Wood, Stone. Only the saved list has the
    // duplicate, which is what the round trip carries on.
    inventory.itemsToSave.push_back(std::make_unique<Item>(&wood, 1));
    inventory.itemsToSave.push_back(std::make_unique<Item>(&stone, 3));
    ItemsInventory stored = ThroughTheStore(inventory);

    const std::string error = ErrorOf([&] { stored.Init({&stone, &wood}); });
    EXPECT_NE(error.find("two items with the id 'Stone'"), std::string::npos) << error;
    // The duplicate is found before anything is entered, so a failed Init leaves no half-filled
    // lookup.
    EXPECT_TRUE(stored.items.empty());
    // The loaded items are all still there, so the caller can decide what to do with them.
    EXPECT_EQ(stored.itemsToSave.size(), 3u);
}

TEST_F(ItemsInventoryTest, AKindTheInventoryDoesNotHoldIsAnErrorNamingItAndAListWithOneChangesNothing) {
    ItemsInventory inventory;
    inventory.Init({&stone});
    inventory["Stone"]->Add(5);
    // The known stone stands before the unknown wood on purpose. If the list were worked through
    // without checking it first, stone would already be at 6 or 4 when the error is raised.
    const std::vector<Item> list = {Item(&stone, 1), Item(&wood, 1)};
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"Add", [&] { inventory.Add(Item(&wood, 1)); }},
        {"Subtract", [&] { inventory.Subtract(Item(&wood, 1)); }},
        {"IsEnough", [&] { (void)inventory.IsEnough(Item(&wood, 1)); }},
        {"Add(list)", [&] { inventory.Add(list); }},
        {"Subtract(list)", [&] { inventory.Subtract(list); }},
        {"IsEnough(list)", [&] { (void)inventory.IsEnough(list); }},
        {"IsEnough(list, missing)",
         [&] {
             std::vector<Item> missing;
             (void)inventory.IsEnough(list, missing);
         }},
    };
    // All cases share one inventory, so a change made by any of them would show in the count of 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf(c.act);
        EXPECT_NE(error.find("no item with the id 'Wood'"), std::string::npos) << error;
        EXPECT_EQ(inventory["Stone"]->Count(), 5);
    }
}

TEST_F(ItemsInventoryTest, RequirementsAreCheckedItemByItem) {
    // Held amounts, the expected answer and the ids expected in the list of what is missing. An
    // item is missing as soon as less than its required count is held: 2 of 3 stones is short,
    // exactly 3 is covered.
    struct Case {
        const char* name;
        float stones, woods;  // held
        bool enough;
        std::vector<std::string> missing;
    };
    // The requirement: 3 stone, then 2 wood.
    const std::vector<Case> cases = {
        {"both covered", 3, 2, true, {}},
        {"stone short", 2, 5, false, {"Stone"}},
        {"wood short", 9, 1, false, {"Wood"}},
        {"both short: the list names both, in order", 0, 0, false, {"Stone", "Wood"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemsInventory inventory = Holding(c.stones, c.woods);
        const std::vector<Item> required = {Item(&stone, 3), Item(&wood, 2)};
        std::vector<Item> missing = {Item(&gone, 1)};  // whatever it held before is replaced
        EXPECT_EQ(inventory.IsEnough(required), c.enough);
        // Both overloads must give the same answer; this one also fills the list and goes on after
        // the first shortage, so both ids can appear.
        EXPECT_EQ(inventory.IsEnough(required, missing), c.enough);
        std::vector<std::string> missingIds;
        for (const Item& item : missing) {
            missingIds.push_back(item.Id());
        }
        // The order is that of the requirement, stone before wood.
        EXPECT_EQ(missingIds, c.missing);
    }
}

// A list is not taken as all or nothing: 2 stones do not cover 3 and stay at 2, while wood still
// goes from 5 to 3. A caller that wants the whole price or nothing has to ask IsEnough first, as
// no error reports the skipped item.
TEST_F(ItemsInventoryTest, SubtractingAListSkipsWhatIsNotCoveredAndTakesTheRest) {
    ItemsInventory inventory = Holding(2, 5);
    inventory.Subtract(std::vector<Item>{Item(&stone, 3), Item(&wood, 2)});
    EXPECT_EQ(Contents(inventory), (std::vector<std::pair<std::string, float>>{{"Stone", 2}, {"Wood", 3}}));
    // Adding works item by item too: 2 + 1 stones and 3 + 1 woods.
    inventory.Add(std::vector<Item>{Item(&stone, 1), Item(&wood, 1)});
    EXPECT_EQ(Contents(inventory), (std::vector<std::pair<std::string, float>>{{"Stone", 3}, {"Wood", 4}}));
}

TEST_F(ItemsInventoryTest, TheSaveUtilityKeepsIdsAndCountsAndWritesTheSameTextTwice) {
    engine::MemoryStore store;
    // A fraction is included because counts are floats and must come back exactly.
    const ItemsInventory saved = Holding(2.5f, 7);
    Vantor::SaveExtension::Save(saved, "items.test", store);
    const std::string first = store.GetString("items.test", "");
    Vantor::SaveExtension::Save(saved, "items.test", store);
    // Saving leaves the inventory as it was and its text depends on the content alone, so the
    // second save matches the first byte for byte.
    EXPECT_EQ(store.GetString("items.test", ""), first);

    ItemsInventory loaded = Vantor::SaveExtension::Load("items.test", ItemsInventory{}, store);
    // The loaded items have ids and counts only; this gives them their kinds back, which the last
    // check confirms for wood.
    loaded.Init({&stone, &wood});
    EXPECT_EQ(Contents(loaded), Contents(saved));
    EXPECT_EQ(loaded["Wood"]->Config(), &wood);
}

}  // namespace
}  // namespace snippets_test
