/*
 * Turns a level's JSON into the flat LevelView that the checks work on, without the engine's scene
 * loader. ReadLevel picks the LevelComponent's values from the root, then sends a Reader down the
 * children, which combines poses and records each cell with its JSON path. Cells made from
 * templates get their owner and position through TemplateLookup, which reads template files from
 * the content folder and remembers the results. Input of the wrong shape is noted in the view or
 * passed over, so reading carries on to the end. Two helpers at the bottom word positions and
 * cells for the messages.
 */
#include "app/hexhold-level/LevelDocument.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/scene_io/Assets.h"

namespace leveltool {

namespace {

// Ends the chain when templates name each other in a circle. Depths 0 to 16 are read; at 17 Read
// gives up and returns a blank result.
constexpr int kMaxTemplateDepth = 16;

// A place in the level's space; the defaults leave whatever is combined with them unchanged.
struct Pose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::IdentityQuat();
    engine::Vec3 scale{1.0f};

    // Places a child's pose inside this one: the child's offset is scaled, then turned, then
    // moved. With a parent at (1, 0, 0), scale 2 and no rotation, a child at (3, 0, 0) lands at
    // (7, 0, 0). The order of the operands matters, since rotations do not commute.
    Pose Then(const Pose& local) const {
        Pose out;
        out.position = position + rotation * (scale * local.position);
        out.rotation = rotation * local.rotation;
        out.scale = scale * local.scale;
        return out;
    }
};

// True only for an array of exactly three numbers. A missing key leaves `out` as the caller set
// it, which is how the callers' defaults survive.
bool ReadVec3(const Json& node, const char* key, engine::Vec3& out) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) {
            return false;
        }
        out[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return true;
}

