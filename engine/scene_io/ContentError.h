#pragma once
// The one error of content loading: a file that cannot be read or does not say what the engine expects. The
// message names the file, the JSON path inside it (e.g. `objects[3].components[1].maxPeopleCount`) and what
// was expected, so a designer can fix the file without a debugger.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
  public:
    // `file` is a content file ("scenes/demo.json") or the label of an in-memory document; `location` the
    // JSON path inside it (empty for the whole file); `detail` what was wrong and what was expected.
    ContentError(std::string file, std::string location, std::string detail);

    const std::string& File() const { return file_; }
    const std::string& Location() const { return location_; }
    const std::string& Detail() const { return detail_; }

  private:
    std::string file_;
    std::string location_;
    std::string detail_;
};

}  // namespace engine
