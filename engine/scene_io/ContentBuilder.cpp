/*
 * Turns parsed content JSON into live objects: scene files and templates both go through
 * BuildNode, which makes one object, its components and then its children by recursion. A node
 * with "prefab" goes to BuildInstance, which gathers that instance's overrides, extra children and
 * name and sends them down into another BuildNode call on the template's root. References between
 * objects can't be set while the tree is incomplete, so Defer records them and ResolveReferences
 * sets them afterwards; a caller must run it after BuildScene or BuildTemplate. Both steps share
 * the list of file contexts, which tells for each reference which file wrote it and which copy it
 * belongs to. Bad content throws a ContentError with the file and the place in it.
 */
#include "engine/scene_io/ContentBuilder.h"

#include <algorithm>
#include <initializer_list>

#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/MessageText.h"
#include "engine/scene_io/Prefab.h"

namespace engine::detail {

namespace {

using nlohmann::json;
using FileContext = ContentBuilder::FileContext;

// The keys a plain object may have. CheckKeys also prints this list in its error, in this order,
// so a key handled in ApplyObjectKeys or BuildNode must be added here too or it is refused before
// it is read.
const std::initializer_list<std::string_view> kObjectKeys = {"name",     "active", "tag",        "position",
                                                             "rotation", "scale",  "components", "children"};
// The keys of a template instance. There is no "components" here: the template supplies the
// components and "set" changes their fields.
const std::initializer_list<std::string_view> kInstanceKeys = {
    "prefab", "name", "active", "tag", "position", "rotation", "scale", "set", "children"};

// Shared empty lists for nodes that nothing outside reaches into: BuildNode takes these parameters
// by reference, and scene roots and a template built directly have none to pass.
const std::vector<ContentBuilder::Pending> kNoPending;
const std::vector<ContentBuilder::Extra> kNoExtras;

[[noreturn]] void Fail(const FileContext& file, const JsonPath& at, const std::string& detail) {
    throw ContentError(file.file, at.Render(), detail);
}

// Rebuilds an object path for messages: {"Body", "Arm"} becomes "Body/Arm", and an empty list
// gives an empty string.
std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view name : names) {
        out += out.empty() ? "" : "/";
        out += name;
    }
    return out;
}

// Throws at the first key that is not in `allowed`, so a misspelt key fails the load instead of
// being ignored. The node must already be known to be a JSON object, since it.key() is valid only
// for those.
void CheckKeys(const json& node, const JsonPath& path, const FileContext& file,
               std::initializer_list<std::string_view> allowed, const char* what) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) {
            continue;
        }
        std::string expected;
        for (std::string_view k : allowed) {
            expected += expected.empty() ? "" : ", ";
            expected += k;
        }
        std::string hint;
        // Instances allow "set", so this hint appears where the key stands on a node that is no
        // instance.
        if (key == "set") {
            hint = "; \"set\" belongs to template instances ({\"prefab\": ...})";
        } else if (key == "components" || key == "fields") {
            hint = "; a template instance changes its components' fields through \"set\"";
        }
        const JsonPath at = path.Key(key);
        Fail(file, at, "unknown key '" + key + "' in " + what + " (expected: " + expected + ")" + hint);
    }
}

Vec3 ReadVec3(const json& value, const JsonPath& at, const FileContext& file, const char* shape) {
    // The size is tested before the elements are indexed, and the array test comes before both:
    // indexing a const json value that is no array, or past its end, is not allowed.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        Fail(file, at, std::string("expected ") + shape + " (three numbers), got " + ShowJson(value));
    }
    return Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// name (plain objects only), active, tag and the local pose.
