/*
 * Builds one JSON object per design event, hands it to JavaScript as text and counts it.
 */
#include "platform/web/ConsoleAnalytics.h"

#include <cmath>
#include <utility>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

// clang-format off
EM_JS(void, hexhold_console_analytics, (const char* line, int length), {
    var text = UTF8ToString(line, length);
    console.log(text);
    if (typeof Module.hexholdAnalytics === "function") Module.hexholdAnalytics(text);
});
// clang-format on

namespace platform {

void ConsoleAnalytics::DesignEvent(std::string name, float value) {
    nlohmann::json line;
    line["name"] = std::move(name);
    if (std::isfinite(value)) {
        // The float is widened to double, so 0.1f prints as 0.10000000149011612.
        line["value"] = value;
    } else {
        line["value"] = nullptr;
    }
    // Indent -1 keeps the text on one line; the replace handler is needed because the default one
    // throws on invalid UTF-8.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    hexhold_console_analytics(text.c_str(), static_cast<int>(text.size()));
    ++sent_;
}

}  // namespace platform
