/*
 * Runs the hexhold-level commands: Parse turns the arguments into a CommandLine, and Run carries
 * out validate, init or from-map on the files. ValidateFile parses a file, checks its cells and
 * tuning, and can then load it through the engine; it returns one line per problem, and an empty
 * list means the file is fine. init and from-map build their JSON in memory and replace the target
 * through WriteText. Problems found by validation go to out, while usage errors and failed init or
 * map steps go to err.
 */
#include "app/hexhold-level/LevelTool.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <system_error>

#include "app/hexhold-level/AsciiMap.h"
#include "app/hexhold-level/EngineLoad.h"
#include "app/hexhold-level/LevelChecks.h"
#include "app/hexhold-level/LevelDocument.h"
#include "app/hexhold-level/LevelInit.h"
#include "app/hexhold-level/LevelJson.h"
#include "app/hexhold-level/TuningChecks.h"
#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "model/EHexType.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& file, std::string& text) {
    std::error_code ec;
    // Some platforms let a stream open a folder, which would then read as an empty file.
    if (fs::is_directory(file, ec)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside the target and renamed over it, so an interrupted write never leaves half a level.
bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    // The suffix is appended, so level.json becomes level.json.tmp in the same folder. The rename
    // thus stays on one file system, and a leftover does not count as *.json when validate is
    // given the folder.
    fs::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, since a full disk may show only when the buffered text is
        // really written.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        // The message has to be built first: the remove below reuses ec and overwrites the reason.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The owner a cell has when neither the file nor its template sets one: the class's own default.
std::string ClassDefaultHexType() {
    // Asks a freshly built component, so a changed default in the class is followed here without
    // an edit.
    const HexComponent cell;
    const char* name = engine::EnumTraits<EHexType>::Info().NameOf(static_cast<std::int32_t>(cell.hexType));
    return name != nullptr ? name : "inactive";
}

// " (in cell "Cell 4" at (...))" when `location` lies inside a cell's object, so a fault the engine or the
// parser reports by JSON path still names its cell.
std::string InCell(const LevelView& view, const std::string& location) {
    const CellInfo* best = nullptr;
    for (const CellInfo& c : view.cells) {
        // The character after the prefix must end a path step, so "children[5]" covers
        // "children[5].set.HexComponent.hexType" and also itself. A location shorter than the path
        // fails the comparison, which keeps the index in range.
        const bool inside = location.compare(0, c.path.size(), c.path) == 0 &&
                            (location.size() == c.path.size() || location[c.path.size()] == '.' ||
                             location[c.path.size()] == '[');
        // With one cell nested in another both paths match, and the longer one is the innermost
        // cell.
        if (inside && (best == nullptr || c.path.size() > best->path.size())) {
            best = &c;
        }
    }
    return best == nullptr ? std::string() : " (in " + DescribeCell(*best) + ")";
}

struct Loaded {
    std::string error;  // "cannot read" or the JSON syntax error
    ParsedJson parsed;
};

Loaded LoadLevelFile(const fs::path& file) {
    Loaded loaded;
    std::string text;
    if (!ReadText(file, text)) {
        loaded.error = "cannot read the file";
        return loaded;
    }
    loaded.parsed = ParseJsonText(text);
    if (!loaded.parsed.error.empty()) {
        // Copied up into loaded.error so that callers have one field to test for both kinds of
        // failure.
        loaded.error = "invalid JSON at " + loaded.parsed.error;
    }
    return loaded;
}

// When error is set the other fields may be half filled, so Run looks at it before anything else.
struct CommandLine {
    std::string command;
    fs::path content;
    fs::path output;
    bool load = true;
    std::vector<fs::path> files;
    std::string error;
};

// Stops at the first mistake. The command is settled before the options because some of them are
// valid for certain commands only.
CommandLine Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    if (args.empty()) {
        cl.error = "no command given";
        return cl;
    }
    cl.command = args[0];
    if (cl.command != "validate" && cl.command != "init" && cl.command != "from-map" &&
        cl.command != "help" && cl.command != "--help" && cl.command != "-h") {
        cl.error = "unknown command \"" + cl.command + "\"";
        return cl;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--content" || a == "-o") {
            // The next word is taken as the value whatever it looks like, even if it starts with a
            // dash; a missing one is an error.
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a folder or file after it";
                return cl;
            }
            (a == "--content" ? cl.content : cl.output) = args[++i];
            if (a == "-o" && cl.command != "from-map") {
                cl.error = "-o belongs to from-map";
                return cl;
            }
        } else if (a == "--no-load" && cl.command != "init") {
            // init cannot do without the engine, as its new list comes from the loaded level, so
            // there the option falls through to the unknown-option branch.
            cl.load = false;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            cl.error = "unknown option \"" + a + "\" for " + cl.command;
            return cl;
        } else {
            // A lone "-" has no special meaning and is kept as a file name.
            cl.files.emplace_back(a);
        }
    }
    // Returns ahead of the file check, so that help needs no file.
    if (cl.command == "help" || cl.command == "--help" || cl.command == "-h") {
        return cl;
    }
    if (cl.files.empty()) {
        cl.error = cl.command + " needs at least one file";
    } else if (cl.command == "from-map" && cl.files.size() != 1) {
        cl.error = "from-map turns one map into one level";
    }
    return cl;
}

