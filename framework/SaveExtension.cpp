/*
 * Holds the part of loading that does not depend on the record type: fetching an entry, undoing
 * its Base64 text and reporting what cannot be read.
 */
#include "framework/SaveExtension.h"

#include "engine/core/Log.h"

namespace Vantor {

// A missing entry returns false without a warning; bytes is left untouched whenever the result is
// false.
bool SaveExtension::ReadEntry(engine::IPreferenceStore& store, std::string_view key, std::string& bytes) {
    if (!store.HasKey(key)) {
        return false;
    }
    std::optional<std::string> decoded = engine::Base64Decode(store.GetString(key, ""));
    if (!decoded) {
        ReportUnreadable(key, "it is not Base64 text");
        return false;
    }
    bytes = std::move(*decoded);
    return true;
}

void SaveExtension::ReportUnreadable(std::string_view key, std::string_view why) {
    engine::Log::Warning("the stored entry '" + std::string(key) + "' cannot be read (" + std::string(why) +
                         "); the defaults are used and the entry is kept until the next save");
}

}  // namespace Vantor
