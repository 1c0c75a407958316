#pragma once
// The commands of `hexhold-level`, callable in-process (the program's main only forwards to Run).
//
//   hexhold-level validate [--content DIR] [--no-load] FILE...
//   hexhold-level init [--content DIR] FILE...
//   hexhold-level from-map [--content DIR] [--no-load] [-o OUT] MAP
//
// Exit codes: 0 every file is fine (validate) or was written (init, from-map); 1 a file has problems or could
// not be written; 2 the command line is wrong.
//
// The content folder (where "prefabs/hex_cell" and the other paths a level names are found) is DIR, or else
// the parent of the folder `levels` that holds the file, or else the folder the program was built with.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace leveltool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

struct ValidateOptions {
    std::filesystem::path contentRoot;
    // Also load the level through the engine (true unless --no-load).
    bool load = true;
};

// Every problem of one level file, each as one line "FILE: ..." where FILE is `file` as given. Empty when the
// level is fine.
std::vector<std::string> ValidateFile(const std::filesystem::path& file, const ValidateOptions& options);

// The content folder for a file when none is given (see above).
std::filesystem::path DefaultContentRoot(const std::filesystem::path& file,
                                         const std::filesystem::path& fallback);

// `args` without the program name. `builtInContent` is the fallback content folder.
int Run(const std::vector<std::string>& args, const std::filesystem::path& builtInContent, std::ostream& out,
        std::ostream& err);

std::string Usage();

}  // namespace leveltool
