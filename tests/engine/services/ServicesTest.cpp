#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/services/Services.h"

namespace hexhold_test {
namespace {

using engine::HapticPattern;

// A fresh folder, removed with its contents at scope exit.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexhold-services-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temp folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Haptics, PatternNamesAreStableLowerCaseAndRoundTrip) {
    const std::vector<std::pair<HapticPattern, std::string>> expected = {
        {HapticPattern::Success, "success"},
        {HapticPattern::Warning, "warning"},
        {HapticPattern::Failure, "failure"},
        {HapticPattern::LightImpact, "light_impact"},
        {HapticPattern::MediumImpact, "medium_impact"},
        {HapticPattern::HeavyImpact, "heavy_impact"},
        {HapticPattern::SoftImpact, "soft_impact"},
        {HapticPattern::RigidImpact, "rigid_impact"},
        {HapticPattern::Selection, "selection"},
    };
    ASSERT_EQ(engine::AllHapticPatterns().size(), expected.size());
    for (const auto& [pattern, name] : expected) {
        EXPECT_EQ(engine::PatternName(pattern), name);
        EXPECT_EQ(engine::PatternFromName(name), pattern);
    }
    EXPECT_EQ(engine::PatternName(static_cast<HapticPattern>(99)), "unknown");
    EXPECT_EQ(engine::PatternFromName("Success"), std::nullopt) << "names are exact";
}

TEST(Services, DefaultsSettersAndRecorders) {
    engine::Services::Reset();
    // Defaults: haptics play nothing, analytics are received by a ready recorder.
    EXPECT_NO_THROW(engine::Services::Haptics().Play(HapticPattern::Success));
    EXPECT_TRUE(engine::Services::Analytics().IsInitialized());

    auto haptics = std::make_shared<engine::RecordingHaptics>();
    auto analytics = std::make_shared<engine::RecordingAnalytics>(false);
    engine::Services::SetHaptics(haptics);
    engine::Services::SetAnalytics(analytics);
    engine::Services::Haptics().Play(HapticPattern::MediumImpact);
    engine::Services::Haptics().Play(HapticPattern::SoftImpact);
    EXPECT_EQ(haptics->Played(),
              (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::SoftImpact}));

    // A service that comes up late: what was sent before is not received, and the recorder says so.
    EXPECT_FALSE(engine::Services::Analytics().IsInitialized());
    engine::Services::Analytics().DesignEvent("too_early", 0.0f);
    analytics->Initialize();
    engine::Services::Analytics().DesignEvent("level_1_started", 0.0f);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"level_1_started"}));
    EXPECT_EQ(analytics->Dropped(), (std::vector<engine::AnalyticsEvent>{{"too_early", 0.0f}}));

    engine::Services::SetHaptics(nullptr);
    engine::Services::Haptics().Play(HapticPattern::Failure);
    EXPECT_EQ(haptics->Played().size(), 2u) << "null puts the silent default back";
    engine::Services::Reset();
    EXPECT_TRUE(engine::Services::Analytics().IsInitialized());
    EXPECT_EQ(analytics->Events().size(), 1u);
}

TEST(JsonLinesAnalyticsSink, EveryEventIsOneValidJsonLineWhateverItsName) {
    TempFolder folder;
    const auto file = folder.Path() / "nested" / "analytics.jsonl";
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
    second.DesignEvent("not_a_number", std::nanf(""));
    second.DesignEvent("infinite", std::numeric_limits<float>::infinity());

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
