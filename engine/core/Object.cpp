#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/Fields.h"

namespace engine {

namespace {
// Only looked up by id, never iterated, so its order can never leak into the game.
std::unordered_map<std::uint64_t, Object*>& LiveObjects() {
    static std::unordered_map<std::uint64_t, Object*> live;
    return live;
}
std::uint64_t g_nextId = 1;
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

Object::Object() : id_(g_nextId++) {
    LiveObjects().emplace(id_, this);
}

Object::~Object() {
    MarkDead();
}

void Object::Describe(Fields& /*fields*/) {}

Object* Object::FindById(std::uint64_t id) {
    auto it = LiveObjects().find(id);
    return it == LiveObjects().end() ? nullptr : it->second;
}

void Object::MarkDead() {
    if (alive_) {
        alive_ = false;
        LiveObjects().erase(id_);
    }
}

}  // namespace engine
