#pragma once
// The mesh shaders materials name. "lit" and "unlit" are the renderer's own; any other name is a look that
// content brings as one GLSL file, `<folder>/<name>.frag`, the first of the folders that has it. The file is
// the body of a fragment stage after kMeshFragmentPrelude (vNormal, vOffset, fragColor, Lighting()); it is
// compiled on first use with the renderer's mesh vertex stage.
//
// Every uniform a shader reads that the renderer does not set itself (names starting with 'u') is a material
// parameter of the same name: a vec4 takes the material's colour of that name, a float its float of that
// name. A colour the material does not set is the material's main colour; a float it does not set is the
// default written beside its declaration, `uniform float _Treshold; // default 4`, else 0. The renderer sets
// uModel, uViewProjection, uNormalMatrix, uLightDirection, uAmbient, uColor (the main colour) and uMeshRadius
// (the mesh's largest distance from its vertical axis, in world units).
//
// A name that is not a plain file name (letters, digits, '_', '-'), a missing file or a shader that does not
// compile is reported once through the log, and materials naming it draw nothing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/ShaderProgram.h"

namespace render {

struct MeshShader {
    struct Parameter {
        std::string name;
        bool isColor = false;
        float fallback = 0.0f;  // floats only
    };

    std::string name;
    std::unique_ptr<ShaderProgram> program;
    bool readsMainColor = false;
    std::vector<Parameter> parameters;  // in the driver's uniform order
};

// The defaults written in a shader file: `uniform float NAME; // default VALUE`, by name.
std::map<std::string, float> ShaderDefaults(const std::string& source);

class ShaderLibrary {
  public:
    // The folders to search, asked for at each first use of a name (so they may follow the content root).
    explicit ShaderLibrary(std::function<std::vector<std::filesystem::path>()> folders);

    // Null when the shader does not exist or does not compile.
    const MeshShader* Find(const std::string& name);

  private:
    std::unique_ptr<MeshShader> Load(const std::string& name);

    std::function<std::vector<std::filesystem::path>()> folders_;
    std::map<std::string, std::unique_ptr<MeshShader>> shaders_;
    std::set<std::string> failed_;
};

}  // namespace render
