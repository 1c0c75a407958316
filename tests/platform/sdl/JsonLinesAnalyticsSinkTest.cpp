/*
 * Checks the JSON Lines analytics sink through its real output: events go in through DesignEvent,
 * the file is read back as raw lines, and nlohmann::json parses them for comparison with what was
 * sent. ReadLines is the shared way back from disk, and its split at newlines is what turns an
 * unescaped newline in a name into a wrong line count. Each TempFolder is declared before the
 * sinks that use it, so they are destroyed before it. The last test gives the sink a path it
 * cannot open and watches the log instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/sdl/JsonLinesAnalyticsSink.h"
#include "support/TempFolder.h"

namespace hexhold_test {
namespace {

// Binary mode keeps a stray carriage return in the line. A file that cannot be opened gives an
// empty vector, so callers check the size before they index.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(JsonLinesAnalyticsSink, EveryEventIsOneValidJsonLineWhateverItsName) {
    TempFolder folder;
    const auto file = folder.Path() / "nested" / "analytics.jsonl";
    // The last name passes its length, 8, because the plain const char* constructor would stop at
    // the NUL and leave only "nul".
    const std::vector<std::string> names = {
        "level_1_started",
        "quote \" inside",
        "two\nlines\r\n",
        "back\\slash and \t tab",
        "{\"name\":\"forged\",\"value\":1}",
        "caf\xc3\xa9",
        std::string("nul\0byte", 8),
    };
    {
        engine::JsonLinesAnalyticsSink sink(file.string());
        ASSERT_TRUE(sink.IsInitialized()) << "a missing folder is created";
        for (const auto& name : names) {
            sink.DesignEvent(name, 0.0f);
        }
        // Flushed per event: readable while the sink is still open.
        EXPECT_EQ(ReadLines(file).size(), names.size());
        EXPECT_EQ(sink.WrittenCount(), names.size());
    }
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const nlohmann::json event = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(event.at("name").get<std::string>(), names[i]);
        EXPECT_EQ(event.at("value").get<float>(), 0.0f);
        // Exactly two fields: the name that looks like a JSON object must stay text inside "name"
        // and add nothing beside it.
        EXPECT_EQ(event.size(), 2u) << lines[i];
    }
}

TEST(JsonLinesAnalyticsSink, AppendsAndSurvivesOddValuesAndBytes) {
    TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    {
        engine::JsonLinesAnalyticsSink first(file.string());
        first.DesignEvent("first_run", 1.5f);
    }
    engine::JsonLinesAnalyticsSink second(file.string());
    second.DesignEvent("bad \xff\xfe utf8", 0.0f);
    // JSON has no literal for NaN or infinity, so both events must still be written, with null as
    // their value.
    second.DesignEvent("not_a_number", std::nanf(""));
    second.DesignEvent("infinite", std::numeric_limits<float>::infinity());

    // The second sink is still open here, so this read relies on each event having been flushed.
    // One line from the first sink plus three from the second makes 4.
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u) << "a second run appends";
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("value").get<float>(), 1.5f);
    const std::string replaced = nlohmann::json::parse(lines[1]).at("name").get<std::string>();
    EXPECT_EQ(replaced, "bad \xef\xbf\xbd\xef\xbf\xbd utf8") << "invalid bytes become U+FFFD";
    EXPECT_TRUE(nlohmann::json::parse(lines[2]).at("value").is_null());
    EXPECT_TRUE(nlohmann::json::parse(lines[3]).at("value").is_null());
}

TEST(JsonLinesAnalyticsSink, AFileThatCannotBeOpenedDropsEventsWithoutThrowing) {
    TempFolder folder;
    std::vector<std::string> logged;
    // Installed before the sink is built, so a message logged by its constructor is caught too.
    // The lambda holds a reference to the local vector, so the previous log sink has to be put
    // back before the test returns.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    engine::JsonLinesAnalyticsSink sink(folder.Path().string());  // a folder, not a file
    EXPECT_FALSE(sink.IsInitialized());
    EXPECT_NO_THROW(sink.DesignEvent("lost", 0.0f));
    EXPECT_NO_THROW(sink.DesignEvent("lost", 0.0f));
    engine::Log::SetSink(previous);
    EXPECT_EQ(sink.WrittenCount(), 0u);
    EXPECT_EQ(logged.size(), 1u) << "reported once";
}

}  // namespace
}  // namespace hexhold_test
