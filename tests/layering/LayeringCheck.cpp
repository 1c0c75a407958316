// Checks the direction of dependency of a source tree against its table of allowed edges.
//
//   layering_check ROOT [TABLE]      TABLE defaults to ROOT/docs/architecture.md
//
// A module is a folder with a CMakeLists.txt and sources of its own (outside build*, tests, bench, cmake,
// docs, content, scripts). Its edges are read from two places: every #include "path" of its sources (a path
// inside another module's folder) and every mention of another module's CMake target in its CMakeLists.txt
// (links, program module lists). Angle-bracket includes of platform headers (SDL, OpenGL, SQLite, emscripten)
// are edges to those libraries. The table is the markdown table that follows the line "<!-- allowed edges
// -->" in TABLE: each row names modules (`board`; `presentation/*` for every module below a folder) and what
// they may use (modules, `engine/*`, `*` for anything, `-` for nothing); the table after "<!-- platform
// headers -->" names which modules may include each platform header. Every edge that no row allows is printed
// as
//   file:line: from -> to (what was read)
// and the check fails; so does a module that no row names.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Row {
    std::vector<std::string> modules;  // patterns: a folder, or "folder/*"
    std::vector<std::string> allowed;  // patterns, "*" for anything
};

struct Table {
    std::vector<Row> edges;
    std::vector<Row> headers;  // modules: header prefixes; allowed: module patterns
};

struct Problem {
    std::string where;
    std::string what;
};

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The `quoted` names of one table cell.
std::vector<std::string> Names(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1].str();
        if (name != "-") {
            names.push_back(name);
        }
    }
    return names;
}

// The rows of the markdown table that starts after `marker`; empty when there is none.
std::vector<Row> ReadTable(const std::vector<std::string>& lines, const std::string& marker, bool& found) {
    std::vector<Row> rows;
    found = false;
    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]) != marker) {
        ++i;
    }
    if (i == lines.size()) {
        return rows;
    }
    found = true;
    for (++i; i < lines.size() && Trim(lines[i]).empty(); ++i) {
    }
    bool header = true;
    for (; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] != '|') {
            break;
        }
        std::vector<std::string> cells;
        std::stringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) {
            cells.push_back(cell);
        }
        if (header || line.find("---") != std::string::npos) {
            header = false;
            continue;
        }
        if (cells.size() >= 2) {
            rows.push_back(Row{Names(cells[0]), Names(cells[1])});
        }
    }
    return rows;
}

bool Matches(const std::string& pattern, const std::string& module) {
    if (pattern == "*") {
        return true;
    }
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, "/*") == 0) {
        const std::string folder = pattern.substr(0, pattern.size() - 1);  // keeps the '/'
        return module.compare(0, folder.size(), folder) == 0;
    }
    return pattern == module;
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& module) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return Matches(p, module); });
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

bool IsSkippedFolder(const std::string& relative) {
    static const std::vector<std::string> skipped = {"tests", "bench", "cmake", "docs", "content", "scripts"};
    const std::string top = relative.substr(0, relative.find('/'));
    return top.rfind("build", 0) == 0 || top.rfind(".", 0) == 0 || top == "node_modules" ||
           std::find(skipped.begin(), skipped.end(), top) != skipped.end();
}

