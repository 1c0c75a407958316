#pragma once
// A linked GLSL program built from bodies without a #version line. The prelude is chosen from the running
// context: "#version 300 es" with high float precision on OpenGL ES / WebGL2, "#version 330 core" elsewhere.
// Needs a current context; throws RenderError with the driver's log when a stage fails.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace render {

// The #version line and precision statements for the current context.
std::string ShaderPrelude();
// True when the current context is OpenGL ES (the browser's WebGL2).
bool IsGlesContext();

// One active uniform of a linked program; arrays and samplers count as Other.
struct ActiveUniform {
    enum class Kind { Float, Vec4, Other };
    std::string name;
    Kind kind = Kind::Other;
};

class ShaderProgram {
  public:
    ShaderProgram(std::string_view name, const char* vertexBody, const char* fragmentBody);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // The uniforms the linked program really reads, in the driver's index order.
    std::vector<ActiveUniform> ActiveUniforms() const;
    // -1 when the program has no such active uniform; the setters then do nothing, as GL does.
    int Uniform(const char* name) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;
    void Set(const char* name, engine::Vec3 value) const;
    void Set(const char* name, engine::Vec4 value) const;
    void Set(const char* name, const engine::Mat4& value) const;
    void Set(const char* name, const glm::mat3& value) const;

  private:
    unsigned program_ = 0;
    // Locations by name, looked up once: a frame sets the same few uniforms many times.
    mutable std::vector<std::pair<std::string, int>> locations_;
};

}  // namespace render
