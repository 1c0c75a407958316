/*
 * Turns the argument list into a CommandLine in one left-to-right pass, then checks the options
 * against each other, since a conflict can show only once the whole list is read. Flags are
 * matched first because they take no value; the other options consume the argument after them. The
 * first fault throws, so a caller gets a complete result or none.
 */
#include "app/hexhold/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace hexhold {

namespace {

int PositiveInt(const std::string& text, const std::string& option) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12px" stops at the p, so ptr != end rejects it; empty text and a number too large for int
    // set ec.
    if (ec != std::errc() || ptr != end || value < 1) {
        throw std::invalid_argument(option + ": expected a whole number of at least 1, found '" + text + "'");
    }
    return value;
}

}  // namespace

const char* Usage() {
    return "usage: hexhold [--scene PATH] [--content DIR] [--data DIR] [--size WxH] [--seed S] "
           "[--screenshot FILE [--frames N]] [--input SCRIPT] [--dev] [--time-first-frame]\n"
           "       hexhold --replay FILE [--content DIR] [--size WxH]\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // line.frames is 1 by default, so its value alone cannot tell "--frames 1" from no --frames.
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            // Reading goes on, so a bad option further along still throws.
            line.help = true;
            continue;
        }
        if (option == "--dev") {
            line.dev = true;
            continue;
        }
        if (option == "--time-first-frame") {
            line.timeFirstFrame = true;
            continue;
        }
        // Nothing follows this option: a known name lacks its value, any other is reported as
        // unknown.
        if (i + 1 >= args.size()) {
            throw std::invalid_argument(option == "--scene" || option == "--content" || option == "--data" ||
                                                option == "--size" || option == "--screenshot" ||
                                                option == "--input" || option == "--frames" ||
                                                option == "--seed" || option == "--replay"
                                            ? option + ": missing value"
                                            : "unknown option '" + option + "'");
        }
        // Taken whatever it looks like: "--scene --dev" sets the scene to "--dev" and leaves dev
        // off.
        const std::string& value = args[++i];
        if (option == "--scene") {
            line.scene = value;
        } else if (option == "--content") {
            line.contentRoot = value;
        } else if (option == "--data") {
            line.dataDirectory = value;
        } else if (option == "--input") {
            line.inputScript = value;
        } else if (option == "--seed") {
            // Not PositiveInt, because 0 is a valid seed and the range is 64 bits. Parsing into an
            // unsigned type refuses a minus sign, so "-1" throws.
            std::uint64_t seed = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, seed);
            if (ec != std::errc() || ptr != end) {
                throw std::invalid_argument("--seed: expected a whole number >= 0, found '" + value + "'");
            }
            line.seed = seed;
        } else if (option == "--replay") {
            line.replay = value;
        } else if (option == "--screenshot") {
            line.screenshot = value;
        } else if (option == "--frames") {
            line.frames = PositiveInt(value, option);
            framesGiven = true;
        } else if (option == "--size") {
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
            // for the height, which PositiveInt refuses.
            const std::size_t x = value.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("--size: expected WIDTHxHEIGHT, found '" + value + "'");
            }
            line.width = PositiveInt(value.substr(0, x), option);
            line.height = PositiveInt(value.substr(x + 1), option);
        } else {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
    }
    // line.seed is tested for presence, not value, so "--seed 0" conflicts as well.
    if (!line.replay.empty() &&
        (!line.screenshot.empty() || !line.scene.empty() || line.seed || !line.inputScript.empty())) {
        throw std::invalid_argument(
            "--replay: the recording gives the scene, seed and input; no --scene, --seed, --input or "
            "--screenshot");
    }
    if (framesGiven && line.screenshot.empty()) {
        throw std::invalid_argument("--frames: only with --screenshot");
    }
    if (!line.screenshot.empty() && !line.screenshot.ends_with(".png")) {
        // stb writes PNG whatever the name says; a name that says otherwise is a mistake worth stopping for.
        throw std::invalid_argument("--screenshot: the file name must end in .png, found '" +
                                    line.screenshot + "'");
    }
    return line;
}

}  // namespace hexhold
