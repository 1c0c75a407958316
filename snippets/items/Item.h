#pragma once
// An amount of one kind of item: the kind (its configuration asset), the kind's id kept beside it so a stored
// item finds its kind again, and a float count. Every change raises OnValueChanged with the new count.
//
// The kind decides the cap and whether two items are of one kind, so Add(float), IsTheSameItemType and what
// builds on it (Add/Subtract/CompareCount of an item) throw ItemError, naming the id, when an item involved
// has no kind. Subtract(float) and CompareCount(float) only look at the count.
//
// Copies carry kind, id and count, never the subscribers: a designer's record copied into a list is a new
// item nobody listens to yet.
#include <cstdint>
#include <string>

#include "framework/Event.h"

namespace engine {
class Fields;
}

namespace Snippets::Items {

class ItemConfig;

class Item {
  public:
    Item() = default;
    explicit Item(ItemConfig* config);
    Item(ItemConfig* config, float count);
    Item(const Item& other);
    Item& operator=(const Item& other);
    Item(Item&& other) noexcept;
    Item& operator=(Item&& other) noexcept;
    ~Item() = default;

    ItemConfig* Config() const { return config_; }
    void SetConfig(ItemConfig* config);
    // The kind's id: the stored one while there is no kind; otherwise the kind's, taken over when they
    // differ.
    const std::string& Id() const;
    float Count() const { return count_; }

    // count += amount; with a capped kind the result is kept within [0, cap].
    void Add(float amount);
    // Adds the other's count when it is of the same kind; otherwise nothing.
    void Add(const Item& other);
    // Only when amount <= count: count -= amount, kept within [0, largest float]. Otherwise nothing changes
    // and nothing is raised.
    void Subtract(float amount);
    void Subtract(const Item& other);
    bool CompareCount(float amount) const { return amount <= count_; }
    // False for another kind, whatever the amounts.
    bool CompareCount(const Item& other) const;
    bool IsTheSameItemType(const Item& other) const;
    // Raises OnValueChanged with the current count.
    void OnChange();

    Vantor::Event<float> OnValueChanged;

    // Designer fields: "config" (the kind's asset) and "count".
    void Describe(engine::Fields& f);

    template <class Archive>
    void serialize(Archive& archive, std::uint32_t /*version*/) {
        archive(id_, count_);
    }

  private:
    // The kind, or ItemError naming this item when there is none.
    const ItemConfig& RequireConfig(const char* operation) const;

    ItemConfig* config_ = nullptr;
    // Follows the kind (see Id), so it may change on a read.
    mutable std::string id_;
    float count_ = 0.0f;
};

}  // namespace Snippets::Items
