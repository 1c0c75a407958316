#pragma once
// Which content a run used: a fingerprint over every file of the content folder (relative paths and bytes, in
// path order). A replay recorded with other content would not play the same game, so it is refused.
#include <filesystem>
#include <string>

namespace playtest {

// 16 hex digits; throws std::runtime_error when the folder cannot be read.
std::string ContentVersion(const std::filesystem::path& contentRoot);

}  // namespace playtest