void ApplyObjectKeys(GameObject* go, const json& node, const JsonPath& path, const FileContext& file) {
    // Keys that match no branch, such as "name", "components" or "set", are passed over here;
    // CheckKeys has already refused the unknown ones. A key that is absent leaves the object's
    // value as it is, which lets BuildInstance call this a second time on the same object to
    // change just what the instance gives.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        if (key == "active") {
            if (!value.is_boolean()) {
                const JsonPath at = path.Key(key);
                Fail(file, at, "expected true or false, got " + ShowJson(value));
            }
            go->SetActive(value.get<bool>());
        } else if (key == "tag") {
            if (!value.is_string()) {
                const JsonPath at = path.Key(key);
                Fail(file, at, "expected a tag string, got " + ShowJson(value));
            }
            go->SetTag(value.get<std::string>());
        } else if (key == "position") {
            const JsonPath at = path.Key(key);
            go->transform()->SetLocalPosition(ReadVec3(value, at, file, "[x, y, z]"));
        } else if (key == "rotation") {
            const JsonPath at = path.Key(key);
            go->transform()->SetLocalRotation(
                QuatFromEuler(ReadVec3(value, at, file, "Euler degrees [x, y, z]")));
        } else if (key == "scale") {
            const JsonPath at = path.Key(key);
            go->transform()->SetLocalScale(ReadVec3(value, at, file, "[x, y, z]"));
        }
    }
}

// Looks a class name up for use as a component, both for "type" entries and for the keys of "set".
// Abstract classes pass: BuildComponents refuses them itself, while a "set" key may name an
// abstract base to match a derived component.
const TypeInfo& ComponentType(const json& name, const JsonPath& at, const FileContext& file) {
    if (!name.is_string()) {
        Fail(file, at, "expected a component class name, got " + ShowJson(name));
    }
    const std::string& typeName = name.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        Fail(file, at, "unknown component class '" + typeName + "' (is it registered with ENGINE_REGISTER?)");
    }
    if (!type->isComponent) {
        Fail(file, at, "'" + typeName + "' is not a component class");
    }
    // Refuses Transform and anything derived from it, as an entry in "components" as well as in a
    // "set" key.
    if (type->IsA(Transform::StaticType())) {
        Fail(file, at,
             "every object has its Transform; give \"position\", \"rotation\" and \"scale\" on the object "
             "instead");
    }
    return *type;
}

// "Class" (the instance root) or "Child/Grandchild:Class".
bool ParseSetKey(std::string_view key, std::vector<std::string_view>& objectPath,
                 std::string_view& typeName) {
    // Splits at the last colon: "Body/Arm:Light" gives the path {"Body", "Arm"} and the type
    // "Light", while "Light" alone leaves the path empty. The results are views into `key`, so its
    // characters must outlive them. On failure objectPath may already hold some names.
    const std::size_t colon = key.rfind(':');
    typeName = colon == std::string_view::npos ? key : key.substr(colon + 1);
    if (typeName.empty()) {
        return false;
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    std::string_view path = key.substr(0, colon);
    // A second colon lands in the path part, so "A:B:Light" is refused here, as is ":Light" with
    // its empty path.
    if (path.empty() || path.find(':') != std::string_view::npos) {
        return false;
    }
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Refuses "/A:Light", "A//B:Light" and "A/:Light" through their empty names. NodeName
        // relies on this: it returns an empty name for nodes it can't name, and no override path
        // can match that.
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        objectPath.push_back(name);
        if (slash == std::string_view::npos) {
            return true;
        }
        path = path.substr(slash + 1);
    }
}

std::string PlaceName(const std::vector<std::string_view>& objectPath) {
    return objectPath.empty() ? std::string("the template's root") : "'" + Join(objectPath) + "'";
}

}  // namespace

// The reader gets a pointer to this builder, so the builder must stay at the same address while it
// is in use.
ContentBuilder::ContentBuilder(Scene& scene, Mode mode) : scene_(scene), mode_(mode), reader_(this) {}

ContentBuilder::~ContentBuilder() = default;

