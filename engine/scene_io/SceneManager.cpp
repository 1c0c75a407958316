/*
 * Keeps one record for the whole program of the requested scene, the active scene and the cached
 * build list, and swaps a scene's objects for those of a file. LoadScene stores a request;
 * ProcessPendingLoad takes it, reads the document and passes it to Replace, which LoadSceneNow
 * reaches without a request. Replace destroys the old objects, builds the new ones, and records
 * the path and index only once the build has succeeded.
 */
#include "engine/scene_io/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/BuildError.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/MessageText.h"
#include "engine/scene_io/SceneLoader.h"

namespace engine {

namespace {

constexpr const char* kBuildList = "build";

struct Request {
    std::string path;
    int buildIndex = -1;
};

struct State {
    // The content root the cached list was read from; a different current root makes the cache
    // stale.
    std::filesystem::path listRoot;
    bool listLoaded = false;
    std::vector<std::string> list;
    std::optional<Request> pending;
    std::string activePath;
    int activeIndex = -1;
};

// Created on the first call, so it does not depend on the initialisation order of other statics.
State& S() {
    static State state;
    return state;
}

std::vector<std::string> ReadBuildList() {
    const nlohmann::json document = Assets::ReadJson(kBuildList);
    const std::string file = std::string(kBuildList) + ".json";
    if (!document.is_object()) {
        throw ContentError(
            file, "", "expected {\"scenes\": [\"scenes/name\", ...]}, got " + detail::ShowJson(document));
    }
    // Unknown keys are looked for first, so a misspelt "scenes" is reported by the name it was
    // given rather than as a missing array.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "scenes") {
            throw ContentError(file, it.key(),
                               "unknown key '" + it.key() + "' (the build list has \"scenes\")");
        }
    }
    const auto scenes = document.find("scenes");
    if (scenes == document.end() || !scenes->is_array()) {
        throw ContentError(file, "scenes", "expected an array of scene paths");
    }
    std::vector<std::string> list;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        if (!entry.is_string() || !Assets::IsContentPath(entry.get_ref<const std::string&>())) {
            throw ContentError(file, "scenes[" + std::to_string(i) + "]",
                               "expected a scene path like \"scenes/demo\", got " + detail::ShowJson(entry));
        }
        list.push_back(entry.get<std::string>());
    }
    return list;
}

// Where `path` sits in the build list; a game without a build list loads scenes by path only.
int IndexOf(std::string_view path) {
    // Tested first because reading a missing list would throw. A list that exists but is malformed
    // still throws, even for a load by path.
    if (!std::filesystem::exists(Assets::FileOf(kBuildList))) {
        return -1;
    }
    const auto& list = SceneManager::BuildList();
    // A path listed twice gives its first position, whereas a load by index keeps the index it was
    // asked for.
    const auto it = std::find(list.begin(), list.end(), path);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Replace(Scene& scene, const nlohmann::json& document, const std::string& path, int buildIndex) {
    State& s = S();
    // Roots are destroyed one by one rather than through Scene::Clear, which would also drop the pending
    // Start of objects kept across the load.
    std::vector<GameObject*> doomed;
    // Collected before anything is destroyed, so that destruction does not change the list of
    // roots while it is being walked.
    for (const auto& root : scene.Roots()) {
        if (!root->IsPersistent()) {
            doomed.push_back(root.get());
        }
    }
    for (GameObject* go : doomed) {
        scene.DestroyImmediate(go);
    }
    // Destroys requested by OnDestroy hooks, before their memory goes.
    scene.ProcessPendingDestroys();
    scene.CollectGarbage();
    // Cleared before the build, so a failed load reports no active scene. Awake hooks of the new
    // scene also still see an empty path and -1, because both are set after the load returns.
    s.activePath.clear();
    s.activeIndex = -1;
    try {
        // Only a BuildError is reworded below; a ContentError passes through as it was thrown.
        LoadSceneJson(scene, document, path + ".json");
    } catch (const BuildError& e) {
        // The old scene is gone by now, and the build was rolled back: say so, so nobody looks for it.
        throw BuildError(e, "scene \"" + path + "\" did not load (only objects kept across loads remain): ");
    }
    s.activePath = path;
    s.activeIndex = buildIndex;
}

}  // namespace

const std::vector<std::string>& SceneManager::BuildList() {
    State& s = S();
    if (!s.listLoaded || s.listRoot != Assets::ContentRoot()) {
        // If this throws, the root and the flag stay as they were, so the next call reads again. A
        // reread replaces the contents behind references returned earlier.
        s.list = ReadBuildList();
        s.listRoot = Assets::ContentRoot();
        s.listLoaded = true;
    }
    return s.list;
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& list = BuildList();
    // With three scenes the valid indices are 0 to 2.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
        throw ContentError(std::string(kBuildList) + ".json", "scenes",
                           "build index " + std::to_string(buildIndex) +
                               " is out of range: the build list has " + std::to_string(list.size()) +
                               (list.size() == 1 ? " scene" : " scenes"));
    }
    S().pending = Request{list[static_cast<std::size_t>(buildIndex)], buildIndex};
}

void SceneManager::LoadScene(std::string_view path) {
    if (!Assets::IsContentPath(path)) {
        throw ContentError(std::string(path), "", "expected a scene path like \"scenes/demo\"");
    }
    // The index is looked up before the assignment, so if that throws, an earlier request stays
    // pending.
    S().pending = Request{std::string(path), IndexOf(path)};
}

bool SceneManager::HasPendingLoad() {
    return S().pending.has_value();
}

void SceneManager::CancelPendingLoad() {
    S().pending.reset();
}

bool SceneManager::ProcessPendingLoad(Scene& scene) {
    State& s = S();
    if (!s.pending) {
        return false;
    }
    // Copied because the reset destroys the original. Resetting before the load also means that a
    // LoadScene call made by a hook during it is kept for the next call instead of being wiped.
    const Request request = *s.pending;
    s.pending.reset();
    const nlohmann::json document = Assets::ReadJson(request.path);
    Replace(scene, document, request.path, request.buildIndex);
    return true;
}

// Leaves a pending request in place, to be carried out by the next ProcessPendingLoad.
void SceneManager::LoadSceneNow(Scene& scene, std::string_view path) {
    const nlohmann::json document = Assets::ReadJson(path);
    // The index lookup finishes before Replace starts, so a malformed build list throws while the
    // old scene is still whole.
    Replace(scene, document, std::string(path), IndexOf(path));
}

int SceneManager::ActiveBuildIndex() {
    return S().activeIndex;
}

const std::string& SceneManager::ActiveScenePath() {
    return S().activePath;
}

}  // namespace engine
