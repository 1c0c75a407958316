#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/IdIndex.h"
#include "engine/core/ObjectMemory.h"

namespace engine {

namespace detail {
LiveEntry* g_liveEntries = nullptr;
std::uint32_t g_liveEntryCount = 0;
}  // namespace detail

namespace {
std::uint64_t g_nextId = 1;
std::size_t g_liveCount = 0;

// Never freed, like the index below: objects owned by other statics die after this file's statics would,
// and still leave the table.
std::vector<detail::LiveEntry>& Entries() {
    static auto* entries = new std::vector<detail::LiveEntry>();
    return *entries;
}
std::vector<std::uint32_t>& FreeEntries() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
// The table entry of each live object, by id.
IdIndex& EntryOfId() {
    static auto* index = new IdIndex();
    return *index;
}

std::uint32_t TakeEntry(std::uint64_t id, Object* object) {
    std::vector<detail::LiveEntry>& entries = Entries();
    std::uint32_t slot;
    if (!FreeEntries().empty()) {
        slot = FreeEntries().back();
        FreeEntries().pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
        detail::g_liveEntries = entries.data();
        detail::g_liveEntryCount = static_cast<std::uint32_t>(entries.size());
    }
    entries[slot] = detail::LiveEntry{id, object};
    EntryOfId().Set(id, slot);
    ++g_liveCount;
    return slot;
}
}  // namespace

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

Object::Object() : id_(g_nextId++), slot_(TakeEntry(id_, this)) {}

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
    return g_liveCount;
}

Object* Object::FindById(std::uint64_t id) {
    if (id == 0) {
        return nullptr;
    }
    const std::uint32_t slot = EntryOfId().Find(id);
    return slot == IdIndex::kNone ? nullptr : detail::LiveObjectAt(slot, id);
}

void Object::MarkDead() {
    if (alive_) {
        alive_ = false;
        EntryOfId().Forget(id_);
        Entries()[slot_] = detail::LiveEntry{};
        FreeEntries().push_back(slot_);
        --g_liveCount;
    }
}

}  // namespace engine
