#pragma once
// A piece of start-up work the bootstrap runs once, by ascending Order.
#include <cstdint>

namespace Vantor {

class IInstaller {
  public:
    virtual ~IInstaller() = default;
    virtual std::int32_t Order() const = 0;
    virtual void Process() = 0;

  protected:
    IInstaller() = default;
    IInstaller(const IInstaller&) = default;
    IInstaller& operator=(const IInstaller&) = default;
};

}  // namespace Vantor
