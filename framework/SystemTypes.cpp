/*
 * Maps the type object of a game-system class to what was recorded at its registration.
 * CallbacksOf goes from a live system to its concrete type and then to that record.
 */
#include "framework/SystemTypes.h"

#include <map>
#include <stdexcept>
#include <string>

#include "framework/GameSystem.h"

namespace Vantor {

namespace {
// Looked up by type only, never iterated, so its order cannot reach the game.
std::map<const engine::TypeInfo*, SystemTypeRecord>& Records() {
    // Built on first use, so a Record call made during static initialisation finds a constructed
    // map.
    static std::map<const engine::TypeInfo*, SystemTypeRecord> records;
    return records;
}
}  // namespace

void SystemTypes::Record(const engine::TypeInfo& type, SystemTypeRecord record) {
    // A second Record for the same type replaces the first.
    Records()[&type] = record;
}

const SystemTypeRecord* SystemTypes::Find(const engine::TypeInfo& type) {
    auto it = Records().find(&type);
    return it == Records().end() ? nullptr : &it->second;
}

std::uint32_t SystemTypes::CallbacksOf(IGameSystem& system) {
    auto* gameSystem = dynamic_cast<GameSystem*>(&system);
    if (gameSystem == nullptr) {
        return kAllSystemCallbacks;
    }
    // Looked up by the object's concrete type, so a derived class needs its own record.
    const SystemTypeRecord* record = Find(gameSystem->GetType());
    if (record == nullptr) {
        throw std::logic_error("game system class '" + gameSystem->GetType().name +
                               "' is not registered with VANTOR_REGISTER_SYSTEM");
    }
    return record->callbacks;
}

}  // namespace Vantor