// Builds each entry of "objects" as a root, in file order. The context's isTemplate and root are
// left alone here, so Defer refuses relative reference paths written in a scene file.
void ContentBuilder::BuildScene(const json& document, std::string_view file) {
    // This reference, and the pointers to contexts kept in overrides and deferred references, are
    // used after nested instances have added more entries. files_ must therefore be a container
    // whose elements don't move when it grows.
    FileContext& context = files_.emplace_back();
    context.file = std::string(file);
    const JsonPath top;
    if (!document.is_object()) {
        Fail(context, top, "expected a scene {\"objects\": [...]}, got " + ShowJson(document));
    }
    CheckKeys(document, top, context, {"objects"}, "a scene file");
    const auto objects = document.find("objects");
    const JsonPath objectsPath = top.Key("objects");
    if (objects == document.end() || !objects->is_array()) {
        Fail(context, objectsPath,
             "expected the scene's root objects as an array, got " +
                 (objects == document.end() ? std::string("nothing") : ShowJson(*objects)));
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const JsonPath at = objectsPath.Index(i);
        BuildNode((*objects)[i], at, context, nullptr, kNoPending, kNoExtras, nullptr);
    }
}

// Builds one copy of a template under `parent`, or as a root when `parent` is null. Relative
// references inside it stay unset until ResolveReferences runs.
GameObject* ContentBuilder::BuildTemplate(const Prefab& prefab, Transform* parent) {
    FileContext& context = files_.emplace_back();
    context.file = prefab.Path() + ".json";
    context.isTemplate = true;
    context.prefab = &prefab;
    const JsonPath top;
    // Entered before the build so that a template which places itself, directly or through others,
    // is caught in BuildInstance.
    expanding_.push_back(&prefab);
    GameObject* root = BuildNode(prefab.Root(), top, context, parent, kNoPending, kNoExtras, nullptr);
    expanding_.pop_back();
    // Relative references resolve from this object, which is known only once the whole copy has
    // been built.
    context.root = root;
    return root;
}

