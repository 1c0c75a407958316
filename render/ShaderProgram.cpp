/*
 * Joins the context's prelude to two GLSL bodies, compiles and links them, and turns a failed link
 * into a RenderError. After construction the object is mostly a way to write uniforms: each Set
 * finds its location through Uniform, which fills a cache that even the const methods share, and
 * GL then writes the value to whichever program is current. Use therefore has to come before Set.
 * The context must be current for all of this, the destructor included.
 */
#include "render/ShaderProgram.h"

#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "render/GL.h"
#include "render/RenderError.h"

namespace render {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating null and is 0 when there is no log. The buffer
    // then still holds one null, so the result is an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

GLuint Compile(GLenum stage, const std::string& prelude, const char* body) {
    // The joined text needs a name of its own because glShaderSource gets a pointer into it. GL
    // copies the text during that call, and the null length array makes it read up to the
    // terminating null.
    const std::string source = prelude + body;
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compile error of a stage that did not compile, if it is one.
void ThrowIfNotCompiled(std::string_view name, GLenum stage, GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        throw RenderError("shader '" + std::string(name) + "' (" +
                          (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + InfoLog(shader, false));
    }
}

}  // namespace

bool IsGlesContext() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        throw RenderError("no current OpenGL context");
    }
    // OpenGL ES and WebGL report "OpenGL ES 3.0 ..." / "WebGL 2.0 ...".
    return std::strncmp(version, "OpenGL ES", 9) == 0 || std::strncmp(version, "WebGL", 5) == 0;
}

std::string ShaderPrelude() {
    if (IsGlesContext()) {
        // GLSL ES gives floats no default precision in fragment shaders, so the bodies in
        // ShaderSources, which state none, would not compile there without these lines. The
        // version line has to be the first thing in the source.
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    }
    return "#version 330 core\n";
}

ShaderProgram::ShaderProgram(std::string_view name, const char* vertexBody, const char* fragmentBody) {
    // Every status query waits for the driver (in a browser, a round trip to the GPU process that waits for
    // the compile): both stages are compiled and linked first and only the link status is asked for. The
    // stages' own statuses are read only to tell which one failed.
    const std::string prelude = ShaderPrelude();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, prelude, vertexBody);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, prelude, fragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A stage that did not compile makes the link fail too, so the stages are asked first and
        // the link log is used only when both compiled.
        try {
            ThrowIfNotCompiled(name, GL_VERTEX_SHADER, vertex);
            ThrowIfNotCompiled(name, GL_FRAGMENT_SHADER, fragment);
            throw RenderError("shader '" + std::string(name) + "' does not link: " + InfoLog(program_, true));
        } catch (...) {
            // A constructor that throws never reaches the destructor, so the GL objects have to be
            // deleted here.
            glDeleteShader(vertex);
            glDeleteShader(fragment);
            glDeleteProgram(program_);
            throw;
        }
    }
    // The shaders are still attached, so this only marks them; GL frees them when the program
    // goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

std::vector<ActiveUniform> ShaderProgram::ActiveUniforms() const {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<ActiveUniform> uniforms;
    std::vector<char> name(static_cast<std::size_t>(longest > 0 ? longest : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length,
                           &size, &type, name.data());
        ActiveUniform uniform;
        // The length leaves out the terminating null. Copying exactly that many characters keeps
        // the reused buffer's older contents out of the name.
        uniform.name.assign(name.data(), static_cast<std::size_t>(length));
        // GL's size is the number of array elements: a float[4] reports 4 and stays Other, like a
        // vec3 or a matrix.
        if (size == 1 && type == GL_FLOAT) {
            uniform.kind = ActiveUniform::Kind::Float;
        } else if (size == 1 && type == GL_FLOAT_VEC4) {
            uniform.kind = ActiveUniform::Kind::Vec4;
        }
        uniforms.push_back(std::move(uniform));
    }
    return uniforms;
}

int ShaderProgram::Uniform(const char* name) const {
    for (const auto& [known, location] : locations_) {
        if (known == name) {
            return location;
        }
    }
    const int location = glGetUniformLocation(program_, name);
    // A result of -1 is stored as well, so a missing name asks the driver only once. Cached
    // locations stay valid because the program is linked only in the constructor.
    locations_.emplace_back(name, location);
    return location;
}

void ShaderProgram::Set(const char* name, float value) const {
    glUniform1f(Uniform(name), value);
}

void ShaderProgram::Set(const char* name, int value) const {
    // GL accepts this call for int, bool and sampler uniforms only, so a float uniform needs 1.0f
    // rather than 1.
    glUniform1i(Uniform(name), value);
}

void ShaderProgram::Set(const char* name, engine::Vec3 value) const {
    glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, engine::Vec4 value) const {
    glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const engine::Mat4& value) const {
    // No transpose is asked for, because glm stores matrices column by column as GL expects.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::mat3& value) const {
    glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace render
