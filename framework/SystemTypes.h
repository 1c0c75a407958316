#pragma once
// What the framework knows about each registered game-system class, recorded at registration
// (VANTOR_REGISTER_SYSTEM): which callbacks it implements, and how to list the fields its base classes
// declare (so injection can leave out the private fields of a base class).
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"

namespace Vantor {

class IGameSystem;

struct SystemTypeRecord {
    std::uint32_t callbacks = 0;
    // Describes only what the class's base classes describe (a non-virtual call of the base's Describe).
    void (*describeInherited)(engine::Object& object, engine::Fields& fields) = nullptr;
};

class SystemTypes {
  public:
    SystemTypes() = delete;

    static void Record(const engine::TypeInfo& type, SystemTypeRecord record);
    // Null for a class that was not registered as a game system.
    static const SystemTypeRecord* Find(const engine::TypeInfo& type);

    // The callbacks `system` implements. A game system whose class was registered with plain ENGINE_REGISTER
    // is a mistake that would silently never be called, so it throws std::logic_error naming the class. An
    // IGameSystem that is not a GameSystem has no empty versions to inherit: all nine count.
    static std::uint32_t CallbacksOf(IGameSystem& system);

    template <class T>
    static SystemTypeRecord RecordOf();
};

template <class T>
SystemTypeRecord SystemTypes::RecordOf() {
    SystemTypeRecord record;
    record.callbacks = T::template CallbacksOf<T>();
    record.describeInherited = [](engine::Object& object, engine::Fields& fields) {
        static_cast<T&>(object).T::Super::Describe(fields);
    };
    return record;
}

}  // namespace Vantor
