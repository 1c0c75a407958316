#pragma once
// Scene loads by build index or path. The build list is content/build.json: {"scenes": ["scenes/demo", ...]}.
// LoadScene only records a request; the frame loop calls ProcessPendingLoad at the end of the frame, which
// destroys every object not kept with DontDestroyOnLoad (running OnDestroy), collects garbage, then loads the
// requested scene. The newest request of a frame wins.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
  public:
    // The build list, read on first use (again after the content root changed). ContentError if malformed.
    static const std::vector<std::string>& BuildList();

    // ContentError naming the index and the list size when `buildIndex` is not in the build list.
    static void LoadScene(int buildIndex);
    // Any scene file; ContentError for a malformed content path.
    static void LoadScene(std::string_view path);
    static bool HasPendingLoad();
    static void CancelPendingLoad();

    // Frame-loop step: carries out the pending request, if any; true when a scene was loaded. The request is
    // taken first, so a failing load is not retried every frame. The new file is read and parsed before the
    // old scene is destroyed: a missing or unparsable file leaves the old scene running (ContentError). An
    // error found once the old scene is gone (a content error while building, an Awake that throws) rolls
    // the new scene back, leaves only the objects kept across loads and is thrown (ContentError or
    // BuildError, naming the scene, the object and the class); no half scene ever runs.
    static bool ProcessPendingLoad(Scene& scene);
    // Replaces the scene's objects with the scene file's at once (start-up, tests).
    static void LoadSceneNow(Scene& scene, std::string_view path);

    // Index in the build list of the scene loaded last; -1 when none was, or it is not in the build list.
    static int ActiveBuildIndex();
    // Content path of the scene loaded last; empty when none was.
    static const std::string& ActiveScenePath();
};

}  // namespace engine
