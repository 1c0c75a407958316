/*
 * Keeps the table of live objects behind WeakRef and FindById. The constructor takes a fresh id
 * and a table entry; MarkDead, run by the destructor at the latest, gives the entry back. Entries
 * are reused but ids are not, so a slot remembered together with its id stops matching once the
 * object dies.
 */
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

// The live-object table, its free entries and the entry of each id, kept together: one look-up of the
// statics per object made or destroyed. Never freed: objects owned by other statics die after this file's
// statics would, and still leave the table.
struct LiveTable {
    std::vector<detail::LiveEntry> entries;
    std::vector<std::uint32_t> free;
    IdIndex entryOfId;
    std::size_t live = 0;
};
LiveTable& Live() {
    static auto* table = new LiveTable();
    return *table;
}

std::uint32_t TakeEntry(std::uint64_t id, Object* object) {
    LiveTable& table = Live();
    std::uint32_t slot;
    if (!table.free.empty()) {
        slot = table.free.back();
        table.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table.entries.size());
        table.entries.emplace_back();
        // Growing may move the array, so the pointer and count used by the inline readers are
        // refreshed here. Reusing a free entry moves nothing.
        detail::g_liveEntries = table.entries.data();
        detail::g_liveEntryCount = static_cast<std::uint32_t>(table.entries.size());
    }
    // If object 7 dies in slot 3 and object 9 takes that slot, a WeakRef holding slot 3 and id 7
    // sees id 9 and yields null.
    table.entries[slot] = detail::LiveEntry{id, object};
    table.entryOfId.Set(id, slot);
    ++table.live;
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

// The id is declared before the slot, so it is set by the time TakeEntry reads it. Counting starts
// at 1, which leaves 0 for "no object".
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
    return Live().live;
}

Object* Object::FindById(std::uint64_t id) {
    if (id == 0) {
        return nullptr;
    }
    const std::uint32_t slot = Live().entryOfId.Find(id);
    return slot == IdIndex::kNone ? nullptr : detail::LiveObjectAt(slot, id);
}

void Object::MarkDead() {
    // Makes a second call harmless, as when the destructor follows an earlier MarkDead. Otherwise
    // the slot would enter the free list twice and two objects would share it.
    if (alive_) {
        alive_ = false;
        LiveTable& table = Live();
        table.entryOfId.Forget(id_);
        table.entries[slot_] = detail::LiveEntry{};
        table.free.push_back(slot_);
        --table.live;
    }
}

}  // namespace engine
