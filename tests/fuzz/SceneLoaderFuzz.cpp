// Scene text as the engine loads it, with the shipped content folder for templates and assets: any input is
// loaded or refused with an error; nothing of a refused load stays behind.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Assets::SetContentRoot(HEXHOLD_CONTENT_DIR);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Scene scene;
    engine::Scene* previous = engine::Scene::Active();
    engine::Scene::SetActive(&scene);
    try {
        engine::LoadSceneString(scene, text, "scenes/fuzz.json");
    } catch (const std::exception&) {
        // Refused with a message: what content errors are for.
    }
    engine::Scene::SetActive(previous);
    return 0;
}
