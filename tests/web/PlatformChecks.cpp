// Checks of the browser platform's JS glue, which only a browser can run: the localStorage store, haptics
// before and after the user's first tap, and the analytics lines. demo.test.js opens this program's page in
// Chromium, reads the "ok"/"FAIL" lines and the closing count, taps, and calls check_haptics_after_tap().
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "engine/store/StoreError.h"
#include "platform/web/ConsoleAnalytics.h"
#include "platform/web/ConsoleLog.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebStore.h"

// clang-format off
EM_JS(void, checks_set_raw, (const char* key, const char* value), {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// Tests for null because an entry holding an empty string is still present.
EM_JS(int, checks_has_raw, (const char* key), {
    return window.localStorage.getItem(UTF8ToString(key)) === null ? 0 : 1;
});
// Wipes the whole origin, not just the store's own entries.
EM_JS(void, checks_clear_raw, (), { window.localStorage.clear(); });
// The page must have set up window.checks beforehand, or this assignment throws.
EM_JS(void, checks_done, (int passed, int failed), { window.checks.done = {passed : passed, failed : failed}; });
// clang-format on

namespace {

int g_passed = 0;
int g_failed = 0;
int g_warnings = 0;

// A body returns an empty string for a pass and otherwise says what went wrong. An exception
// derived from std::exception counts as a failure too, so the checks after it still run.
void Check(const char* name, const std::function<std::string()>& body) {
    std::string problem;
    try {
        problem = body();
    } catch (const std::exception& e) {
        problem = std::string("threw: ") + e.what();
    }
    if (problem.empty()) {
        ++g_passed;
        std::printf("ok   %s\n", name);
    } else {
        ++g_failed;
        std::printf("FAIL %s: %s\n", name, problem.c_str());
    }
}

// Null until main sets it, so the page may call check_haptics_after_tap() once main has got that
// far.
platform::WebHaptics* g_haptics = nullptr;

}  // namespace

// C linkage and KEEPALIVE keep the function exported under a plain name for the page's script. It
// plays on the object main checked before the tap, where Accepted() had to be 0, so a higher
// result means a request went through.
extern "C" EMSCRIPTEN_KEEPALIVE int check_haptics_after_tap() {
    g_haptics->Play(engine::HapticPattern::Success);
    return g_haptics->Accepted();
}

int main() {
    // Has to precede the SetSink below, which returns the sink installed here so that the wrapper
    // can forward to it. The shared pointer gives the lambda a slot that is filled after the
    // lambda itself is made.
    platform::InstallConsoleLog();
    // Counts the warnings on their way to the console.
    auto console = std::make_shared<engine::Log::Sink>();
    *console = engine::Log::SetSink([console](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning) {
            ++g_warnings;
        }
        (*console)(level, message);
    });
    // Entries left by an earlier load of the page would otherwise show up in the checks.
    checks_clear_raw();
    platform::WebStore store;

    Check("strings and ints keep their kind", [&]() -> std::string {
        // The text looks like a number on purpose: GetInt must give its fallback -1, not 12.
        store.SetString("kind", "12");
        if (store.GetInt("kind", -1) != -1)
            return "a string read as an int";
        if (store.GetString("kind", "") != "12")
            return "the string changed";
        // Same key again, so the int has to replace the string's kind along with its value.
        store.SetInt("kind", -7);
        if (store.GetString("kind", "fallback") != "fallback")
            return "an int read as a string";
        if (store.GetInt("kind", 0) != -7)
            return "the int changed";
        if (!store.HasKey("kind") || store.HasKey("absent"))
            return "HasKey is wrong";
        return "";
    });

    Check("every byte, an empty key and a long value come back unchanged", [&]() -> std::string {
        std::string bytes;
        // The counter is an int because an 8-bit one would wrap at 255 and never end the loop. The
        // bytes include a NUL and sequences that are not valid UTF-8.
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
        store.SetString("bytes", bytes);
        if (store.GetString("bytes", "") != bytes)
            return "the 256 bytes changed";
        store.SetString("", "caf\xc3\xa9");
        if (store.GetString("", "") != "caf\xc3\xa9")
            return "the empty key lost its value";
        std::string key = "k\xff\x01";
        store.SetInt(key, 3);
        if (store.GetInt(key, 0) != 3)
            return "a key of odd bytes lost its value";
        const std::string big(300000, 'x');
        // The tail makes 300003 bytes, and a value cut short would lose it.
        store.SetString("big", big + "end");
        if (store.GetString("big", "") != big + "end")
            return "the long value changed";
        return "";
    });

    Check("entries are namespaced, and DeleteAll keeps other pages' keys", [&]() -> std::string {
        store.SetInt("mine", 1);
        // Looks past the store at localStorage itself, since HasKey alone could not show the
        // prefix.
        if (checks_has_raw("hexhold.mine") == 0)
            return "no 'hexhold.mine' in localStorage";
        checks_set_raw("other.key", "keep");
        store.DeleteKey("mine");
        // Deleting an absent key must not throw; Check would report that as a failure.
        store.DeleteKey("never-set");
        if (store.HasKey("mine"))
            return "DeleteKey left the entry";
        store.DeleteAll();
        // These keys were written by the check before this one, so the two must stay in this
        // order.
        if (store.HasKey("bytes") || store.HasKey("") || store.HasKey("big"))
            return "DeleteAll left an entry";
        if (checks_has_raw("other.key") == 0)
            return "DeleteAll removed another page's key";
        return "";
    });

    Check("damaged entries read as absent and are reported once each", [&]() -> std::string {
        // Planted past the store, and after the DeleteAll above: an int entry without a number, a
        // value without a kind mark, and a character above 255, the highest value of one byte.
        checks_set_raw("hexhold.bad_int", "i:lots");
        checks_set_raw("hexhold.no_kind", "42");
        checks_set_raw("hexhold.wide", "s:\xc4\x80");  // U+0100: a character this store never writes
        const int before = g_warnings;
        for (int i = 0; i < 3; ++i) {
            if (store.GetInt("bad_int", 9) != 9)
                return "a damaged int did not fall back";
            if (store.GetString("no_kind", "d") != "d")
                return "an entry without a kind did not fall back";
            if (store.GetString("wide", "w") != "w")
                return "a wide character did not fall back";
            if (store.HasKey("bad_int"))
                return "HasKey of a damaged entry";
        }
        // Three rounds make twelve reads of damaged entries, yet one warning is due for each of
        // the three entries.
        if (g_warnings - before != 3)
            return std::to_string(g_warnings - before) + " warnings instead of 3";
        store.SetInt("bad_int", 4);
        if (store.GetInt("bad_int", 0) != 4)
            return "a damaged entry could not be written again";
        return "";
    });

    Check("a write the browser refuses throws StoreError and keeps the old value", [&]() -> std::string {
        store.SetString("quota", "old");
        try {
            // 12 * 1024 * 1024 is 12582912 characters, well above the few megabytes browsers
            // usually grant localStorage.
            store.SetString("quota", std::string(12 * 1024 * 1024, 'q'));
        } catch (const engine::StoreError& e) {
            if (store.GetString("quota", "") != "old")
                return "the old value was lost";
            // The message must give the prefixed name, as it appears in localStorage.
            return std::string(e.what()).find("hexhold.quota") == std::string::npos
                       ? "the message names no key"
                       : "";
        }
        return "a 12 MB value was accepted";
    });

    // Static, because the page plays on this object after main has returned.
    static platform::WebHaptics haptics;
    g_haptics = &haptics;
    Check("nothing vibrates before the user's first tap", [&]() -> std::string {
        haptics.Play(engine::HapticPattern::MediumImpact);
        return haptics.Accepted() == 0 ? "" : "the browser was asked before any tap";
    });

    Check("analytics lines are sent for every event", [&]() -> std::string {
        platform::ConsoleAnalytics analytics;
        analytics.DesignEvent("level_1_started", 0.0f);
        // A quote, a backslash, a newline and a byte that is invalid in UTF-8 all need care in a
        // text line, and infinity has no JSON number. What is checked is that three events count
        // as sent, not what the lines say.
        analytics.DesignEvent("quote\" back\\ new\nline \xff", 2.5f);
        analytics.DesignEvent("not_finite", std::numeric_limits<float>::infinity());
        return analytics.SentCount() == 3 ? "" : "not every event was sent";
    });

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    // Comes last, when the counts are final and g_haptics is set, so the page can tap and call
    // back. Failures travel through these counts and the printed lines, as main returns 0 either
    // way.
    checks_done(g_passed, g_failed);
    return 0;
}
