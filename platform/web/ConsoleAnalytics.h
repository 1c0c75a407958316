#pragma once
// Analytics in the browser: each design event is one JSON line on the console, the same object the desktop
// appends to its file ({"name":"level_1_started","value":0.0}; names escaped, bytes that are not UTF-8 as
// U+FFFD, a value that is not finite as null). Nothing leaves the device. A page that defines
// Module.hexholdAnalytics(line) receives each line too. Always initialised.
#include <cstddef>
#include <string>

#include "engine/services/Analytics.h"

namespace platform {

class ConsoleAnalytics final : public engine::IAnalytics {
  public:
    bool IsInitialized() const override { return true; }
    void DesignEvent(std::string name, float value) override;
    std::size_t SentCount() const { return sent_; }

  private:
    std::size_t sent_ = 0;
};

}  // namespace platform