std::string Relative(const fs::path& path, const fs::path& root) {
    return path.lexically_relative(root).generic_string();
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class Tree {
  public:
    explicit Tree(fs::path root) : root_(std::move(root)) {
        for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string relative = Relative(it->path(), root_);
            if (it->is_directory() && IsSkippedFolder(relative)) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory() && fs::exists(it->path() / "CMakeLists.txt") && HasSources(it->path())) {
                modules_.push_back(relative);
            }
        }
        std::sort(modules_.begin(), modules_.end());
        static const std::regex target(
            R"((hexhold_module|add_library|add_executable)\(\s*([A-Za-z0-9_\-]+))");
        for (const std::string& module : modules_) {
            for (const std::string& line : ReadLines(root_ / module / "CMakeLists.txt")) {
                std::smatch m;
                if (std::regex_search(line, m, target)) {
                    targets_[m[2].str()] = module;
                }
            }
        }
    }

    const std::vector<std::string>& Modules() const { return modules_; }

    // The module whose folder holds `path` (the deepest one); empty for none.
    std::string ModuleOf(const std::string& path) const {
        std::string best;
        for (const std::string& module : modules_) {
            if (path.compare(0, module.size() + 1, module + "/") == 0 && module.size() > best.size()) {
                best = module;
            }
        }
        return best;
    }

    // Calls edge(file, line, to, what) for every edge of `module`; platform headers come as "<header>".
    template <class Edge>
    void Edges(const std::string& module, Edge edge) const {
        static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
        static const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(root_ / module);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && ModuleOf(Relative(it->path(), root_) + "/x") != module) {
                it.disable_recursion_pending();  // a module of its own
            } else if (it->is_regular_file() && IsSource(it->path())) {
                files.push_back(it->path());
            }
        }
        std::sort(files.begin(), files.end());  // the report reads the same on every file system
        for (const fs::path& file : files) {
            const std::string relative = Relative(file, root_);
            const std::vector<std::string> lines = ReadLines(file);
            for (std::size_t n = 0; n < lines.size(); ++n) {
                std::smatch m;
                if (std::regex_search(lines[n], m, quoted)) {
                    const std::string to = ModuleOf(m[1].str());
                    if (!to.empty() && to != module) {
                        edge(relative, n + 1, to, "#include \"" + m[1].str() + "\"");
                    }
                } else if (std::regex_search(lines[n], m, angled)) {
                    edge(relative, n + 1, "<" + m[1].str() + ">", "#include <" + m[1].str() + ">");
                }
            }
        }
        const std::vector<std::string> lines = ReadLines(root_ / module / "CMakeLists.txt");
        static const std::regex word(R"([A-Za-z0-9_\-]+)");
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string line = lines[n].substr(0, lines[n].find('#'));
            for (auto w = std::sregex_iterator(line.begin(), line.end(), word); w != std::sregex_iterator();
                 ++w) {
                const std::size_t at = static_cast<std::size_t>(w->position());
                const std::size_t end = at + static_cast<std::size_t>(w->length());
                // Part of a path or a variable name, not a target.
                if ((at > 0 && (line[at - 1] == '/' || line[at - 1] == '.')) ||
                    (end < line.size() && (line[end] == '/' || line[end] == '.'))) {
                    continue;
                }
                const auto target = targets_.find(w->str());
                if (target != targets_.end() && target->second != module) {
                    edge(module + "/CMakeLists.txt", n + 1, target->second, "links " + w->str());
                }
            }
        }
    }

  private:
    static bool HasSources(const fs::path& folder) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                return true;
            }
        }
        return false;
    }

    fs::path root_;
    std::vector<std::string> modules_;
    std::map<std::string, std::string> targets_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: layering_check ROOT [TABLE]\n";
        return 2;
    }
    const fs::path root = fs::weakly_canonical(argv[1]);
    const fs::path tableFile = argc == 3 ? fs::path(argv[2]) : root / "docs" / "architecture.md";
    if (!fs::is_directory(root) || !fs::is_regular_file(tableFile)) {
        std::cerr << "layering_check: no folder " << root << " or no table file " << tableFile << "\n";
        return 2;
    }
    const std::vector<std::string> doc = ReadLines(tableFile);
    Table table;
    bool edgesFound = false;
    bool headersFound = false;
    table.edges = ReadTable(doc, "<!-- allowed edges -->", edgesFound);
    table.headers = ReadTable(doc, "<!-- platform headers -->", headersFound);
    if (!edgesFound || table.edges.empty() || !headersFound) {
        std::cerr << tableFile.string()
                  << ": expected a table after the line \"<!-- allowed edges -->\" and one after "
                     "\"<!-- platform headers -->\"\n";
        return 2;
    }

    const Tree tree(root);
    std::vector<Problem> problems;
    std::size_t edgeCount = 0;
    for (const std::string& module : tree.Modules()) {
        std::vector<const Row*> rows;
        for (const Row& row : table.edges) {
            if (AnyMatches(row.modules, module)) {
                rows.push_back(&row);
            }
        }
        if (rows.empty()) {
            problems.push_back({module + "/CMakeLists.txt", "the module " + module + " is not in the table"});
            continue;
        }
        std::set<std::string> reported;
        tree.Edges(module, [&](const std::string& file, std::size_t line, const std::string& to,
                               const std::string& what) {
            const std::string where = file + ":" + std::to_string(line);
            if (to.front() == '<') {
                for (const Row& header : table.headers) {
                    for (const std::string& prefix : header.modules) {
                        if (to.compare(1, prefix.size(), prefix) == 0 &&
                            !AnyMatches(header.allowed, module)) {
                            problems.push_back({where, module + " -> " + to + " (" + what +
                                                           "): only the modules the table names may use " +
                                                           prefix + " headers"});
                        }
                    }
                }
                return;
            }
            ++edgeCount;
            const bool allowed = std::any_of(rows.begin(), rows.end(),
                                             [&](const Row* row) { return AnyMatches(row->allowed, to); });
            if (!allowed && reported.insert(where + to).second) {
                problems.push_back({where, module + " -> " + to + " (" + what + ") is not an allowed edge"});
            }
        });
    }
    for (const Problem& p : problems) {
        std::cout << p.where << ": " << p.what << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) against the table in " << tableFile.string() << "\n";
        return 1;
    }
    std::cout << tree.Modules().size() << " modules, " << edgeCount << " edges, all allowed by "
              << tableFile.string() << "\n";
    return 0;
}