// Whatever a file holds, the tool reports it and goes on to the next one: a fault no check foresaw becomes
// one problem naming the file.
std::vector<std::string> Guarded(const fs::path& file,
                                 const std::function<std::vector<std::string>()>& body) {
    // The body hands back its list by value, so when it throws, the lines gathered so far are lost
    // and this one line stands for the file.
    try {
        return body();
    } catch (const std::exception& e) {
        return {file.string() + ": cannot be checked: " + e.what()};
    }
}

fs::path MapOutput(const fs::path& map) {
    // Made absolute first, because a bare "arena.txt" has no parent folder to look at.
    const fs::path folder = fs::absolute(map).lexically_normal().parent_path();
    fs::path name = map.stem();
    // Appended rather than swapped in with replace_extension, which would cut a second dot:
    // arena.v2.txt has the stem arena.v2 and becomes arena.v2.json.
    name += ".json";
    // content/levels/maps/arena.txt gives content/levels/arena.json, a place from which
    // DefaultContentRoot finds content again. A map in any other folder gets its level beside it.
    return folder.filename() == "maps" ? folder.parent_path() / name : folder / name;
}

}  // namespace

// Goes by folder names alone: content/levels/a.json and content/levels/maps/a.txt both give
// content. A deeper folder such as levels/extra matches neither rule and gets the fallback.
fs::path DefaultContentRoot(const fs::path& file, const fs::path& fallback) {
    const fs::path folder = fs::absolute(file).lexically_normal().parent_path();
    if (folder.filename() == "levels") {
        return folder.parent_path();
    }
    if (folder.filename() == "maps" && folder.parent_path().filename() == "levels") {
        return folder.parent_path().parent_path();
    }
    return fallback;
}

std::vector<std::string> ValidateFile(const fs::path& file, const ValidateOptions& options) {
    const std::string name = file.string();
    std::vector<std::string> out;
    const Loaded loaded = LoadLevelFile(file);
    if (!loaded.error.empty()) {
        out.push_back(name + ": " + loaded.error);
        return out;
    }
    // A game configuration has no cells or LevelComponent, so it leaves here before the level
    // checks and the engine load.
    if (IsGameConfig(loaded.parsed.document)) {
        for (const Problem& p : CheckGameConfig(loaded.parsed.document)) {
            out.push_back(name + ": " + p.text);
        }
        return out;
    }
    // Built anew for each file, because a lookup is tied to one content root and the root can
    // differ from file to file.
    TemplateLookup templates(options.contentRoot);
    const LevelView view = ReadLevel(loaded.parsed.document, templates, ClassDefaultHexType());
    for (const ParsedJson::DuplicateKey& d : loaded.parsed.duplicateKeys) {
        out.push_back(name + ": " + (d.path.empty() ? std::string("top level") : d.path) + ": key \"" +
                      d.key + "\" is written twice (only the last one counts)" + InCell(view, d.path));
    }
    // Kept as Problem objects until the end, since the load step compares their locations with its
    // own.
    std::vector<Problem> problems = CheckLevel(view, HexTypeNames::FromModel());
    for (Problem& p : CheckLevelTuning(loaded.parsed.document, view)) {
        problems.push_back(std::move(p));
    }
    for (const Problem& p : problems) {
        out.push_back(name + ": " + p.text);
    }
    if (options.load) {
        const EngineLoadResult load = LoadThroughEngine(file, options.contentRoot);
        if (!load.loaded) {
            // The same fault seen twice (an unknown owner name is also a load error) is told once, in the
            // words that name the cell.
            bool known = false;
            for (const Problem& p : problems) {
                // The locations must be equal and the fault must lie in the level itself, as the
                // same JSON path in a template means another place. An empty location matches
                // nothing; otherwise two unplaced faults would pass for one.
                known = known || (load.inLevel && !p.location.empty() && p.location == load.location);
            }
            if (!known) {
                std::string where = load.inLevel ? std::string() : load.file + ": ";
                if (!load.location.empty()) {
                    where += load.location + ": ";
                }
                // A path inside another file says nothing about this level's cells, so the cell is
                // named only when the fault is in the level.
                out.push_back(name + ": does not load: " + where + load.detail +
                              (load.inLevel ? InCell(view, load.location) : std::string()));
            }
        }
    }
    return out;
}

