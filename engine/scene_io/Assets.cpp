/*
 * Loads JSON files below a content root into a process-wide cache keyed by content path, so
 * repeated loads of a path return the same object. A path is validated, mapped to a file, read,
 * parsed and checked against limits; the new object is then cached before its fields are filled
 * in. Templates share the cache, but loading one checks only that its file exists. The cache owns
 * the objects, and the raw pointers it hands out last until UnloadAll or until a failed outermost
 * load rolls back. Content problems are thrown as ContentError with the file's label.
 */
#include "engine/scene_io/Assets.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/scene_io/JsonFieldReader.h"
#include "engine/scene_io/JsonLimits.h"
#include "engine/scene_io/JsonSyntaxError.h"
#include "engine/scene_io/MessageText.h"
#include "engine/scene_io/Prefab.h"

namespace engine {

namespace {

using nlohmann::json;

// Owns one cached object. The flag decides which of Load and LoadPrefab may return it; the other
// throws, pointing to the right kind of reference.
struct Entry {
    std::unique_ptr<Object> object;
    bool isTemplate = false;
};

// Entries and paths must change together: paths is a reverse index keyed by the addresses of
// objects that entries owns, so a leftover key would name a destroyed object.
struct Database {
    std::filesystem::path root{"content"};
    // Sorted by path: UnloadAll destroys in a fixed order.
    std::map<std::string, Entry, std::less<>> entries;
    // Looked up only, never iterated.
    std::map<const Object*, std::string> paths;
    // Number of live LoadGuards, above 1 while one load runs inside another.
    int loadDepth = 0;
    // Paths cached since the outermost load began.
    std::vector<std::string> addedInLoad;
};

// A function-local static is built on first use, so the cache works even when called during
// another file's static initialisation.
Database& Db() {
    static Database db;
    return db;
}

// Wraps every load. When the outermost load fails, every asset cached during it is dropped again: only the
// failed load's own objects (abandoned scratch builds, other half-loaded assets) can point at them.
class LoadGuard {
  public:
    // The count at the start tells this load's failure from an unwinding already in progress. A
    // load run from a destructor during unwinding starts at 1 and, if it succeeds, ends at 1, so
    // nothing is dropped.
    LoadGuard() : exceptionsAtStart_(std::uncaught_exceptions()) { ++Db().loadDepth; }
    ~LoadGuard() {
        Database& db = Db();
        // A nested load leaves the decision to the outermost one, so an asset that loaded well is
        // still dropped if the load that asked for it fails.
        if (--db.loadDepth > 0) {
            return;
        }
        if (std::uncaught_exceptions() > exceptionsAtStart_) {
            // Newest first. The reverse index entry goes before the object, because its key is
            // read from the entry that is about to be erased.
            for (auto it = db.addedInLoad.rbegin(); it != db.addedInLoad.rend(); ++it) {
                auto entry = db.entries.find(*it);
                if (entry != db.entries.end()) {
                    db.paths.erase(entry->second.object.get());
                    db.entries.erase(entry);
                }
            }
        }
        // Cleared after success too; otherwise a later failure would drop assets from this load.
        db.addedInLoad.clear();
    }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

