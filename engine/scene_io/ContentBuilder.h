#pragma once
// Module-private: turns scene files and templates into objects of a scene. The caller holds the BuildScope;
// the builder creates objects pre-order (creation order = hierarchy order), reads their fields, collects
// object references and resolves them once every object exists. Errors are ContentError; the caller abandons.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/scene_io/JsonFieldReader.h"

namespace engine {
class Prefab;
}

namespace engine::detail {

class ContentBuilder final : public ObjectReferenceSink {
  public:
    // Objects one scene load or one Instantiate may make.
    static constexpr std::size_t kMaxObjectsPerLoad = 200000;

    enum class Mode {
        kBuild,
        // Checking a template on its own: absolute paths (into a future scene) are not resolved.
        kCheck,
    };
    ContentBuilder(Scene& scene, Mode mode);
    ~ContentBuilder() override;
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    // {"objects": [...]}: every object at the root of the scene, in file order.
    void BuildScene(const nlohmann::json& document, std::string_view file);
    // The template's tree under `parent` (or at the root) with its own pose.
    GameObject* BuildTemplate(const Prefab& prefab, Transform* parent);
    void ResolveReferences();

    void Defer(const ReferenceSlot& slot, const ObjectRef& ref, const JsonLayer& layer,
               const JsonPath& where) override;

    // Which file a part of the build comes from: its paths, and for a template the instance root they start
    // at.
    struct FileContext {
        std::string file;
        bool isTemplate = false;
        GameObject* root = nullptr;
        const Prefab* prefab = nullptr;
    };
    // One "set" entry of a template instance: fields for the first component of `type` on the object at
    // `objectPath` below the instance root.
    struct Override {
        std::string_view key;
        std::vector<std::string_view> objectPath;
        const TypeInfo* type = nullptr;
        const nlohmann::json* fields = nullptr;
        JsonPath site;
        const FileContext* file = nullptr;
        bool objectFound = false;
        bool matched = false;
    };
    // An override on its way down the tree: objectPath[depth] is the next name to match.
    struct Pending {
        Override* override;
        std::size_t depth;
    };
    // Children an instance adds below the template's root ("children" of the instance).
    struct Extra {
        const nlohmann::json* children;
        JsonPath path;
        const FileContext* file;
    };

  private:
    struct DeferredRef {
        ReferenceSlot slot;
        std::string path;
        const TypeInfo* component;
        const FileContext* file;
        std::string location;
    };

    GameObject* BuildNode(const nlohmann::json& node, const JsonPath& path, const FileContext& file,
                          Transform* parent, const std::vector<Pending>& incoming,
                          const std::vector<Extra>& extras, const std::string* nameOverride);
    GameObject* BuildInstance(const nlohmann::json& node, const JsonPath& path, const FileContext& file,
                              Transform* parent, const std::vector<Pending>& incoming,
                              const std::vector<Extra>& extras, const std::string* nameOverride);
    void BuildComponents(GameObject* go, const nlohmann::json& node, const JsonPath& path,
                         const FileContext& file, const std::vector<Pending>& here);
    // The name a child node will have, to route "set" paths before the child is built.
    std::string NodeName(const nlohmann::json& node, int depth) const;

    Scene& scene_;
    Mode mode_;
    JsonFieldReader reader_;
    // A deque: layers and deferred references keep pointers to its elements.
    std::deque<FileContext> files_;
    // Templates being expanded, outermost first (a template met again is a cycle).
    std::vector<const Prefab*> expanding_;
    std::vector<DeferredRef> deferred_;
    std::vector<JsonLayer> layers_;
    // Objects (plain or instance) being built, outermost first.
    int depth_ = 0;
    std::size_t objects_ = 0;
};

// Builds the template into a scratch scene and drops it without running a hook (engine::CheckTemplate).
void CheckTemplate(const Prefab& prefab);

}  // namespace engine::detail
