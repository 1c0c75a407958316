#pragma once
// What the tool needs to know of a level file, read from its JSON: the cells in hierarchy order with their
// world positions and owners, the level's LevelComponent (tuning entries, reward, tutorial points) and the
// places in the file where each of them is written. Cell templates are looked up in the content folder to
// learn which instances are cells and which owner a cell has when the file does not set one.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/hexhold-level/LevelJson.h"
#include "engine/core/Math.h"

namespace leveltool {

// What a template file says about its instances.
struct TemplateInfo {
    bool found = false;
    // The root carries a HexComponent (directly or through the template it is a variant of).
    bool isCell = false;
    // The hexType the template's HexComponent sets; empty when it leaves the class default.
    std::string hexType;
    engine::Vec3 rootPosition{0.0f};
};

// Reads templates from a content folder, each once.
class TemplateLookup {
  public:
    explicit TemplateLookup(std::filesystem::path contentRoot);
    const TemplateInfo& Find(const std::string& contentPath);
    const std::filesystem::path& ContentRoot() const { return root_; }

  private:
    TemplateInfo Read(const std::string& contentPath, int depth);
    std::filesystem::path root_;
    std::map<std::string, TemplateInfo> cache_;
};

struct CellInfo {
    std::string name;
    // Where the cell's object is written, e.g. "children[5]".
    std::string path;
    engine::Vec3 position{0.0f};
    std::string hexType;
    // Where hexType is written ("children[5].set.HexComponent.hexType"); empty when it comes from the
    // template or the class default.
    std::string hexTypePath;
    // Active in the hierarchy: the game (and InitLevel) only sees cells whose object and parents are active.
    bool active = true;
};

struct SettingsEntry {
    // The entry's "enemy" as written; empty when missing or not a string.
    std::string enemy;
    std::string path;
};

struct TutorPoint {
    std::string field;  // instalHexTutor, startAttackHextTutor, attackHexTutor
    enum class State { kMissing, kNull, kNotReference, kUnresolved, kResolved } state = State::kMissing;
    std::string ref;  // the path written in {"ref": ...}
    std::string objectName;
    engine::Vec3 position{0.0f};
};

struct LevelView {
    // Problems with the file's shape that stop a check (not an object, no LevelComponent, ...).
    std::vector<std::string> structure;
    // Template paths the engine would refuse to open (absolute, "..", characters outside content names), by
    // where they are written ("children[3].prefab"); the tool does not open them either.
    struct RefusedTemplate {
        std::string location;
        std::string text;
    };
    std::vector<RefusedTemplate> refusedTemplates;
    std::string rootName;
    // Index of the LevelComponent in the root's components, -1 when there is none.
    int levelComponent = -1;
    std::string levelComponentPath;
    bool hasSettingsList = false;
    std::vector<SettingsEntry> settings;
    std::optional<Json> reward;
    std::vector<TutorPoint> tutors;
    std::vector<CellInfo> cells;
};

// The three tutorial fields of LevelComponent, in declaration order.
const std::vector<std::string>& TutorFields();

LevelView ReadLevel(const Json& document, TemplateLookup& templates, const std::string& classDefaultHexType);

// "(8.66, 0, -3.75)"
std::string FormatPosition(engine::Vec3 p);
// cell "Cell 12" at (8.66, 0, -3.75)
std::string DescribeCell(const CellInfo& cell);

}  // namespace leveltool