// Shown both for help and after a usage error. The text is fixed, so a command or option added to
// Parse has to be added here by hand.
std::string Usage() {
    return "usage: hexhold-level <command> [options] FILE...\n"
           "\n"
           "commands:\n"
           "  validate FILE...   check level files (for a folder, the *.json files in it). Prints\n"
           "                     \"ok: FILE\" for a sound level, else one line per problem: overlapping or\n"
           "                     unreachable cells, opponents without tuning or tuning without opponents,\n"
           "                     the reward, the tutorial points, owner names, tuning that cannot be\n"
           "                     meant (negative unit counts or caps, intervals of 0 seconds or less), JSON\n"
           "                     errors, and whether the level loads in the engine. A game configuration\n"
           "                     file (\"type\": \"GameConfig\") gets its upgrade tables, costs and owner\n"
           "                     colours checked.\n"
           "  init FILE...       rebuild each level's levelSettings from its cells (LevelComponent's\n"
           "                     InitLevel): one entry with default values per opponent, in the order of "
           "its\n"
           "                     first cell; earlier entries and their tuning are dropped. Rewrites the "
           "file.\n"
           "  from-map MAP       turn an ASCII map (see content/levels/maps/README.md) into a level file "
           "and\n"
           "                     validate it. Writes OUT, or <stem>.json beside the maps folder.\n"
           "\n"
           "options:\n"
           "  --content DIR      the content folder the level's paths (prefabs/hex_cell) are read from\n"
           "                     (default: the parent of the file's levels folder, else the built-in one)\n"
           "  --no-load          validate, from-map: skip loading the level through the engine\n"
           "  -o OUT             from-map: where to write the level\n"
           "\n"
           "exit status: 0 every file is fine, 1 a file has problems or could not be written, 2 wrong "
           "usage\n";
}

