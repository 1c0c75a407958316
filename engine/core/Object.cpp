#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/IdTable.h"
#include "engine/core/ObjectMemory.h"

namespace engine {

namespace {
// Live objects by id. Never freed, like the slot table below: objects owned by other statics leave it after
// this file's statics would have died.
IdTable<Object>& LiveObjects() {
    static auto* live = new IdTable<Object>();
    return *live;
}
std::uint64_t g_nextId = 1;

struct SlotEntry {
    std::uint64_t id = 0;  // 0 while the slot is free
    Object* object = nullptr;
};
// Never freed: objects owned by other statics die after this file's statics would, and still leave the table.
std::vector<SlotEntry>& Slots() {
    static auto* slots = new std::vector<SlotEntry>();
    return *slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
std::uint32_t TakeSlot(std::uint64_t id, Object* object) {
    std::uint32_t slot;
    if (!FreeSlots().empty()) {
        slot = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        slot = static_cast<std::uint32_t>(Slots().size());
        Slots().emplace_back();
    }
    Slots()[slot] = SlotEntry{id, object};
    return slot;
}
}  // namespace

namespace detail {
Object* LiveObjectAt(std::uint32_t slot, std::uint64_t id) {
    const std::vector<SlotEntry>& slots = Slots();
    return slot < slots.size() && slots[slot].id == id ? slots[slot].object : nullptr;
}
}  // namespace detail

const TypeInfo& Object::StaticType() {
    static const TypeInfo info = detail::MakeTypeInfo<Object>("Object", 0);
    return info;
}
namespace {
[[maybe_unused]] const bool kRegisteredObject = [] {
    TypeRegistry::Register(Object::StaticType());
    return true;
}();
}  // namespace

Object::Object() : id_(g_nextId++), slot_(TakeSlot(id_, this)) {
    LiveObjects().Insert(id_, this);
}

Object::~Object() {
    MarkDead();
}

void* Object::operator new(std::size_t size) {
    return detail::AllocateObject(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    detail::FreeObject(memory, size);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Object::operator delete(void* memory, std::size_t /*size*/, std::align_val_t alignment) noexcept {
    ::operator delete(memory, alignment);
}

void Object::Describe(Fields& /*fields*/) {}

std::size_t Object::LiveCount() {
    return LiveObjects().Size();
}

Object* Object::FindById(std::uint64_t id) {
    return LiveObjects().Find(id);
}

void Object::MarkDead() {
    if (alive_) {
        alive_ = false;
        LiveObjects().Erase(id_);
        Slots()[slot_] = SlotEntry{};
        FreeSlots().push_back(slot_);
    }
}

}  // namespace engine
