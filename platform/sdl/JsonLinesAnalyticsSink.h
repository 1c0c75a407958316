#pragma once
// Design events appended to a local file, one JSON object per line: {"name":"level_1_started","value":0.0}.
// Names are escaped, so quotes, backslashes and newlines keep every line one valid object; bytes that are not
// UTF-8 become U+FFFD; a value that is not finite is written as null. Each event is flushed as it is written,
// so a crash loses nothing already sent. The folder is created when missing. IsInitialized() is false when
// the file cannot be opened or a write failed; events are then dropped (reported once through the log), never
// thrown at the game.
#include <cstddef>
#include <fstream>
#include <string>

#include "engine/services/Analytics.h"

namespace engine {

class JsonLinesAnalyticsSink final : public IAnalytics {
  public:
    explicit JsonLinesAnalyticsSink(std::string path);

    bool IsInitialized() const override { return ok_; }
    void DesignEvent(std::string name, float value) override;

    const std::string& Path() const { return path_; }
    // Events written by this sink.
    std::size_t WrittenCount() const { return written_; }

  private:
    void Fail(const std::string& what);

    std::string path_;
    std::ofstream out_;
    bool ok_ = false;
    bool reported_ = false;
    std::size_t written_ = 0;
};

}  // namespace engine
