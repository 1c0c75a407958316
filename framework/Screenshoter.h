#pragma once
// Settings of the screenshot tool (execution order 10). The game itself takes no screenshots; the tool that
// reads these settings lives outside it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Vantor::Tools {

enum class EScreenTypes : std::int32_t { png = 0, jpg = 1, jpeg = 2 };

// Width and height in pixels.
struct ScreenResolution {
    std::int32_t x = 0;
    std::int32_t y = 0;
    void Describe(engine::Fields& f) {
        f.Field("x", x);
        f.Field("y", y);
    }
};

class Screenshoter final : public engine::Component {
    ENGINE_OBJECT(Screenshoter, engine::Component)

  public:
    // The key's name, as the desktop back end names keys.
    std::string screenshotKey;
    std::vector<ScreenResolution> targetResolutions;
    std::vector<EScreenTypes> screenTypes;
    // Where the tool writes; shown read-only to the designer.
    std::string path;

    void Describe(engine::Fields& f) override;
};

}  // namespace Vantor::Tools

ENGINE_ENUM(Vantor::Tools::EScreenTypes, {"png", 0}, {"jpg", 1}, {"jpeg", 2})
