#pragma once
// Puts the shared objects into the fields of every registered game system when the bootstrap raises its
// pre-start event. The items are the bootstrap's items to inject (typed UI screens, the configuration,
// GameData, PlayerData), then additionalInjections. A reference field of a system takes every item its type
// accepts (the same class, a base class, an interface), in that order, so the last fitting item stays. Fields
// the system's class declares and protected or public fields of its bases count; fields a base marks
// engine::kPrivate do not. Order 100.
#include <vector>

#include "engine/core/Object.h"
#include "framework/GameSystem.h"
#include "framework/Installer.h"

namespace Vantor {

class InjectionsInstaller final : public Installer {
    ENGINE_OBJECT(InjectionsInstaller, Installer)

  public:
    // Designer-made data assets injected besides the bootstrap's items.
    std::vector<engine::Object*> additionalInjections;

    std::int32_t Order() const override { return 100; }
    void Process() override;

    // One system, the items in order.
    static void InjectInto(GameSystem& system, const std::vector<engine::Object*>& items);

    void Describe(engine::Fields& f) override;

  private:
    void Inject();
};

}  // namespace Vantor