// Builds the object for one node and everything below it. `incoming` holds overrides from
// enclosing instances whose path leads to or through this object, `extras` the children those
// instances add to it, and `nameOverride`, when not null, beats the node's own name.
GameObject* ContentBuilder::BuildNode(const json& node, const JsonPath& path, const FileContext& file,
                                      Transform* parent, const std::vector<Pending>& incoming,
                                      const std::vector<Extra>& extras, const std::string* nameOverride) {
    if (!node.is_object()) {
        Fail(file, path,
             "expected an object {\"name\": ..., \"components\": [...]} or a template instance "
             "{\"prefab\": ...}, got " +
                 ShowJson(node));
    }
    // Content is trusted, but a runaway nesting should fail with a message, not overflow the (small, on the
    // web) stack.
    constexpr int kDeepest = 256;
    // An instance uses two levels, one for its own node and one for the template's root, so nested
    // templates reach the limit sooner than plain children do.
    if (depth_ >= kDeepest) {
        Fail(file, path, "objects are nested more than " + std::to_string(kDeepest) + " levels deep");
    }
    // Restores depth_ on each way out, including a return from the instance branch and a thrown
    // ContentError.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    } level(depth_);
    // An instance makes no object of its own here: the object comes from the template's root,
    // perhaps through several templates. That is also why objects_ is counted further down, after
    // this branch, so one object isn't counted twice.
    if (node.contains("prefab")) {
        return BuildInstance(node, path, file, parent, incoming, extras, nameOverride);
    }
    CheckKeys(node, path, file, kObjectKeys, "an object");

    std::string name = "GameObject";
    if (const auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) {
            const JsonPath at = path.Key("name");
            Fail(file, at, "expected a name string, got " + ShowJson(*it));
        }
        name = it->get<std::string>();
    }
    if (nameOverride != nullptr) {
        name = *nameOverride;
    }
    // Templates that place templates multiply: a few levels of ten copies each would fill any memory before
    // the load ends. The largest level makes about 6,000 objects, every level together about 47,000.
    if (++objects_ > kMaxObjectsPerLoad) {
        // The chain shows the templates being expanded, outermost first, since the node that
        // crosses the limit is seldom the one that multiplied.
        std::string chain;
        for (const Prefab* p : expanding_) {
            chain += (chain.empty() ? "" : " -> ") + p->Path();
        }
        Fail(file, path,
             "this load makes more than " + std::to_string(kMaxObjectsPerLoad) + " objects" +
                 (chain.empty() ? std::string() : " (templates placing copies of templates: " + chain + ")"));
    }
    GameObject* go = scene_.CreateGameObject(std::move(name), parent);
    ApplyObjectKeys(go, node, path, file);

    // Overrides for this object's components, and those for objects further down.
    std::vector<Pending> here;
    // Pending::depth counts the path names already matched. For "Body/Arm:Light" the template's
    // root sees depth 0 of 2 and passes it on, the child Body gets it with depth 1, and Arm with
    // depth 2 of 2, where it applies.
    std::vector<Pending> below;
    for (const Pending& p : incoming) {
        if (p.depth == p.override->objectPath.size()) {
            // Marks the shared Override, not this copy of the Pending, so the instance that owns
            // it can tell a wrong path from a missing component.
            p.override->objectFound = true;
            here.push_back(p);
        } else {
            below.push_back(p);
        }
    }
    BuildComponents(go, node, path, file, here);

    // Shared by the node's own children and the extras, so the first child of a name is found
    // across both lists. It is filled only while some override still has to go further down.
    std::vector<std::string> seenNames;
    auto buildChild = [&](const json& child, const JsonPath& childPath, const FileContext& childFile) {
        std::vector<Pending> childIncoming;
        // Names matter only for routing overrides, so NodeName, which may load templates, is
        // skipped when there are none.
        if (!below.empty()) {
            // Paths name the first child of that name, as Transform::Find does.
            std::string childName = NodeName(child, 0);
            const bool first = std::find(seenNames.begin(), seenNames.end(), childName) == seenNames.end();
            if (first) {
                for (const Pending& p : below) {
                    // The index is in range: an entry in `below` has a depth other than its path's
                    // length, and depth starts at 0 and grows by one per matched name, so it is
                    // smaller.
                    if (p.override->objectPath[p.depth] == childName) {
                        childIncoming.push_back(Pending{p.override, p.depth + 1});
                    }
                }
                seenNames.push_back(std::move(childName));
            }
        }
        // A child starts with no extras and no name override, as both belong to the root of a
        // template copy alone.
        BuildNode(child, childPath, childFile, go->transform(), childIncoming, kNoExtras, nullptr);
    };
    if (const auto children = node.find("children"); children != node.end()) {
        const JsonPath childrenPath = path.Key("children");
        if (!children->is_array()) {
            Fail(file, childrenPath, "expected an array of child objects, got " + ShowJson(*children));
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            const JsonPath at = childrenPath.Index(i);
            buildChild((*children)[i], at, file);
        }
    }
    // Added children take part in override matching too, so a "set" path can reach one of them
    // unless an earlier child has the same name. Each is built with the context of the file that
    // wrote it, not the template's.
    for (const Extra& extra : extras) {
        for (std::size_t i = 0; i < extra.children->size(); ++i) {
            const JsonPath at = extra.path.Index(i);
            buildChild((*extra.children)[i], at, *extra.file);
        }
    }
    return go;
}

// Adds the components in file order and fills each from its own entry plus the overrides in `here`
// that match it. Needs to run for the whole object before any child is built, because layers_ is
// shared by the entire recursion.
void ContentBuilder::BuildComponents(GameObject* go, const json& node, const JsonPath& path,
                                     const FileContext& file, const std::vector<Pending>& here) {
    const auto components = node.find("components");
    if (components == node.end()) {
        return;
    }
    const JsonPath componentsPath = path.Key("components");
    if (!components->is_array()) {
        Fail(file, componentsPath, "expected an array of components, got " + ShowJson(*components));
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
        const json& entry = (*components)[i];
        const JsonPath at = componentsPath.Index(i);
        if (!entry.is_object()) {
            Fail(file, at,
                 "expected a component {\"type\": \"ClassName\", <fields>...}, got " + ShowJson(entry));
        }
        const auto typeIt = entry.find("type");
        const JsonPath typeAt = at.Key("type");
        if (typeIt == entry.end()) {
            Fail(file, typeAt, "expected the component's class name in \"type\"");
        }
        const TypeInfo& type = ComponentType(*typeIt, typeAt, file);
        if (!type.create) {
            Fail(file, typeAt, "'" + type.name + "' is abstract");
        }
        Component* component = go->AddComponent(type);
        layers_.clear();
        JsonLayer& own = layers_.emplace_back();
        // The first layer is the component's own entry; "type" is skipped because it names the
        // class and is no field.
        own.object = &entry;
        own.file = file.file;
        own.path = at;
        own.context = &file;
        own.skipKey = "type";
        for (const Pending& p : here) {
            Override& o = *p.override;
            // An override goes to the first component whose class is, or derives from, its type,
            // and is then used up. With two Light components, "Light" changes the first one only.
            // Several overrides can still land on one component, such as one from this instance
            // and one from an outer instance.
            if (!o.matched && type.IsA(*o.type)) {
                o.matched = true;
                JsonLayer& layer = layers_.emplace_back();
                layer.object = o.fields;
                layer.file = o.file->file;
                layer.path = o.site;
                // The override keeps the context of the file it was written in, so a reference
                // path in it is judged by that file and not by the template it changes.
                layer.context = o.file;
            }
        }
        reader_.Read(*component, layers_);
        // Checked once all layers are read, so the component is judged on its final values.
        // References to scene objects are still unset at this point, as they wait for
        // ResolveReferences.
        if (const std::optional<Component::FieldProblem> problem = component->CheckLoadedFields()) {
            Fail(file, at.Key(problem->field), problem->why);
        }
    }
}