int Run(const std::vector<std::string>& args, const fs::path& builtInContent, std::ostream& out,
        std::ostream& err) {
    const CommandLine cl = Parse(args);
    if (!cl.error.empty()) {
        err << "hexhold-level: " << cl.error << "\n\n" << Usage();
        return kExitUsage;
    }
    // Parse has already refused the other commands without files, so an empty list here means
    // help.
    if (cl.files.empty()) {
        out << Usage();
        return kExitOk;
    }
    // The overload with an error code makes a missing path come out as "not a folder" instead of
    // an exception.
    if (std::error_code ec; !cl.content.empty() && !fs::is_directory(cl.content, ec)) {
        err << "hexhold-level: --content " << cl.content.string() << " is not a folder\n";
        return kExitUsage;
    }
    // A given --content wins for all files; without it each file's own location decides, so one
    // run can span several content folders.
    auto rootFor = [&](const fs::path& file) {
        return cl.content.empty() ? DefaultContentRoot(file, builtInContent) : cl.content;
    };
    // Moves from ok to problems and never back, so a later good file cannot hide an earlier bad
    // one.
    int status = kExitOk;
    if (cl.command == "validate") {
        // A folder stands for the level files in it (not its subfolders), in name order.
        std::vector<fs::path> files;
        for (const fs::path& given : cl.files) {
            std::error_code ec;
            // A path that does not exist is no folder either, so it joins the list and
            // ValidateFile reports that it cannot be read.
            if (!fs::is_directory(given, ec)) {
                files.push_back(given);
                continue;
            }
            std::vector<fs::path> inside;
            // When the folder cannot be opened, the error code form yields an empty range, and the
            // folder is reported below as having no level files.
            for (const fs::directory_entry& entry : fs::directory_iterator(given, ec)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    inside.push_back(entry.path());
                }
            }
            // Directory order is unspecified; sorting makes the output the same from run to run.
            // The order of the given arguments is kept.
            std::sort(inside.begin(), inside.end());
            // Counted as a problem, so that a mistyped folder does not pass as a successful check.
            if (inside.empty()) {
                out << given.string() << ": no level files (*.json) in this folder\n";
                status = kExitProblems;
            }
            files.insert(files.end(), inside.begin(), inside.end());
        }
        for (const fs::path& file : files) {
            const std::vector<std::string> problems = Guarded(file, [&] {
                return ValidateFile(file, ValidateOptions{rootFor(file), cl.load});
            });
            for (const std::string& p : problems) {
                out << p << "\n";
            }
            if (problems.empty()) {
                out << "ok: " << file.string() << "\n";
            } else {
                status = kExitProblems;
            }
        }
        return status;
    }
    if (cl.command == "init") {
        for (const fs::path& file : cl.files) {
            // The try block sits inside the loop, so an exception costs one file and the rest are
            // still handled.
            try {
                Loaded loaded = LoadLevelFile(file);
                if (!loaded.error.empty()) {
                    err << file.string() << ": cannot init: " << loaded.error << "\n";
                    status = kExitProblems;
                    continue;
                }
                TemplateLookup templates(rootFor(file));
                const LevelView view = ReadLevel(loaded.parsed.document, templates, ClassDefaultHexType());
                // The engine reads the level from disk while the result goes into the parsed
                // document, so both must stand for the same content; nothing may change the
                // document between the parse and this call.
                const InitResult result =
                    InitLevelSettings(file, rootFor(file), loaded.parsed.document, view);
                std::string error = result.error;
                if (error.empty()) {
                    // The return value is not needed: WriteText fills error when it fails and
                    // leaves it empty otherwise, so the test below covers the rebuild and the
                    // write together.
                    WriteText(file, FormatJson(loaded.parsed.document), error);
                }
                if (!error.empty()) {
                    err << file.string() << ": cannot init: " << error << "\n";
                    status = kExitProblems;
                    continue;
                }
                std::string owners;
                for (const std::string& o : result.opponents) {
                    owners += (owners.empty() ? "" : ", ") + o;
                }
                // One opponent gives "1 entry: " and its name, two give "2 entries: " with a comma
                // between them, and none gives "0 entries" with no list.
                out << file.string() << ": levelSettings rebuilt with " << result.opponents.size() << " entr"
                    << (result.opponents.size() == 1 ? "y" : "ies") << (owners.empty() ? "" : ": " + owners)
                    << "\n";
            } catch (const std::exception& e) {
                err << file.string() << ": cannot init: " << e.what() << "\n";
                status = kExitProblems;
            }
        }
        return status;
    }
    // from-map
    const fs::path& map = cl.files.front();
    std::string text;
    if (!ReadText(map, text)) {
        err << map.string() << ": cannot read the file\n";
        return kExitProblems;
    }
    const MapResult result = LevelFromMap(text);
    // Map errors end the command before anything is written, so an existing level at the target
    // stays as it is.
    if (!result.errors.empty()) {
        for (const std::string& e : result.errors) {
            err << map.string() << ": " << e << "\n";
        }
        return kExitProblems;
    }
    const fs::path target = cl.output.empty() ? MapOutput(map) : cl.output;
    std::string error;
    // Written before it is validated, because ValidateFile and the engine read the level from
    // disk. A level with problems therefore stays at the target, and the exit status tells of
    // them.
    if (!WriteText(target, FormatJson(result.level), error)) {
        err << target.string() << ": " << error << "\n";
        return kExitProblems;
    }
    out << "wrote " << target.string() << "\n";
    const std::vector<std::string> problems = Guarded(target, [&] {
        // The content root follows the target and not the map, so a level sent elsewhere with -o
        // may be checked against the built-in folder unless --content is given.
        return ValidateFile(target, ValidateOptions{rootFor(target), cl.load});
    });
    for (const std::string& p : problems) {
        out << p << "\n";
    }
    if (problems.empty()) {
        out << "ok: " << target.string() << "\n";
    }
    return problems.empty() ? kExitOk : kExitProblems;
}

}  // namespace leveltool
