#pragma once
// The asset database. Content files are JSON under the content root, named by path without extension
// ("config/game_config", "prefabs/hex_cell"). Each asset is loaded once and cached by path; assets are owned
// here and outlive scene loads, so scene objects hold plain pointers to them.
//   Asset file:    {"type": "GameConfig", "fields": {...}}   (a registered Object class that is no component)
//   Template file: one object tree (see Prefab, docs/content-format.md)
// A failed load leaves nothing of it cached (nor of the assets it pulled in).
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/scene_io/ContentError.h"

namespace engine {

class Prefab;

class Assets {
  public:
    // Default "content", relative to the working folder. Changing it while assets are cached throws
    // std::logic_error (they came from the old root; call UnloadAll first).
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // A content path is relative and '/'-separated, without extension, "." or ".." segments:
    // letters, digits, '_', '-' and '.' inside names.
    static bool IsContentPath(std::string_view path);
    // <root>/<path>.json; ContentError for a malformed path.
    static std::filesystem::path FileOf(std::string_view path);
    // Reads and parses a content file; ContentError when it is missing or not valid JSON (line and column).
    static nlohmann::json ReadJson(std::string_view path);
    // Parses JSON text; `file` names it in errors.
    static nlohmann::json ParseJson(std::string_view text, std::string_view file);

    // An asset file, created and filled on first use. Its fields may refer to other assets and templates
    // (cycles between assets are fine) but not to scene objects.
    static Object* Load(std::string_view path);
    // ContentError when the asset is not a T.
    template <class T>
    static T* Load(std::string_view path);
    // A template file, cached on first use. Only that the file exists is checked here: it is read, parsed and
    // checked when a copy is first built (a scene placing it, Instantiate), and a broken template fails
    // there, naming its own file. CheckTemplate (PrefabInstantiate.h) checks one ahead of play.
    static Prefab* LoadPrefab(std::string_view path);

    // The cached asset or template; null when it is not loaded (asking loads nothing).
    static Object* Find(std::string_view path);
    static bool IsLoaded(std::string_view path);
    // The content path an asset or template was loaded from; empty for any other object.
    static std::string PathOf(const Object* object);
    // Drops every asset. Only when nothing refers to them any more (tests, shutdown).
    static void UnloadAll();
};

template <class T>
T* Assets::Load(std::string_view path) {
    Object* asset = Load(path);
    T* typed = dynamic_cast<T*>(asset);
    if (typed == nullptr) {
        throw ContentError(
            std::string(path) + ".json", "type",
            "expected a " + T::StaticType().name + " asset, the file holds a " + asset->GetType().name);
    }
    return typed;
}

}  // namespace engine
