/*
 * Opens the file once in the constructor, then turns each event into one line of JSON. The ok_
 * flag gates every write: the first failure clears it through Fail and nothing sets it again, so
 * the sink does not retry.
 */
#include "platform/sdl/JsonLinesAnalyticsSink.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {
    std::error_code error;
    const std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
    // every system.
    out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
        Fail("cannot open the file");
        return;
    }
    ok_ = true;
}

void JsonLinesAnalyticsSink::Fail(const std::string& what) {
    ok_ = false;
    if (!reported_) {
        reported_ = true;
        Log::Warning("analytics file '" + path_ + "': " + what + "; events are dropped");
    }
}

void JsonLinesAnalyticsSink::DesignEvent(std::string name, float value) {
    if (!ok_) {
        return;
    }
    nlohmann::json line;
    line["name"] = std::move(name);
    if (std::isfinite(value)) {
        line["value"] = value;
    } else {
        line["value"] = nullptr;
    }
    // An indent of -1 puts the object on one line; the default error handler would throw on
    // invalid UTF-8.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    // Tested after the flush, since a full disk may show only when buffered bytes are written out.
    if (!out_) {
        Fail("a write failed");
        return;
    }
    ++written_;
}

}  // namespace engine
