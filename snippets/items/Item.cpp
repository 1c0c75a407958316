/*
 * Keeps an amount of one kind of item and tells subscribers when Add or Subtract changes it. The
 * overloads that take an item compare kinds first and then hand the count to the float overloads,
 * so the cap and the event are handled in one place. The configuration is held by a plain pointer
 * that is never deleted here, so it has to outlive the item.
 */
#include "snippets/items/Item.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Fields.h"
#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemError.h"

namespace Snippets::Items {

Item::Item(ItemConfig* config) : Item(config, 0.0f) {}

// The count is stored as given; the cap is first applied by the next Add.
Item::Item(ItemConfig* config, float count) : count_(count) {
    if (config != nullptr) {
        SetConfig(config);
    }
}

Item::Item(const Item& other) : config_(other.config_), id_(other.id_), count_(other.count_) {}

// The target keeps its own subscribers, and they are not told of the new count.
Item& Item::operator=(const Item& other) {
    config_ = other.config_;
    id_ = other.id_;
    count_ = other.count_;
    return *this;
}

Item::Item(Item&& other) noexcept
    : OnValueChanged(std::move(other.OnValueChanged)),
      config_(other.config_),
      id_(std::move(other.id_)),
      count_(other.count_) {}

Item& Item::operator=(Item&& other) noexcept {
    OnValueChanged = std::move(other.OnValueChanged);
    config_ = other.config_;
    id_ = std::move(other.id_);
    count_ = other.count_;
    return *this;
}

void Item::SetConfig(ItemConfig* config) {
    config_ = config;
    // Clearing the kind empties the id too, so Id does not go on naming the former kind.
    id_ = config != nullptr ? config->Id() : std::string();
}

const std::string& Item::Id() const {
    if (config_ != nullptr) {
        std::string kind = config_->Id();
        if (id_.empty() || id_ != kind) {
            id_ = std::move(kind);
        }
    }
    return id_;
}

const ItemConfig& Item::RequireConfig(const char* operation) const {
    if (config_ == nullptr) {
        throw ItemError(std::string(operation) + ": the item '" + id_ +
                        "' has no kind (no item configuration of that id is loaded)");
    }
    return *config_;
}

void Item::Add(float amount) {
    const ItemConfig& kind = RequireConfig("Add");
    count_ += amount;
    if (kind.HasMaxValue()) {
        // std::clamp needs its lower bound to be no greater than the upper, so a negative cap is
        // raised to 0 first. With a cap of 10, a count of 8 plus 5 becomes 10.
        count_ = std::clamp(count_, 0.0f, std::max(0.0f, kind.MaxValue()));
    }
    OnValueChanged.Invoke(count_);
}

void Item::Add(const Item& other) {
    if (IsTheSameItemType(other)) {
        Add(other.count_);
    }
}

void Item::Subtract(float amount) {
    // The negated test also refuses a NaN amount. An amount equal to the count passes and leaves
    // 0.
    if (!(amount <= count_)) {
        return;
    }
    count_ = std::clamp(count_ - amount, 0.0f, std::numeric_limits<float>::max());
    OnValueChanged.Invoke(count_);
}

void Item::Subtract(const Item& other) {
    if (IsTheSameItemType(other)) {
        Subtract(other.count_);
    }
}

bool Item::CompareCount(const Item& other) const {
    return IsTheSameItemType(other) && other.count_ <= count_;
}

bool Item::IsTheSameItemType(const Item& other) const {
    // Ids are compared, not pointers, so two configuration objects with one id count as the same
    // kind.
    return RequireConfig("IsTheSameItemType").Id() == other.RequireConfig("IsTheSameItemType").Id();
}

void Item::OnChange() {
    OnValueChanged.Invoke(count_);
}

void Item::Describe(engine::Fields& f) {
    // References are resolved after the fields are read: the id follows the kind on its next read (Id).
    f.Field("config", config_);
    f.Field("count", count_);
}

}  // namespace Snippets::Items