// The member as a string, empty when it is missing or something else (the engine's loader reports that).
std::string StringMember(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Builds the path that problems show: index 2 under the root (an empty parent) gives children[2],
// and its first child children[2].children[0].
std::string Child(const std::string& parent, std::size_t index) {
    return (parent.empty() ? std::string() : parent + ".") + "children[" + std::to_string(index) + "]";
}

// The first component of `type` on a plain object, and its index in "components".
const Json* ComponentOfType(const Json& node, const char* type, std::size_t* index = nullptr) {
    const auto it = node.find("components");
    if (it == node.end() || !it->is_array()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        if (c.is_object() && StringMember(c, "type") == type) {
            if (index != nullptr) {
                *index = i;
            }
            return &c;
        }
    }
    return nullptr;
}

// Positions are reported as the file writes them, relative to the level's root; the root's rotation and scale
// still count, since they change the distances between cells.
Pose RootPose(const Json& root) {
    // The position stays at zero on purpose, as the note above says; reading it here would shift
    // every reported coordinate away from what the file shows.
    Pose pose;
    engine::Vec3 euler{0.0f};
    if (ReadVec3(root, "rotation", euler)) {
        pose.rotation = engine::QuatFromEuler(euler);
    }
    ReadVec3(root, "scale", pose.scale);
    return pose;
}

// Something other than a string is kept as its JSON text, so a hexType of 3 becomes "3" and is
// later reported as an unknown name instead of being lost.
std::string ValueText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Carries what the whole descent shares: the template cache, the owner given to cells that name
// none, and the view being filled. The view and the templates are held by reference and must
// outlive it.
class Reader {
  public:
    Reader(TemplateLookup& templates, std::string classDefault, LevelView& view)
        : templates_(templates), classDefault_(std::move(classDefault)), view_(view) {}

    // Visits a node and then its children, so cells are recorded in file order, parents first.
    // Path, pose and activity are handed down complete, and no node has to look back up the tree.
    void Walk(const Json& node, const std::string& path, const Pose& parent, bool parentActive) {
        if (!node.is_object()) {
            view_.structure.push_back(path + ": expected an object, got " + node.dump());
            return;
        }
        const Pose pose = parent.Then(LocalPose(node));
        const auto activeMember = node.find("active");
        // Only a literal false switches a node off, and it does so for everything below it; a
        // child can't switch itself back on. Cells that are off are still recorded, with active
        // false, and each check decides whether they count.
        const bool active = parentActive && !(activeMember != node.end() && activeMember->is_boolean() &&
                                              !activeMember->get<bool>());
        if (const auto prefab = node.find("prefab");
            prefab != node.end() && prefab->is_string() &&
            !engine::Assets::IsContentPath(prefab->get<std::string>())) {
            // Only noted here; the walk goes on. Read refuses the same path and returns a blank
            // result, so the lookup below opens no file for it.
            view_.refusedTemplates.push_back(
                {path + ".prefab",
                 "expected a template path like \"prefabs/hex_cell\", got " + prefab->dump()});
        }
        if (const auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string()) {
            const TemplateInfo& info = templates_.Find(prefab->get<std::string>());
            if (info.isCell) {
                CellInfo cell;
                cell.name = NameOf(node);
                cell.path = path;
                cell.position = pose.position;
                cell.active = active;
                // The owner is settled from the weakest source to the strongest: class default,
                // template, then the instance's own `set`. A template saying purchased under an
                // instance that sets player gives a player cell.
                cell.hexType = info.hexType.empty() ? classDefault_ : info.hexType;
                const Json* set = nullptr;
                if (const auto s = node.find("set"); s != node.end() && s->is_object()) {
                    if (const auto h = s->find("HexComponent"); h != s->end() && h->is_object()) {
                        set = &*h;
                    }
                }
                if (set != nullptr && set->contains("hexType")) {
                    cell.hexType = ValueText((*set)["hexType"]);
                    // Filled only when the name is written in this file, so that a problem can
                    // point at the very member to edit.
                    cell.hexTypePath = path + ".set.HexComponent.hexType";
                }
                view_.cells.push_back(std::move(cell));
            }
        } else if (std::size_t at = 0; const Json* hex = ComponentOfType(node, "HexComponent", &at)) {
            // A node with no template is a cell when it lists a HexComponent itself. For a
            // template instance this branch is not reached, and its own "components" are not
            // searched.
            CellInfo cell;
            cell.name = NameOf(node);
            cell.path = path;
            cell.position = pose.position;
            cell.active = active;
            cell.hexType = classDefault_;
            if (hex->contains("hexType")) {
                cell.hexType = ValueText((*hex)["hexType"]);
                cell.hexTypePath = path + ".components[" + std::to_string(at) + "].hexType";
            }
            view_.cells.push_back(std::move(cell));
        }
        // Only children written in the level file are visited, those added to an instance
        // included. Objects inside a template's file are not, so a cell nested there is not
        // recorded.
        if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                Walk((*children)[i], Child(path, i), pose, active);
            }
        }
    }

    // Follows a template-relative path through the objects written in this file.
    void Resolve(const Json& root, TutorPoint& point) {
        // The path has to start at the level's root, so one with a leading slash can't be
        // followed.
        if (!point.ref.empty() && point.ref[0] == '/') {
            point.state = TutorPoint::State::kUnresolved;
            return;
        }
        const Json* node = &root;
        Pose pose = RootPose(root);
        // An empty rest means the search has arrived, so "." (or an empty reference) resolves to
        // the root itself. "A/B" takes two rounds: name A with rest B, then name B with nothing
        // left.
        std::string rest = point.ref == "." ? std::string() : point.ref;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
            const Json* next = nullptr;
            if (const auto children = node->find("children");
                children != node->end() && children->is_array()) {
                for (const Json& c : *children) {
                    // Names need not be unique; the first child with the name is taken. NameOf
                    // supplies the name, so an instance without one is found under the last part
                    // of its template path.
                    if (c.is_object() && NameOf(c) == name) {
                        next = &c;
                        break;
                    }
                }
            }
            if (next == nullptr) {
                if (node != &root && node->contains("prefab")) {
                    // Inside a template instance: the object lives in the template; its instance stands for
                    // it.
                    break;
                }
                point.state = TutorPoint::State::kUnresolved;
                return;
            }
            node = next;
            // The pose grows along with the node, exactly as in Walk, so a point and a cell on the
            // same spot get the same coordinates and can be compared.
            pose = pose.Then(LocalPose(*node));
        }
        point.state = TutorPoint::State::kResolved;
        point.objectName = NameOf(*node);
        point.position = pose.position;
    }

    std::string NameOf(const Json& node) {
        if (const auto name = node.find("name"); name != node.end() && name->is_string()) {
            return name->get<std::string>();
        }
        if (const auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string()) {
            const std::string& path = prefab->get_ref<const std::string&>();
            const std::size_t slash = path.rfind('/');
            // Without a name of its own an instance keeps its template root's name; the tool does not read
            // it, so it names the instance by its template.
            return slash == std::string::npos ? path : path.substr(slash + 1);
        }
        return "GameObject";
    }

  private:
    // An instance that writes no position of its own stands where its template's root stands.
    // Without this fallback such cells would all be read as standing at their parent's origin.
    Pose LocalPose(const Json& node) {
        Pose local;
        if (!ReadVec3(node, "position", local.position)) {
            if (const auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string()) {
                local.position = templates_.Find(prefab->get<std::string>()).rootPosition;
            }
        }
        engine::Vec3 euler{0.0f};
        if (ReadVec3(node, "rotation", euler)) {
            local.rotation = engine::QuatFromEuler(euler);
        }
        ReadVec3(node, "scale", local.scale);
        return local;
    }

    TemplateLookup& templates_;
    std::string classDefault_;
    LevelView& view_;
};

}  // namespace

