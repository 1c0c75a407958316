#pragma once
// The scene component base of the installers; each concrete installer gives its Order and its Process. An
// installer whose object is inactive when the bootstrap starts is not found and does not run.
#include "engine/core/Component.h"
#include "framework/IInstaller.h"

namespace Vantor {

class Installer : public engine::Component, public IInstaller {
    ENGINE_OBJECT(Installer, engine::Component)

  public:
    std::int32_t Order() const override = 0;
    void Process() override = 0;
};

}  // namespace Vantor