// Expands a template in place of `node`. What this instance asks for is joined with what the
// enclosing instances ask for, the template's root is built with both, and then the instance's own
// flags and pose are put on the result.
GameObject* ContentBuilder::BuildInstance(const json& node, const JsonPath& path, const FileContext& file,
                                          Transform* parent, const std::vector<Pending>& incoming,
                                          const std::vector<Extra>& extras, const std::string* nameOverride) {
    CheckKeys(node, path, file, kInstanceKeys, "a template instance");
    const JsonPath prefabPath = path.Key("prefab");
    const json& prefabValue = node["prefab"];
    if (!prefabValue.is_string() || !Assets::IsContentPath(prefabValue.get_ref<const std::string&>())) {
        Fail(file, prefabPath,
             "expected a template path like \"prefabs/hex_cell\", got " + ShowJson(prefabValue));
    }
    const Prefab* prefab = Assets::LoadPrefab(prefabValue.get_ref<const std::string&>());
    // Comparing pointers is enough because templates are cached by path. If a places b and b
    // places a, the second a is found here and the message reads "a -> b -> a".
    if (std::find(expanding_.begin(), expanding_.end(), prefab) != expanding_.end()) {
        std::string chain;
        for (const Prefab* p : expanding_) {
            chain += p->Path() + " -> ";
        }
        Fail(file, prefabPath, "template cycle: " + chain + prefab->Path());
    }

    // This instance's own overrides; `sites` is reserved so the overrides can point at its elements.
    const JsonPath setPath = path.Key("set");
    std::vector<JsonPath> sites;
    std::vector<Override> own;
    if (const auto set = node.find("set"); set != node.end()) {
        if (!set->is_object()) {
            Fail(file, setPath,
                 "expected an object {\"Class\" or \"Child/Path:Class\": {fields}}, got " + ShowJson(*set));
        }
        sites.reserve(set->size());
        own.reserve(set->size());
        for (auto it = set->begin(); it != set->end(); ++it) {
            // Sites serve the errors for unmatched overrides after the build as well, so they must
            // last until the end of this function.
            const JsonPath& site = sites.emplace_back(setPath.Key(it.key()));
            Override o;
            o.key = it.key();
            std::string_view typeName;
            if (!ParseSetKey(o.key, o.objectPath, typeName)) {
                Fail(file, site,
                     "expected a key \"Class\" (a component of the template's root) or \"Child/Path:Class\", "
                     "got \"" +
                         it.key() + "\"");
            }
            // The json value is a temporary, but the TypeInfo comes from the registry, so its
            // address may be kept.
            o.type = &ComponentType(json(typeName), site, file);
            if (!it->is_object()) {
                Fail(file, site, "expected an object of " + o.type->name + " fields, got " + ShowJson(*it));
            }
            o.fields = &*it;
            o.site = site;
            o.file = &file;
            own.push_back(std::move(o));
        }
    }

    std::vector<Pending> pending;
    pending.reserve(own.size() + incoming.size());
    // The Pendings point into `own`, which must not grow or move from here on; the build writes
    // objectFound and matched through them.
    for (Override& o : own) {
        pending.push_back(Pending{&o, 0});
    }
    // Own overrides go before those of outer instances, and BuildComponents keeps this order when
    // it stacks the layers: the template's entry, then the inner instance, then the outer ones.
    pending.insert(pending.end(), incoming.begin(), incoming.end());

    // The instance's extra children come after the template's own, before those of an outer instance.
    const JsonPath childrenPath = path.Key("children");
    std::vector<Extra> allExtras;
    if (const auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            Fail(file, childrenPath, "expected an array of child objects, got " + ShowJson(*children));
        }
        allExtras.push_back(Extra{&*children, childrenPath, &file});
    }
    allExtras.insert(allExtras.end(), extras.begin(), extras.end());

    std::string ownName;
    if (const auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) {
            const JsonPath at = path.Key("name");
            Fail(file, at, "expected a name string, got " + ShowJson(*it));
        }
        ownName = it->get<std::string>();
        // The outermost name wins: an outer instance has already set the pointer, so this name is
        // used only when none did. ownName must live until the build below returns.
        if (nameOverride == nullptr) {
            nameOverride = &ownName;
        }
    }

    // Each copy gets a context of its own, even when the same template is placed twice, because
    // relative references need the root of their own copy.
    FileContext& inner = files_.emplace_back();
    inner.file = prefab->Path() + ".json";
    inner.isTemplate = true;
    inner.prefab = prefab;
    const JsonPath top;
    expanding_.push_back(prefab);
    // If the template's root is itself an instance, this call comes back to BuildInstance with the
    // same pendings, extras and name, so they pass through to the object that is finally made.
    GameObject* go = BuildNode(prefab->Root(), top, inner, parent, pending, allExtras, nameOverride);
    expanding_.pop_back();
    inner.root = go;
    // The instance's pose and flags win over the template's (an outer instance's win over these, later).
    ApplyObjectKeys(go, node, path, file);

    // Only this instance's overrides are checked; those in `incoming` are checked by the instance
    // that owns them, once its own build is done. An override that changed nothing is an error,
    // which catches renamed children and removed components.
    for (const Override& o : own) {
        if (!o.objectFound) {
            Fail(file, o.site, "no object " + PlaceName(o.objectPath) + " in template " + prefab->Path());
        }
        if (!o.matched) {
            Fail(file, o.site,
                 "no " + o.type->name + " component on " + PlaceName(o.objectPath) + " in template " +
                     prefab->Path());
        }
    }
    return go;
}