  private:
    int exceptionsAtStart_;
};

std::string FileLabel(std::string_view path) {
    return std::string(path) + ".json";
}

void RequireContentPath(std::string_view path) {
    if (!Assets::IsContentPath(path)) {
        throw ContentError(std::string(path), "",
                           "expected a content path like \"config/game_config\" (relative, '/'-separated, "
                           "without extension)");
    }
}

// Takes ownership and records the object in both maps and in the rollback list. Call it with a
// LoadGuard alive and after finding the path absent, since emplace keeps an existing entry rather
// than replacing it.
Object* Insert(std::string_view path, std::unique_ptr<Object> object, bool isTemplate) {
    Database& db = Db();
    Object* raw = object.get();
    db.entries.emplace(std::string(path), Entry{std::move(object), isTemplate});
    db.paths.emplace(raw, std::string(path));
    db.addedInLoad.emplace_back(path);
    return raw;
}

// "content/" and "./content" name the same folder as "content".
std::filesystem::path Normal(const std::filesystem::path& path) {
    // Works on the text of the path alone, without touching the disk. "content/" normalises to a
    // path with an empty file name, so its parent, "content", is taken; a bare root directory
    // stays as it is.
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

}  // namespace

void Assets::SetContentRoot(const std::filesystem::path& root) {
    Database& db = Db();
    // Naming the current folder again is harmless while assets are loaded. A different folder
    // needs an empty cache, or cached paths would stand for files of the old root.
    if (Normal(root) == Normal(db.root)) {
        return;
    }
    if (!db.entries.empty()) {
        throw std::logic_error("Assets::SetContentRoot: assets from " + db.root.string() +
                               " are still loaded; call UnloadAll first");
    }
    db.root = root;
}

const std::filesystem::path& Assets::ContentRoot() {
    return Db().root;
}

bool Assets::IsContentPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the end so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty segment and refuses the path.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Refusing ".." and empty segments rules out climbing above the root and absolute paths,
        // and leaves one spelling per file, hence one cache key.
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        // The extension is added by FileLabel; accepting it here would look for "x.json.json".
        if (segment.size() >= 5 && segment.substr(segment.size() - 5) == ".json") {
            return false;
        }
        for (char c : segment) {
            // Explicit ranges do not depend on the locale. Backslashes, colons and spaces fail
            // here.
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || c == '.';
            if (!ok) {
                return false;
            }
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::filesystem::path Assets::FileOf(std::string_view path) {
    RequireContentPath(path);
    return Db().root / FileLabel(path);
}

// Parses the text, then scans it for limit problems. Syntax errors are thrown at once, but an
// out-of-range number is only remembered, so that the scan can report its line and column.
json Assets::ParseJson(std::string_view text, std::string_view file) {
    json document;
    std::string outOfRange;
    try {
        document = json::parse(text.data(), text.data() + text.size());
    } catch (const json::parse_error& e) {
        throw ContentError(std::string(file), "", "invalid JSON at " + DescribeJsonSyntaxError(text, e));
    } catch (const json::out_of_range& e) {
        // A number beyond a double: the parser does not say where, the limit check does.
        outOfRange = e.what();
    }
    // Runs after a successful parse as well, so a document the parser accepts can still be
    // refused.
    if (const std::optional<JsonLimitProblem> problem = FindJsonLimitProblem(text)) {
        throw ContentError(std::string(file), problem->path,
                           "cannot read the JSON at line " + std::to_string(problem->line) + ", column " +
                               std::to_string(problem->column) + ": " + problem->what);
    }
    // The scan found no place to report, so the parser's own message is used instead of returning
    // an empty document.
    if (!outOfRange.empty()) {
        throw ContentError(std::string(file), "", "cannot read the JSON: " + outOfRange);
    }
    return document;
}

json Assets::ReadJson(std::string_view path) {
    const std::filesystem::path file = FileOf(path);
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(FileLabel(path), "", "cannot open " + file.string());
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check, a read that broke off midway would be reported as invalid JSON.
    if (in.bad()) {
        throw ContentError(FileLabel(path), "", "cannot read " + file.string());
    }
    return ParseJson(text, FileLabel(path));
}

Object* Assets::Load(std::string_view path) {
    RequireContentPath(path);
    Database& db = Db();
    const std::string label = FileLabel(path);
    // A hit may be an object whose fields are still being read. If A's fields lead to B and B's
    // back to A, the inner request gets the unfinished A instead of recursing forever.
    if (auto it = db.entries.find(path); it != db.entries.end()) {
        if (it->second.isTemplate) {
            throw ContentError(label, "",
                               "is a template; refer to it with {\"prefab\": \"" + std::string(path) + "\"}");
        }
        return it->second.object.get();
    }
    // Placed before anything that can fail, so each exception below unwinds through the guard.
    LoadGuard guard;
    const json document = ReadJson(path);
    const JsonPath top;
    if (!document.is_object()) {
        throw ContentError(label, "",
                           "expected an asset {\"type\": \"ClassName\", \"fields\": {...}}, got " +
                               detail::ShowJson(document));
    }
    const auto typeIt = document.find("type");
    if (typeIt == document.end()) {
        throw ContentError(label, "",
                           "not an asset file: it has no \"type\" (templates are referred to with "
                           "{\"prefab\": \"" +
                               std::string(path) + "\"})");
    }
    if (!typeIt->is_string()) {
        throw ContentError(label, "type",
                           "expected the asset's class name as a string, got " + detail::ShowJson(*typeIt));
    }
    // Strict on purpose of detection: a misspelt "field" raises an error instead of leaving the
    // object with its defaults.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields") {
            const JsonPath at = top.Key(it.key());
            throw ContentError(label, at.Render(),
                               "unknown key '" + it.key() + "' (an asset file has \"type\" and \"fields\")");
        }
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        throw ContentError(label, "type",
                           "unknown class '" + typeName + "' (is it registered with ENGINE_REGISTER?)");
    }
    if (type->isComponent || type->IsA(GameObject::StaticType()) || type->IsA(Prefab::StaticType())) {
        throw ContentError(label, "type",
                           "'" + typeName +
                               "' cannot be an asset: components and objects live in scenes, templates are "
                               "template files");
    }
    // A type with no create function, or one that yields null, cannot be instantiated.
    std::unique_ptr<Object> created = type->create ? type->create() : nullptr;
    if (!created) {
        throw ContentError(label, "type", "'" + typeName + "' is abstract");
    }
    created->SetName(std::string(path));
    // Must come before the fields are read, so that references back to this path resolve. If
    // reading throws, the guard removes the entry again.
    Object* asset = Insert(path, std::move(created), false);
    // Without "fields" the asset keeps the values it was created with.
    if (const auto fieldsIt = document.find("fields"); fieldsIt != document.end()) {
        const JsonPath fieldsPath = top.Key("fields");
        JsonFieldReader().Read(*asset, *fieldsIt, label, fieldsPath);
    }
    return asset;
}

Prefab* Assets::LoadPrefab(std::string_view path) {
    RequireContentPath(path);
    Database& db = Db();
    const std::string label = FileLabel(path);
    if (auto it = db.entries.find(path); it != db.entries.end()) {
        if (!it->second.isTemplate) {
            throw ContentError(label, "",
                               "is an asset file, not a template; refer to it with {\"asset\": \"" +
                                   std::string(path) + "\"}");
        }
        // The cast holds because only LoadPrefab inserts entries marked as templates, and it
        // always inserts a Prefab.
        return static_cast<Prefab*>(it->second.object.get());
    }
    LoadGuard guard;
    // Only that the file is there: reading, parsing and checking it wait until a copy is built.
    const std::filesystem::path file = FileOf(path);
    // The error_code overload does not throw on a file system error; it returns false, and the
    // caller gets the same ContentError as for a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ContentError(label, "", "cannot open " + file.string());
    }
    auto prefab = std::make_unique<Prefab>();
    prefab->SetName(std::string(path));
    prefab->path_ = std::string(path);
    auto* raw = static_cast<Prefab*>(Insert(path, std::move(prefab), true));
    return raw;
}

// Looks only in the cache and never loads. Templates are returned too, as are assets still being
// filled in.
Object* Assets::Find(std::string_view path) {
    const auto& entries = Db().entries;
    auto it = entries.find(path);
    return it == entries.end() ? nullptr : it->second.object.get();
}

bool Assets::IsLoaded(std::string_view path) {
    return Find(path) != nullptr;
}

// Gives an empty string for null and for objects that are not in the cache.
std::string Assets::PathOf(const Object* object) {
    const auto& paths = Db().paths;
    auto it = paths.find(object);
    return it == paths.end() ? std::string() : it->second;
}

void Assets::UnloadAll() {
    Database& db = Db();
    // Clearing now would destroy objects that the running load is still filling in.
    if (db.loadDepth > 0) {
        throw std::logic_error("Assets::UnloadAll during a load");
    }
    // The reverse index goes first, so it never holds addresses of destroyed objects. The content
    // root is kept.
    db.paths.clear();
    db.entries.clear();
}

}  // namespace engine
