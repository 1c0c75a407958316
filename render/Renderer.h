#pragma once
// Draws the active scene with OpenGL 3.3 core or WebGL2 (one code path). What is drawn is scene state only:
//   - from the main camera (Camera::Main; without one, the first active camera of lowest depth): mesh
//     renderers with their materials, each drawn by the shader its material names (ShaderLibrary; opaque
//     first, then see-through ones back to front: a colour the shader reads is not fully opaque), line
//     renderers, particle effects and world text labels facing the camera;
//   - then every root canvas in draw order: images (the shape their sprite names, see UiShapes.h, else a
//     tinted rectangle; a non-interactable button's own image dimmed) and UI text labels, back to front in
//     hierarchy order.
// The picture fills the viewport of engine::Screen's size, which the platform keeps equal to the drawable.
// Construct and use it with a current GL context; it owns GL objects and must go before the context.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "render/Font.h"
#include "render/Image.h"

namespace render {

struct RenderStats {
    int meshes = 0;
    int lines = 0;
    int particles = 0;
    int worldLabels = 0;
    int uiImages = 0;
    // Of uiImages, those drawn with their sprite picture.
    int uiSprites = 0;
    int uiLabels = 0;
    int drawCalls = 0;
};

// The renderer's font with its atlas's smaller mip levels: the part of the set-up that needs no GL context
// (the bake alone takes several milliseconds), so it can be made on another thread while the window and the
// context come up. Throws RenderError as Font::Load does.
struct PreparedFont {
    std::unique_ptr<Font> font;
    std::vector<std::vector<std::uint8_t>> smallerLevels;
};
PreparedFont PrepareFont(const std::string& path);

class Renderer {
  public:
    struct Options {
        std::string fontPath = kDefaultFontPath;
        // Where the looks content brings are found (see ShaderLibrary), searched in order; empty: the
        // "shaders" folder of the content root (engine::Assets::ContentRoot()).
        std::vector<std::filesystem::path> shaderFolders;
    };

    // Throws RenderError when the renderer's own shaders fail or the font cannot be loaded.
    explicit Renderer(const Options& options);
    // With the font made beforehand (options.fontPath is then not read).
    Renderer(const Options& options, PreparedFont font);
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(engine::Scene& scene);
    // The last frame's pixels (before the platform swaps buffers).
    Image ReadPixels() const;
    const RenderStats& Stats() const;
    const Font& GetFont() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
