/*
 * Fills the reference fields of game systems by walking each system's field description with a
 * visitor. Process only subscribes to the pre-start event; the items are gathered when that event
 * fires, so anything added to the bootstrap's list in between is still included. For each system a
 * first pass collects the slots its bases keep private, and a second pass over the whole
 * description offers the items to the remaining slots.
 */
#include "framework/InjectionsInstaller.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "framework/BootstrapAccess.h"
#include "framework/SystemTypes.h"

namespace Vantor {

ENGINE_REGISTER(InjectionsInstaller)

namespace {

// Only reference fields take part; nested records and lists are not fields of the system's own type.
class ReferenceVisitor : public engine::Fields {
  public:
    void Bool(const char*, bool&, std::uint32_t) override {}
    void Int(const char*, std::int32_t&, std::uint32_t) override {}
    void Float(const char*, float&, std::uint32_t) override {}
    void String(const char*, std::string&, std::uint32_t) override {}
    void Floats(const char*, float*, int, std::uint32_t) override {}
    void Enum(const char*, std::int32_t&, const engine::EnumInfo&, std::uint32_t) override {}
    void List(const char*, engine::ListAccess&, std::uint32_t) override {}
    void Record(const char*, const engine::RecordAccess&, std::uint32_t) override {}
};

// The slots of the fields a base class keeps private.
class PrivateSlots final : public ReferenceVisitor {
  public:
    std::vector<const void*> slots;
    void Reference(const char*, const engine::ReferenceSlot& ref, std::uint32_t flags) override {
        if ((flags & engine::kPrivate) != 0) {
            slots.push_back(ref.slot);
        }
    }
};

class Injector final : public ReferenceVisitor {
  public:
    Injector(const std::vector<engine::Object*>& items, const std::vector<const void*>& hidden)
        : items_(items), hidden_(hidden) {}

    // Items are tried without stopping at a match, so of two accepted items the later one
    // overwrites the earlier. A field that accepts none of them keeps the value it had.
    void Reference(const char*, const engine::ReferenceSlot& ref, std::uint32_t) override {
        if (std::find(hidden_.begin(), hidden_.end(), ref.slot) != hidden_.end()) {
            return;
        }
        for (engine::Object* item : items_) {
            if (ref.accepts(item)) {
                ref.set(ref.slot, item);
            }
        }
    }

  private:
    // References, not copies: both lists must outlive the visitor, which holds for the one
    // InjectInto builds on its stack.
    const std::vector<engine::Object*>& items_;
    const std::vector<const void*>& hidden_;
};

}  // namespace

void InjectionsInstaller::Describe(engine::Fields& f) {
    Installer::Describe(f);
    f.Field("additionalInjections", additionalInjections);
}

void InjectionsInstaller::Process() {
    Bootstrap& bootstrap = BootstrapAccess::Require("InjectionsInstaller");
    // The callback captures the bare this, so the installer must still exist when the event is
    // raised.
    BootstrapAccess::GamePreStartEvent(bootstrap).Subscribe([this] { Inject(); }, this);
}

void InjectionsInstaller::Inject() {
    Bootstrap& bootstrap = BootstrapAccess::Require("InjectionsInstaller");
    // A local copy, so that appending additionalInjections leaves the bootstrap's own list as it
    // was.
    std::vector<engine::Object*> items = BootstrapAccess::ItemsToInject(bootstrap);
    items.insert(items.end(), additionalInjections.begin(), additionalInjections.end());
    if (items.empty()) {
        return;
    }
    for (GameSystem* system : BootstrapAccess::Systems(bootstrap)) {
        InjectInto(*system, items);
    }
}

void InjectionsInstaller::InjectInto(GameSystem& system, const std::vector<engine::Object*>& items) {
    PrivateSlots hidden;
    // Slots are matched by address, so this pass must describe the same object that is injected
    // into. Without a record or a describeInherited the hidden list stays empty and no slot is
    // skipped.
    if (const SystemTypeRecord* record = SystemTypes::Find(system.GetType())) {
        if (record->describeInherited != nullptr) {
            record->describeInherited(system, hidden);
        }
    }
    Injector injector(items, hidden.slots);
    system.Describe(injector);
}

}  // namespace Vantor
