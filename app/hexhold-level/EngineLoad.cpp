#include "app/hexhold-level/EngineLoad.h"

#include <unistd.h>
#include <atomic>
#include <exception>
#include <system_error>

#include "engine/core/Scene.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/Prefab.h"
#include "engine/scene_io/PrefabInstantiate.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {

// Where the level file sits as the engine sees it, and the temporary folder made for it (if any).
class ContentView {
  public:
    ContentView(const fs::path& levelFile, const fs::path& contentRoot) {
        std::error_code ec;
        const fs::path file = fs::weakly_canonical(levelFile, ec);
        const fs::path root = fs::weakly_canonical(contentRoot, ec);
        const fs::path relative = file.lexically_relative(root);
        const std::string rel = relative.generic_string();
        if (!relative.empty() && rel.rfind("..", 0) != 0 && file.extension() == ".json") {
            root_ = root;
            contentPath_ = relative.parent_path().empty()
                               ? relative.stem().generic_string()
                               : (relative.parent_path() / relative.stem()).generic_string();
            label_ = contentPath_ + ".json";
            if (engine::Assets::IsContentPath(contentPath_)) {
                return;
            }
        }
        // Outside the content folder (or named so no content path can say it): a temporary root holding links
        // to the content folder's entries and a copy of the level.
        static std::atomic<int> counter{0};
        temp_ = fs::temp_directory_path() /
                ("hexhold-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        try {
            fs::create_directories(temp_ / kFolder);
            for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
                if (entry.path().filename() != kFolder) {
                    fs::create_symlink(entry.path(), temp_ / entry.path().filename());
                }
            }
            fs::copy_file(levelFile, temp_ / kFolder / "level.json");
        } catch (...) {
            std::error_code ignored;
            fs::remove_all(temp_, ignored);
            throw;
        }
        root_ = temp_;
        contentPath_ = std::string(kFolder) + "/level";
        label_ = contentPath_ + ".json";
    }

    ~ContentView() {
        if (!temp_.empty()) {
            std::error_code ec;
            fs::remove_all(temp_, ec);  // removes the links, never what they point at
        }
    }

    ContentView(const ContentView&) = delete;
    ContentView& operator=(const ContentView&) = delete;

    const fs::path& Root() const { return root_; }
    const std::string& ContentPath() const { return contentPath_; }
    // How the engine names the level file in its errors.
    const std::string& Label() const { return label_; }

    static constexpr const char* kFolder = "hexhold-level-check";

  private:
    fs::path root_;
    fs::path temp_;
    std::string contentPath_;
    std::string label_;
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Restores the engine's shared state whatever happens. The scratch scene is made first, so it becomes the
// active one when there was none.
class EngineSession {
  public:
    explicit EngineSession(const fs::path& root) : previousScene_(engine::Scene::Active()) {
        engine::Assets::UnloadAll();
        previousRoot_ = engine::Assets::ContentRoot();
        engine::Assets::SetContentRoot(root);
        engine::Scene::SetActive(&scene_);
    }
    ~EngineSession() {
        // The copy goes before the assets it points at.
        scene_.Clear(true);
        scene_.CollectGarbage();
        engine::Scene::SetActive(previousScene_);
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot(previousRoot_);
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

  private:
    engine::Scene scene_;
    engine::Scene* previousScene_;
    fs::path previousRoot_;
};

}  // namespace

EngineLoadResult LoadThroughEngine(const fs::path& levelFile, const fs::path& contentRoot,
                                   const std::function<void(engine::GameObject&)>& inspect) {
    EngineLoadResult result;
    std::string label;
    std::string temporaryPath;
    try {
        ContentView view(levelFile, contentRoot);
        label = view.Label();
        temporaryPath = view.ContentPath();
        EngineSession session(view.Root());
        engine::Prefab* level = engine::Assets::LoadPrefab(view.ContentPath());
        // The loading system places the template at its own pose, without a parent.
        engine::GameObject* placed = engine::Instantiate(*level);
        if (inspect && placed != nullptr) {
            inspect(*placed);
        }
        result.loaded = true;
    } catch (const engine::ContentError& e) {
        result.file = e.File();
        result.location = e.Location();
        result.detail = e.Detail();
        result.inLevel = e.File() == label;
        // The engine names the level by its content path, which for a temporary copy means nothing to the
        // reader: say the file instead.
        if (temporaryPath.rfind(ContentView::kFolder, 0) == 0) {
            ReplaceAll(result.detail, label, levelFile.string());
            ReplaceAll(result.detail, temporaryPath, levelFile.string());
        }
    } catch (const std::exception& e) {
        result.file = label;
        result.detail = std::string("placing the level failed: ") + e.what();
        result.inLevel = true;
    }
    return result;
}

}  // namespace leveltool
