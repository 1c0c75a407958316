/*
 * Joins file, location and detail into one message and keeps the three parts for callers that want
 * them separately.
 */
#include "engine/scene_io/ContentError.h"

#include <utility>

namespace engine {

namespace {
// An empty location drops its separator too, giving "file: detail".
std::string Compose(const std::string& file, const std::string& location, const std::string& detail) {
    std::string message = file;
    message += ": ";
    if (!location.empty()) {
        message += location;
        message += ": ";
    }
    message += detail;
    return message;
}
}  // namespace

// The base is constructed before the members, so Compose reads the strings before they are moved
// from.
ContentError::ContentError(std::string file, std::string location, std::string detail)
    : std::runtime_error(Compose(file, location, detail)),
      file_(std::move(file)),
      location_(std::move(location)),
      detail_(std::move(detail)) {}

}  // namespace engine
