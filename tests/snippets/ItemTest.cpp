/*
 * Checks a single item: a count tied to a kind, its ItemConfig. The kind supplies the id and an
 * optional cap, and decides whether two items may be added, subtracted or compared. Items point at
 * their kind and do not own it, so each test creates the kinds first and lets them outlive the
 * items. Listeners on OnValueChanged record which new counts are announced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "snippets/items/Item.h"
#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemError.h"

namespace snippets_test {
namespace {

using Snippets::Items::Item;
using Snippets::Items::ItemConfig;
using Snippets::Items::ItemError;

// One kind with a cap of 10 and one without. The id of an item is the last part of the kind's
// name, so these give "Stone" and "Wood".
struct Kinds {
    Kinds() {
        capped.SetName("items/test/Stone");
        capped.hasMaxValue = true;
        capped.maxValue = 10.0f;
        open.SetName("items/test/Wood");
    }
    ItemConfig capped;
    ItemConfig open;
};

struct CountCase {
    const char* name;
    bool capped;
    float start;
    bool add;  // Add, else Subtract
    float amount;
    float expected;
    // The counts listeners should hear, in order; empty when the call must change nothing and stay
    // silent.
    std::vector<float> raised;
};

TEST(ItemTest, AddAndSubtractKeepTheirBounds) {
    // Subtracting -big from big would give twice the largest float, which is infinity; the count
    // has to stop at big.
    const float big = std::numeric_limits<float>::max();
    const std::vector<CountCase> cases = {
        {"a cap of 10 holding 8 plus 5", true, 8, true, 5, 10, {10}},
        {"a cap of 10 holding 8 minus 20 by Add", true, 8, true, -20, 0, {0}},
        {"no cap, 8 minus 20 by Add", false, 8, true, -20, -12, {-12}},
        {"subtracting more than is held", false, 3, false, 5, 3, {}},
        {"subtracting all that is held", false, 3, false, 3, 0, {0}},
        {"subtracting a negative amount stays below the largest float", false, big, false, -big, big, {big}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh kinds for each case, declared before the item that points at them.
        Kinds kinds;
        Item item(c.capped ? &kinds.capped : &kinds.open, c.start);
        std::vector<float> raised;
        // Subscribed after the item has its start count, so just the change made by the case is
        // recorded.
        item.OnValueChanged.Subscribe([&raised](float count) { raised.push_back(count); });
        if (c.add) {
            item.Add(c.amount);
        } else {
            item.Subtract(c.amount);
        }
        EXPECT_EQ(item.Count(), c.expected);
        EXPECT_EQ(raised, c.raised);
    }
}

TEST(ItemTest, KindsDecideWhatTwoItemsHaveInCommon) {
    Kinds kinds;
    Item stone(&kinds.capped, 5);
    Item wood(&kinds.open, 5);
    Item fewStones(&kinds.capped, 2);
    Item manyStones(&kinds.capped, 9);

    EXPECT_TRUE(stone.CompareCount(fewStones));
    EXPECT_FALSE(stone.CompareCount(manyStones));
    // Another kind never compares, whatever the amounts.
    EXPECT_FALSE(stone.CompareCount(Item(&kinds.open, 0)));
    EXPECT_FALSE(wood.IsTheSameItemType(stone));

    // Adding or subtracting another kind is ignored without an error: the stone stays at 5. The
    // same kind counts, 5 + 2 = 7 and back to 5.
    stone.Add(wood);
    stone.Subtract(wood);
    EXPECT_EQ(stone.Count(), 5);
    stone.Add(fewStones);
    EXPECT_EQ(stone.Count(), 7);
    stone.Subtract(fewStones);
    EXPECT_EQ(stone.Count(), 5);
}

TEST(ItemTest, TheIdFollowsTheKindAndCopiesLeaveTheListenersBehind) {
    Kinds kinds;
    Item item;
    EXPECT_EQ(item.Id(), "");
    item.SetConfig(&kinds.capped);
    EXPECT_EQ(item.Id(), "Stone");
    // A kind renamed under the item: the id is taken over on the next read.
    kinds.capped.SetName("items/test/Boulder");
    EXPECT_EQ(item.Id(), "Boulder");

    int heard = 0;
    item.OnValueChanged.Subscribe([&heard](float) { ++heard; });
    Item copy = item;
    // The copy takes over kind, id and count, but its change does not reach the original's
    // listener.
    copy.Add(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(copy.Id(), "Boulder");
    // Announces the count without changing it, which also shows that the original still has its
    // listener.
    item.OnChange();
    EXPECT_EQ(heard, 1);
}

TEST(ItemTest, WhereTheKindDecidesAnItemWithoutOneIsAnError) {
    Kinds kinds;
    Item stored;  // as read from a store whose kind is gone
    ASSERT_EQ(stored.Id(), "");
    Item known(&kinds.open, 1);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The kind may be lacking on either side: some cases act on the item without one, others pass
    // it as the argument.
    const std::vector<Case> cases = {
        {"Add(float)", [&] { stored.Add(1); }},
        {"Add(Item)", [&] { known.Add(stored); }},
        {"Subtract(Item)", [&] { stored.Subtract(known); }},
        {"CompareCount(Item)", [&] { (void)known.CompareCount(stored); }},
        {"IsTheSameItemType", [&] { (void)stored.IsTheSameItemType(known); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.act(), ItemError);
    }
    // The count alone needs no kind.
    stored.Subtract(0);
    // Equal is enough, as 0 against 0 shows.
    EXPECT_TRUE(stored.CompareCount(0.0f));
}

}  // namespace
}  // namespace snippets_test
