/*
 * Installs a log sink that turns the level into a number and passes the message to JavaScript,
 * which picks the console method.
 */
#include "platform/web/ConsoleLog.h"

#include <string_view>

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, hexhold_console_log, (int level, const char* text, int length), {
    var message = UTF8ToString(text, length);
    var name = level === 2 ? "error" : level === 1 ? "warning" : "info";
    if (level === 2) console.error(message);
    else if (level === 1) console.warn(message);
    else console.info(message);
    if (typeof Module.hexholdLog === "function") Module.hexholdLog(name, message);
});
// clang-format on

namespace platform {

void InstallConsoleLog() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        // The codes must match the comparisons in hexhold_console_log; a level other than Error or
        // Warning becomes 0.
        const int code = level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0;
        // The length goes along because a string_view need not end in a null byte.
        hexhold_console_log(code, message.data(), static_cast<int>(message.size()));
    });
}

}  // namespace platform
