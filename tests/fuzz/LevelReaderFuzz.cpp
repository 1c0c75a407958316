// A level file as `hexhold-level validate --no-load` reads it: parsed, read into the tool's view of the level
// and checked; any input gives a list of problems, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/hexhold-level/LevelChecks.h"
#include "app/hexhold-level/LevelDocument.h"
#include "app/hexhold-level/LevelJson.h"
#include "app/hexhold-level/TuningChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const leveltool::ParsedJson parsed = leveltool::ParseJsonText(text);
    if (!parsed.error.empty()) {
        return 0;
    }
    if (leveltool::IsGameConfig(parsed.document)) {
        leveltool::CheckGameConfig(parsed.document);
        return 0;
    }
    static leveltool::TemplateLookup templates(HEXHOLD_CONTENT_DIR);
    const leveltool::LevelView view = leveltool::ReadLevel(parsed.document, templates, "inactive");
    leveltool::CheckLevel(view, leveltool::HexTypeNames::FromModel());
    leveltool::CheckLevelTuning(parsed.document, view);
    leveltool::FormatJson(parsed.document);
    return 0;
}