// Predicts the name BuildNode will give a node before the object exists: its own "name", else that
// of the template's root, followed through nested templates, else "GameObject". The two must
// agree, or overrides would go to the wrong child. Malformed nodes get an empty name and are
// reported when they are built.
std::string ContentBuilder::NodeName(const json& node, int depth) const {
    if (!node.is_object()) {
        return std::string();
    }
    if (const auto it = node.find("name"); it != node.end() && it->is_string()) {
        return it->get<std::string>();
    }
    const auto prefab = node.find("prefab");
    if (prefab == node.end()) {
        return "GameObject";
    }
    // A template whose root is an instance of itself fails when it is built; here it only must not loop.
    constexpr int kDeepest = 64;
    if (depth > kDeepest || !prefab->is_string() ||
        !Assets::IsContentPath(prefab->get_ref<const std::string&>())) {
        return std::string();
    }
    return NodeName(Assets::LoadPrefab(prefab->get_ref<const std::string&>())->Root(), depth + 1);
}

// Checks a reference as far as possible without the finished tree and queues it. The layer must be
// one that BuildComponents filled in, since its context is cast back to a FileContext.
void ContentBuilder::Defer(const ReferenceSlot& slot, const ObjectRef& ref, const JsonLayer& layer,
                           const JsonPath& where) {
    const auto& file = *static_cast<const FileContext*>(layer.context);
    const std::string_view path = ref.path;
    const bool absolute = !path.empty() && path.front() == '/';
    if (!absolute && !file.isTemplate) {
        Fail(file, where,
             "expected an absolute object path starting with '/' (paths relative to the root are for "
             "templates), "
             "got \"" +
                 std::string(path) + "\"");
    }
    // Walks the '/'-separated segments and refuses one that is exactly "..", so "a/../b" fails
    // while a name like "a..b" passes. The leading '/' of an absolute path just gives an empty
    // first segment.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment == "..") {
            Fail(file, where,
                 "'..' is not allowed in object paths; a template refers only to its own objects");
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // Stays null when the reference names no component; ResolveReferences then picks by what the
    // field accepts.
    const TypeInfo* component = nullptr;
    if (!ref.component.empty()) {
        const JsonPath at = where.Key("component");
        component = TypeRegistry::Find(ref.component);
        if (component == nullptr || !component->isComponent) {
            Fail(file, at, "unknown component class '" + std::string(ref.component) + "'");
        }
    }
    // The path and location are stored as text because the JsonPaths belong to calls that will
    // have returned by then. The slot points at the field to fill, so its owner must stay alive
    // until the references are resolved.
    deferred_.push_back(DeferredRef{slot, std::string(path), component, &file, where.Render()});
}

