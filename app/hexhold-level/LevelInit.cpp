/*
 * Rebuilds a level's levelSettings by running the game's own InitLevel, and turns LevelSettings
 * records into JSON. InitLevelSettings loads the level through the engine and gathers the new
 * entries in a callback while the placed object is at hand. The list goes into the document after
 * both the load and the component have proved good, so a failure leaves the document as it was.
 */
#include "app/hexhold-level/LevelInit.h"

#include "app/hexhold-level/EngineLoad.h"
#include "app/hexhold-level/RecordJson.h"
#include "board/LevelComponent.h"
#include "engine/core/GameObject.h"
#include "model/EHexType.h"

namespace leveltool {

Json SettingsJson(LevelSettings& settings) {
    return RecordObject(DescribeRecord(settings));
}

Json DefaultSettingsEntry(const std::string& enemy) {
    LevelSettings settings;
    // A name the enum does not know raises no error: enemy then keeps the default of
    // LevelSettings.
    if (const auto value = engine::EnumTraits<EHexType>::Info().ValueOf(enemy); value.has_value()) {
        settings.enemy = static_cast<EHexType>(*value);
    }
    return SettingsJson(settings);
}

InitResult InitLevelSettings(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                             Json& document, const LevelView& view) {
    InitResult result;
    if (view.levelComponent < 0) {
        result.error =
            view.structure.empty() ? "the level's root has no LevelComponent" : view.structure.front();
        return result;
    }
    Json list = Json::array();
    bool found = false;
    const EngineLoadResult load = LoadThroughEngine(file, contentRoot, [&](engine::GameObject& level) {
        LevelComponent* component = level.GetComponent<LevelComponent>();
        if (component == nullptr) {
            return;
        }
        // Kept apart from load.loaded, since a level can load and still place a root without the
        // component.
        found = true;
        component->InitLevel();
        for (LevelSettings& s : component->levelSettings) {
            list.push_back(SettingsJson(s));
            const char* name =
                engine::EnumTraits<EHexType>::Info().NameOf(static_cast<std::int32_t>(s.enemy));
            result.opponents.emplace_back(name != nullptr ? name : "?");
        }
    });
    if (!load.loaded) {
        std::string where = load.inLevel ? std::string() : load.file + ": ";
        if (!load.location.empty()) {
            where += load.location + ": ";
        }
        result.error = "the level does not load: " + where + load.detail;
        return result;
    }
    if (!found) {
        result.error = "the placed level has no LevelComponent on its root";
        return result;
    }
    // The view must have been read from this same document, because levelComponent serves as an
    // index into its components array.
    document["components"][static_cast<std::size_t>(view.levelComponent)]["levelSettings"] = std::move(list);
    return result;
}

}  // namespace leveltool
