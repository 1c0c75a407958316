// Bakes the browser's font at build time: the same bake the renderer would make at start, written out so the
// page's start skips rasterising every glyph (render::Font::LoadBaked reads it back). Built with the
// browser's toolchain and run under node, so the bake is the one the browser would make, byte for byte.
//
//   node hexhold-web-bake-font.js FONT.ttf OUT
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hexhold-web-bake-font FONT.ttf OUT\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bake = render::Font::Load(argv[1])->SaveBaked();
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bake.data()), static_cast<std::streamsize>(bake.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "hexhold-web-bake-font: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hexhold-web-bake-font: %s\n", e.what());
        return 1;
    }
    return 0;
}
