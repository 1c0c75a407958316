#pragma once
// The engine log in the browser: info lines to console.info, warnings to console.warn, errors to
// console.error, and to Module.hexholdLog(level, text) when the page defines it ("info", "warning" or
// "error").
namespace platform {

// Replaces the engine log's sink; the previous sink is dropped.
void InstallConsoleLog();

}  // namespace platform
