#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/ObjectMemory.h"
#include "engine/core/Scene.h"

namespace hexhold_test {
namespace {

using engine::detail::AllocateObject;
using engine::detail::FreeObject;

struct Block {
    void* memory;
    std::size_t size;
};

// Sizes across the steps of the free lists, on both sides of a step and past the largest pooled size.
const std::size_t kSizes[] = {
    1, 15, 16, 17, 100, 200, 513, engine::detail::kLargestPooled, engine::detail::kLargestPooled + 1, 5000};

TEST(ObjectMemory, BlocksAreAlignedDisjointAndReusedOnlyBySizesOfTheirStep) {
    std::vector<Block> blocks;
    for (int round = 0; round < 40; ++round) {
        for (std::size_t size : kSizes) {
            void* memory = AllocateObject(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u) << size;
            // Filled with its own byte; any overlap with another live block shows when checked below.
            std::memset(memory, static_cast<int>(blocks.size() % 251), size);
            blocks.push_back({memory, size});
        }
    }
    const auto check = [&] {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(blocks[i].memory);
            for (std::size_t b = 0; b < blocks[i].size; ++b) {
                ASSERT_EQ(bytes[b], static_cast<unsigned char>(i % 251)) << "block " << i << " byte " << b;
            }
        }
    };
    check();
    // Free every other block, then make the same sizes again: the new ones must not overlap the survivors.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2 == 0) {
            FreeObject(blocks[i].memory, blocks[i].size);
        } else {
            kept.push_back(blocks[i]);
        }
    }
    blocks.swap(kept);
    const std::size_t survivors = blocks.size();
    for (std::size_t i = 0; i < survivors; ++i) {
        const std::size_t size = blocks[i].size;
        void* memory = AllocateObject(size);
        std::memset(memory, static_cast<int>(blocks.size() % 251), size);
        blocks.push_back({memory, size});
    }
    // Survivors were re-filled with their new index when the list was compacted.
    for (std::size_t i = 0; i < survivors; ++i) {
        std::memset(blocks[i].memory, static_cast<int>(i % 251), blocks[i].size);
    }
    check();
    if (engine::detail::ObjectMemoryPooled()) {
        // The last block freed of a size is the first one handed out again, for any size of its step.
        void* freed = AllocateObject(40);
        FreeObject(freed, 40);
        void* again = AllocateObject(33);
        EXPECT_EQ(again, freed);
        FreeObject(again, 33);
        void* other = AllocateObject(56);  // the next step
        EXPECT_NE(other, freed);
        FreeObject(other, 56);
    }
    for (const Block& block : blocks) {
        FreeObject(block.memory, block.size);
    }
}

class Payload : public engine::Component {
    ENGINE_OBJECT(Payload, engine::Component)

  public:
    int value = 0;
};
ENGINE_REGISTER(Payload)

// A unit's objects die and the next unit is made in the same memory (the free lists hand back the last
// blocks freed): references to the old unit must not reach the new one.
TEST(ObjectMemory, ObjectsMadeInTheMemoryOfDestroyedOnesAreNotReachedThroughOldReferences) {
    using engine::GameObject;
    engine::Scene scene;
    std::vector<const void*> oldMemory;
    std::vector<engine::WeakRef<GameObject>> oldObjects;
    std::vector<engine::WeakRef<Payload>> oldPayloads;
    std::vector<std::uint64_t> oldIds;
    for (int i = 0; i < 8; ++i) {
        GameObject* unit = scene.CreateGameObject("unit");
        GameObject* look = scene.CreateGameObject("look", unit->transform());
        auto* payload = look->AddComponent<Payload>();
        payload->value = i;
        oldMemory.insert(oldMemory.end(), {unit, look, payload, unit->transform(), look->transform()});
        oldObjects.emplace_back(unit);
        oldObjects.emplace_back(look);
        oldPayloads.emplace_back(payload);
        oldIds.insert(oldIds.end(), {unit->InstanceId(), look->InstanceId(), payload->InstanceId()});
        scene.Destroy(unit);
    }
    scene.ProcessPendingDestroys();
    scene.CollectGarbage();

    int reused = 0;
    std::vector<engine::WeakRef<Payload>> newPayloads;
    for (int i = 0; i < 8; ++i) {
        GameObject* unit = scene.CreateGameObject("unit");
        GameObject* look = scene.CreateGameObject("look", unit->transform());
        auto* payload = look->AddComponent<Payload>();
        payload->value = 100 + i;
        newPayloads.emplace_back(payload);
        for (const void* object : {static_cast<const void*>(unit), static_cast<const void*>(look),
                                   static_cast<const void*>(payload)}) {
            for (const void* old : oldMemory) {
                reused += object == old ? 1 : 0;
            }
        }
    }
    if (engine::detail::ObjectMemoryPooled()) {
        EXPECT_GT(reused, 0) << "the new objects should have been made in the freed memory";
    }
    for (const auto& ref : oldObjects) {
        EXPECT_EQ(ref.Get(), nullptr);
    }
    for (const auto& ref : oldPayloads) {
        EXPECT_EQ(ref.Get(), nullptr);
    }
    for (std::uint64_t id : oldIds) {
        EXPECT_EQ(engine::Object::FindById(id), nullptr) << id;
    }
    for (std::size_t i = 0; i < newPayloads.size(); ++i) {
        ASSERT_NE(newPayloads[i].Get(), nullptr);
        EXPECT_EQ(newPayloads[i]->value, 100 + static_cast<int>(i));
    }
}

}  // namespace
}  // namespace hexhold_test