TemplateLookup::TemplateLookup(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

// Failed reads are remembered too, so a missing template costs one look at the disk however many
// cells use it. A file changed after its first use is not read again by this lookup.
const TemplateInfo& TemplateLookup::Find(const std::string& contentPath) {
    auto it = cache_.find(contentPath);
    if (it == cache_.end()) {
        it = cache_.emplace(contentPath, Read(contentPath, 0)).first;
    }
    return it->second;
}

// Every failure returns the blank result with `found` unset and no message. Calls itself for
// variants without going through the cache, passing the depth along so that the limit holds for
// the whole chain.
TemplateInfo TemplateLookup::Read(const std::string& contentPath, int depth) {
    TemplateInfo info;
    // Only what the engine would open: a relative content path inside the content folder (the engine's loader
    // reports any other).
    if (depth > kMaxTemplateDepth || !engine::Assets::IsContentPath(contentPath)) {
        return info;
    }
    const std::filesystem::path file = root_ / (contentPath + ".json");
    // With an error code the test answers false on trouble, such as an unreadable folder, instead
    // of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return info;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return info;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ParsedJson parsed = ParseJsonText(text);
    if (!parsed.error.empty() || !parsed.document.is_object()) {
        return info;
    }
    const Json& root = parsed.document;
    // Set only once the file has been opened, parsed and seen to hold an object.
    info.found = true;
    ReadVec3(root, "position", info.rootPosition);
    if (const auto prefab = root.find("prefab"); prefab != root.end() && prefab->is_string()) {
        // A variant: what the inner template says, with this file's overrides on top.
        const TemplateInfo inner = Read(prefab->get<std::string>(), depth + 1);
        info.isCell = inner.isCell;
        info.hexType = inner.hexType;
        // A position in the variant's own file wins over the inner one. With several levels of
        // variants the outermost file that has one decides, because each level has already settled
        // its own.
        if (!root.contains("position")) {
            info.rootPosition = inner.rootPosition;
        }
        // Applied after the inner values are copied, or the override would be overwritten: an
        // inner player with hexType purchased set here comes out as purchased.
        if (const auto set = root.find("set"); set != root.end() && set->is_object()) {
            if (const auto hex = set->find("HexComponent"); hex != set->end() && hex->is_object()) {
                if (hex->contains("hexType")) {
                    info.hexType = ValueText((*hex)["hexType"]);
                }
            }
        }
        return info;
    }
    if (const Json* hex = ComponentOfType(root, "HexComponent"); hex != nullptr) {
        info.isCell = true;
        // Without the member hexType stays empty, which tells Walk to use the class default.
        if (hex->contains("hexType")) {
            info.hexType = ValueText((*hex)["hexType"]);
        }
    }
    return info;
}

// These are the JSON keys as the level files spell them, so the odd spelling must stay.
// CheckTutorial compares against the same strings, and a change here has to be made there too.
const std::vector<std::string>& TutorFields() {
    static const std::vector<std::string> fields = {"instalHexTutor", "startAttackHextTutor",
                                                    "attackHexTutor"};
    return fields;
}

// Only a document that is no object ends the reading early. Anything else gives a view filled as
// far as the file allows, and judging it is left to CheckLevel.
LevelView ReadLevel(const Json& document, TemplateLookup& templates, const std::string& classDefaultHexType) {
    LevelView view;
    if (!document.is_object()) {
        view.structure.push_back(
            "the file must hold one level object {\"name\": ..., \"components\": [...], "
            "\"children\": [...]}, it holds " +
            std::string(document.type_name()));
        return view;
    }
    Reader reader(templates, classDefaultHexType, view);
    view.rootName = reader.NameOf(document);
    // Noted, but reading goes on, so the children still get checked. The note also keeps
    // CheckSettings from complaining about a missing LevelComponent.
    if (document.contains("prefab")) {
        view.structure.push_back(
            "the level's root is a template instance; the tool reads levels whose root lists its own "
            "LevelComponent");
    }
    if (const auto components = document.find("components");
        components != document.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& c = (*components)[i];
            if (c.is_object() && StringMember(c, "type") == "LevelComponent") {
                view.levelComponent = static_cast<int>(i);
                view.levelComponentPath = "components[" + std::to_string(i) + "]";
                // The first LevelComponent is the one used; any later one is ignored.
                break;
            }
        }
    }
    if (view.levelComponent >= 0) {
        // levelComponent is only set by the loop above, so "components" is known to be an array
        // with an object at this index.
        const Json& lc = document["components"][static_cast<std::size_t>(view.levelComponent)];
        if (const auto list = lc.find("levelSettings"); list != lc.end() && list->is_array()) {
            view.hasSettingsList = true;
            for (std::size_t i = 0; i < list->size(); ++i) {
                SettingsEntry entry;
                entry.path = view.levelComponentPath + ".levelSettings[" + std::to_string(i) + "]";
                const Json& e = (*list)[i];
                if (e.is_object() && e.contains("enemy")) {
                    entry.enemy = ValueText(e["enemy"]);
                }
                // Added even when the entry is malformed, so that places in `settings` match
                // places in the file. In a list of one good entry and the number 5, settings[1]
                // has an empty name and is reported as levelSettings[1].
                view.settings.push_back(std::move(entry));
            }
        }
        if (lc.contains("reward")) {
            view.reward = lc["reward"];
        }
        // One point is added for every field, present or not. A field that is absent keeps the
        // state a new TutorPoint starts with.
        for (const std::string& field : TutorFields()) {
            TutorPoint point;
            point.field = field;
            if (const auto it = lc.find(field); it != lc.end()) {
                if (it->is_null()) {
                    point.state = TutorPoint::State::kNull;
                } else if (it->is_object() && it->contains("ref") && (*it)["ref"].is_string()) {
                    point.ref = (*it)["ref"].get<std::string>();
                    reader.Resolve(document, point);
                } else {
                    point.state = TutorPoint::State::kNotReference;
                }
            }
            view.tutors.push_back(std::move(point));
        }
    }
    if (const auto children = document.find("children"); children != document.end() && children->is_array()) {
        // The walk starts from the children with the root's rotation and scale already applied,
        // the same start that Resolve uses. A different start would put tutorial points beside
        // their cells.
        const Pose rootPose = RootPose(document);
        for (std::size_t i = 0; i < children->size(); ++i) {
            reader.Walk((*children)[i], Child("", i), rootPose, true);
        }
    }
    return view;
}

std::string FormatPosition(engine::Vec3 p) {
    // Three decimals with the useless end removed: 2.5 prints as 2.5 and 10 as 10, since the
    // stripping of zeros stops at the point, which is then dropped. -0.0004 rounds to -0.000,
    // shrinks to -0 and is shown as 0.
    auto one = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
        std::string s = text;
        while (!s.empty() && s.back() == '0') {
            s.pop_back();
        }
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
        return s == "-0" ? std::string("0") : s;
    };
    return "(" + one(p.x) + ", " + one(p.y) + ", " + one(p.z) + ")";
}

// Gives the position along with the name, because cells made from one template often share a name.
std::string DescribeCell(const CellInfo& cell) {
    return "cell \"" + cell.name + "\" at " + FormatPosition(cell.position);
}

}  // namespace leveltool