// Sets every queued reference now that the objects exist. An absolute path is looked up in the
// scene, a relative one from the root of the template copy whose file wrote it.
void ContentBuilder::ResolveReferences() {
    for (const DeferredRef& d : deferred_) {
        const bool absolute = !d.path.empty() && d.path.front() == '/';
        // While a template is checked alone, the scene holds nothing but that copy, so an absolute
        // path can't be judged and is skipped.
        if (absolute && mode_ == Mode::kCheck && d.file->isTemplate) {
            continue;
        }
        GameObject* target = nullptr;
        if (absolute) {
            target = scene_.Find(d.path);
        } else if (d.file->root != nullptr) {
            target = d.file->root->FindChild(d.path);
        }
        const auto fail = [&d](const std::string& detail) {
            throw ContentError(d.file->file, d.location, detail);
        };
        if (target == nullptr) {
            fail(absolute ? "no object at \"" + d.path + "\" in the scene"
                          : "no object at \"" + d.path + "\" in template " + d.file->prefab->Path());
        }
        Object* value = nullptr;
        if (d.component != nullptr) {
            // A named class takes the first live component that is of it or derives from it.
            for (const auto& c : target->Components()) {
                if (c->IsAlive() && c->GetType().IsA(*d.component)) {
                    value = c.get();
                    break;
                }
            }
            if (value == nullptr) {
                fail("\"" + d.path + "\" has no " + d.component->name + " component");
            }
        } else if (d.slot.accepts(target)) {
            value = target;
        } else {
            // The field can't hold the object itself, so the first live component that it accepts
            // is used, in component order.
            for (const auto& c : target->Components()) {
                if (c->IsAlive() && d.slot.accepts(c.get())) {
                    value = c.get();
                    break;
                }
            }
            if (value == nullptr) {
                fail("the field holds a " + SlotTypeName(d.slot) + ", and \"" + d.path +
                     "\" has no such component");
            }
        }
        // This can fail when the reference names a component class that exists on the target but
        // doesn't fit the field; the other two ways of choosing have already asked the slot.
        if (!d.slot.set(d.slot.slot, value)) {
            fail("the field holds a " + SlotTypeName(d.slot) + ", not a " + value->GetType().name);
        }
    }
    deferred_.clear();
}

// Builds a throwaway copy in a scene of its own and throws the ContentError that the first problem
// raises; returning normally means that the copy was built and its relative references were
// resolved.
void CheckTemplate(const Prefab& prefab) {
    Scene scratch;
    ContentBuilder builder(scratch, ContentBuilder::Mode::kCheck);
    // Never committed: the scope drops the copy without running a hook, whether or not it built.
    Scene::BuildScope scope(scratch);
    builder.BuildTemplate(prefab, nullptr);
    // Has to run while the scope still holds the copy, since resolving looks up objects and writes
    // into their fields.
    builder.ResolveReferences();
}

}  // namespace engine::detail
