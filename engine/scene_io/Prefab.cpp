/*
 * Reads a template's file on first request and returns the same parsed document from then on.
 */
#include "engine/scene_io/Prefab.h"

#include "engine/scene_io/Assets.h"
#include "engine/scene_io/MessageText.h"

namespace engine {

ENGINE_REGISTER(Prefab)

const nlohmann::json& Prefab::Root() const {
    if (read_) {
        return root_;
    }
    nlohmann::json document = Assets::ReadJson(path_);
    if (!document.is_object()) {
        throw ContentError(path_ + ".json", "",
                           "expected a template: one object {\"name\": ..., \"components\": [...], "
                           "\"children\": [...]}, got " +
                               detail::ShowJson(document));
    }
    // Stored only after the check has passed, so a throw above leaves read_ false and the next
    // call starts over.
    root_ = std::move(document);
    read_ = true;
    return root_;
}

}  // namespace engine
