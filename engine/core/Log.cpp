/*
 * Sends each message to one process-wide sink, which is stderr until SetSink replaces it.
 */
#include "engine/core/Log.h"

#include <iostream>

namespace engine {

namespace {
void StderrSink(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::cerr << prefix << message << '\n';
}
Log::Sink& CurrentSink() {
    // Built on first use, so other statics can log during their own initialization.
    static Log::Sink sink = StderrSink;
    return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // An empty sink drops the message; calling an empty std::function would throw.
    if (CurrentSink()) {
        CurrentSink()(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
