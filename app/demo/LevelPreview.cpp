/*
 * Places the templates in one pass inside Start: each list entry gets a grid slot by its index, is
 * instantiated as a child of this object, and is counted in loaded_ if that succeeds. Null entries
 * and exceptions are logged and do not stop the loop; the closing line compares loaded_ with the
 * length of the list.
 */
#include "app/demo/LevelPreview.h"

#include <exception>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"

namespace hexhold::demo {

ENGINE_REGISTER(LevelPreview)

void LevelPreview::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("levels", levels);
    fields.Field("spacing", spacing);
    fields.Field("columns", columns);
}

void LevelPreview::Start() {
    // At least 1, because it is the divisor for both the column and the row.
    const std::int32_t perRow = columns < 1 ? 1 : columns;
    const engine::Vec3 origin = transform()->Position();
    loaded_ = 0;
    std::int32_t slot = 0;
    for (engine::Prefab* level : levels) {
        // The slot advances before the null check, so a missing or failing level leaves a gap and
        // the others keep their places.
        const std::int32_t at = slot++;
        if (level == nullptr) {
            engine::Log::Error(gameObject()->Path() + ": level preview: entry " + std::to_string(at) +
                               " names no level");
            continue;
        }
        // With 3 columns and a spacing of 80, entry 4 is column 1 of row 1 and lands at +80 x, -80
        // z from the origin.
        const engine::Vec3 position = origin + engine::Vec3(static_cast<float>(at % perRow) * spacing, 0.0f,
                                                            -static_cast<float>(at / perRow) * spacing);
        try {
            engine::Instantiate(*level, position, engine::IdentityQuat(), transform());
            ++loaded_;
        } catch (const std::exception& e) {
            // One broken level should not hide whether the others load.
            engine::Log::Error("level preview: " + engine::Assets::PathOf(level) + " failed: " + e.what());
        }
    }
    // Null entries are part of the total, so they too lead to the "K of N" line.
    const std::int32_t total = static_cast<std::int32_t>(levels.size());
    if (loaded_ == total) {
        engine::Log::Info("level preview: " + std::to_string(total) + " levels loaded");
    } else {
        engine::Log::Info("level preview: " + std::to_string(loaded_) + " of " + std::to_string(total) +
                          " levels loaded");
    }
}

}  // namespace hexhold::demo
