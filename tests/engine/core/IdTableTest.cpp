#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/core/IdTable.h"

namespace hexhold_test {
namespace {

// Random ids collide and form long runs in the table, so every erase has neighbours to move back; the table
// must answer like an ordinary map throughout, while it grows and after it empties.
TEST(IdTable, AnswersLikeAMapThroughInsertsErasesAndGrowth) {
    engine::IdTable<int> table;
    std::map<std::uint64_t, int*> reference;
    std::vector<int> values(64);
    std::mt19937_64 random(15);
    std::vector<std::uint64_t> inserted;
    const auto check = [&] {
        for (std::uint64_t id : inserted) {
            const auto it = reference.find(id);
            ASSERT_EQ(table.Find(id), it == reference.end() ? nullptr : it->second) << id;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 3000; ++i) {
            std::uint64_t id = random() | 1u;
            if (round % 2 == 1) {
                id = (id & 0xff) * 0x100000000ull + 1;  // few distinct low bits: crowded runs
            }
            if (reference.count(id) == 0) {
                int* value = &values[static_cast<std::size_t>(i) % values.size()];
                table.Insert(id, value);
                reference[id] = value;
                inserted.push_back(id);
            }
        }
        check();
        // Erase about two thirds, in insertion order and from the back, and some ids never inserted.
        for (std::size_t i = 0; i < inserted.size(); i += 3) {
            table.Erase(inserted[i]);
            reference.erase(inserted[i]);
        }
        for (std::size_t i = inserted.size(); i-- > inserted.size() / 2;) {
            table.Erase(inserted[i]);
            reference.erase(inserted[i]);
        }
        table.Erase(random() | 1u);
        check();
    }
    for (std::uint64_t id : inserted) {
        table.Erase(id);
    }
    for (std::uint64_t id : inserted) {
        ASSERT_EQ(table.Find(id), nullptr);
    }
    EXPECT_EQ(table.Find(0), nullptr);
}

}  // namespace
}  // namespace hexhold_test
