/*
 * Turns a shader name into a compiled program plus the list of parameters a material may set for
 * it, and remembers the outcome per name. Find answers from the two caches and calls Load on the
 * first request. Load picks the fragment body, compiles it behind the shared prelude, then pairs
 * the program's uniforms with defaults scanned from the body's text. Load signals failure by
 * throwing; Find turns that into one log line and a null result.
 */
#include "render/ShaderLibrary.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "render/RenderError.h"
#include "render/ShaderSources.h"

namespace render {

namespace {

// Dots and slashes are refused, so a name joined to a folder can't point outside it.
bool IsShaderName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Uniforms the renderer sets itself start with 'u'; everything else a shader reads comes from the material.
bool IsRendererUniform(const std::string& name) {
    // The first letter alone decides, so a content uniform called "useFog" would get no material
    // parameter.
    return !name.empty() && name[0] == 'u';
}

}  // namespace

std::map<std::string, float> ShaderDefaults(const std::string& source) {
    // Matched line by line: the declaration must start its line and the default must follow on
    // that same line. `uniform highp float _Cut; // default 0.5` yields _Cut = 0.5. Static, so the
    // pattern is built only once.
    static const std::regex declaration(
        R"(^\s*uniform\s+(?:(?:lowp|mediump|highp)\s+)?float\s+([A-Za-z_][A-Za-z0-9_]*)\s*;\s*//\s*default\s+([-+0-9.eE]+))");
    std::map<std::string, float> defaults;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, declaration)) {
            // The pattern admits text such as "e" or "1e99", on which stof throws.
            try {
                defaults[m[1].str()] = std::stof(m[2].str());
            } catch (const std::exception&) {
                throw RenderError("the default of '" + m[1].str() + "' is not a number: '" + m[2].str() +
                                  "'");
            }
        }
    }
    return defaults;
}

ShaderLibrary::ShaderLibrary(std::function<std::vector<std::filesystem::path>()> folders)
    : folders_(std::move(folders)) {}

const MeshShader* ShaderLibrary::Find(const std::string& name) {
    const auto it = shaders_.find(name);
    if (it != shaders_.end()) {
        return it->second.get();
    }
    // A failed name is not tried again, which keeps the log to one line; a corrected file is not
    // picked up by this library object.
    if (failed_.count(name) != 0) {
        return nullptr;
    }
    try {
        std::unique_ptr<MeshShader> shader = Load(name);
        // The map owns the shader through a unique_ptr and entries are never erased, so the
        // returned pointer lasts as long as the library.
        return shaders_.emplace(name, std::move(shader)).first->second.get();
    } catch (const std::exception& e) {
        failed_.insert(name);
        engine::Log::Error("render: " + std::string(e.what()) + "; materials naming it draw nothing");
        return nullptr;
    }
}

std::unique_ptr<MeshShader> ShaderLibrary::Load(const std::string& name) {
    std::string body;
    std::string shaderFile = name;
    // The built-in names are tested first, so a lit.frag in a content folder is never read.
    if (name == "lit") {
        body = shaders::kLitFragment;
    } else if (name == "unlit") {
        body = shaders::kUnlitFragment;
    } else {
        if (!IsShaderName(name)) {
            throw RenderError("'" + name + "' is not a shader name (letters, digits, '_' and '-')");
        }
        std::filesystem::path file;
        std::string searched;
        for (const std::filesystem::path& folder : folders_()) {
            const std::filesystem::path candidate = folder / (name + ".frag");
            if (std::filesystem::is_regular_file(candidate)) {
                file = candidate;
                break;
            }
            // Gathers the misses for the error message below.
            searched += (searched.empty() ? "" : ", ") + candidate.string();
        }
        if (file.empty()) {
            throw RenderError("no shader named '" + name + "' (looked for " + searched + ")");
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open leaves the stream in a failed state, which is caught here.
        if (!in) {
            throw RenderError("cannot read the shader file " + file.string());
        }
        body = text.str();
        shaderFile = file.string();
    }

    auto shader = std::make_unique<MeshShader>();
    shader->name = name;
    const std::string fragment = std::string(shaders::kMeshFragmentPrelude) + body;
    shader->program = std::make_unique<ShaderProgram>(shaderFile, shaders::kMeshVertex, fragment.c_str());
    std::map<std::string, float> defaults;
    try {
        // Rethrown with the file's name, which ShaderDefaults doesn't know.
        defaults = ShaderDefaults(body);
    } catch (const RenderError& e) {
        throw RenderError("shader '" + shaderFile + "': " + e.what());
    }
    for (const ActiveUniform& uniform : shader->program->ActiveUniforms()) {
        // Must come before the skip below, which would pass over uColor as a renderer uniform.
        if (uniform.name == "uColor") {
            shader->readsMainColor = true;
        }
        if (IsRendererUniform(uniform.name)) {
            continue;
        }
        // Only this uniform is left out; the shader still loads.
        if (uniform.kind == ActiveUniform::Kind::Other) {
            engine::Log::Warning("render: shader '" + name + "' reads '" + uniform.name +
                                 "', which is neither a float nor a vec4: materials cannot set it");
            continue;
        }
        MeshShader::Parameter parameter;
        parameter.name = uniform.name;
        parameter.isColor = uniform.kind == ActiveUniform::Kind::Vec4;
        const auto fallback = defaults.find(uniform.name);
        parameter.fallback = fallback != defaults.end() ? fallback->second : 0.0f;
        shader->parameters.push_back(std::move(parameter));
    }
    return shader;
}

}  // namespace render
