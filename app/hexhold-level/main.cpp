// hexhold-level: the level authoring tool (validate, init, from-map). See LevelTool.h.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/hexhold-level/LevelTool.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return leveltool::Run(args, HEXHOLD_CONTENT_DIR, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "hexhold-level: " << e.what() << "\n";
        return 1;
    }
}
