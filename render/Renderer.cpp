/*
 * Draws a scene in two passes: the world as one camera sees it, then the UI over it in pixels.
 * Render sets the shared GL state, clears, and runs DrawWorld if there is a camera and DrawUi in
 * either case. Meshes are drawn one by one from buffers made on first use. Glyphs, lines,
 * particles and plain rectangles gather as triangles in one `sprites` list, which FlushSprites
 * draws and empties; it has to be flushed before the mode, matrix or texture changes. A GL context
 * must be current from construction to destruction.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "render/GL.h"
#include "render/Mipmaps.h"
#include "render/ProceduralMeshes.h"
#include "render/RenderError.h"
#include "render/ShaderLibrary.h"
#include "render/ShaderProgram.h"
#include "render/ShaderSources.h"
#include "render/SpritePicture.h"
#include "render/UiShapes.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// Light from above, a little from the camera's usual side; enough shading to read the shapes.
const Vec3 kLightDirection = glm::normalize(Vec3(-0.35f, 1.0f, -0.55f));
constexpr float kAmbient = 0.5f;
// Copies of a label's glyphs that make its outline.
constexpr int kOutlineCopies = 8;
// A non-interactable button's image, as the usual widget kits show it.
const Color kDisabledTint(0.78f, 0.78f, 0.78f, 0.5f);

// Plain GL names without a destructor, so copies are harmless; Impl's destructor deletes them.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    float radius = 0.0f;  // the largest distance of a vertex from the vertical axis
};

// The constructor of Impl describes these fields to GL as attributes 0, 1 and 2, so a change here
// has to be made there too.
struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// The values go to the sprite shader as plain numbers in uMode, so they have to agree with the
// shader's.
enum SpriteMode : int { kCoverage = 0, kRoundDot = 1, kPicture = 2 };

// Lives for one DrawWorld call: it borrows the renderer and shader and holds its own copy of the
// matrix.
struct MeshItem {
    const engine::MeshRenderer* renderer;
    const MeshShader* shader;
    Mat4 model;
    float depth;  // along the camera's view, for sorting see-through meshes
};

// See-through when a colour the shader reads is not fully opaque.
bool IsSeeThrough(const MeshShader& shader, const engine::Material* material) {
    // DrawMesh draws a mesh without a material in opaque white, so it belongs with the opaque
    // ones.
    if (material == nullptr) {
        return false;
    }
    if (shader.readsMainColor && material->color.w < 0.999f) {
        return true;
    }
    for (const MeshShader::Parameter& p : shader.parameters) {
        // The fallback is the main colour, as in DrawMesh, so the test judges the same colour that
        // will be drawn.
        if (p.isColor && material->GetColor(p.name, material->color).w < 0.999f) {
            return true;
        }
    }
    return false;
}

std::vector<std::filesystem::path> ShaderFolders(const Renderer::Options& options) {
    // Folders given in the options replace the content folder; they are not added to it.
    if (!options.shaderFolders.empty()) {
        return options.shaderFolders;
    }
    return {engine::Assets::ContentRoot() / "shaders"};
}

}  // namespace

PreparedFont PrepareFont(const std::string& path) {
    PreparedFont prepared;
    prepared.font = Font::Load(path);
    const Font& font = *prepared.font;
    // One channel here has to match the GL_RED of the upload in Impl's constructor. Making the
    // levels in advance leaves the constructor only the upload to do.
    prepared.smallerLevels = SmallerMipLevels(font.Atlas(), font.AtlasWidth(), font.AtlasHeight(), 1);
    return prepared;
}

// Holds the GL objects, the caches and the sprite list that the drawing methods share. `sprite` is
// declared before `shapes` because it is handed to its constructor, and members are made in the
// order they are declared.
struct Renderer::Impl {
    Impl(const Options& options, PreparedFont prepared);
    ~Impl();

    GpuMesh* MeshFor(const std::string& name);
    void DrawMesh(const MeshItem& item, const Mat4& viewProjection);
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Color color);
    void AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
    void AddText(const std::vector<GlyphQuad>& quads, Vec3 origin, Vec3 right, Vec3 up, Color color);
    // The label's outline (if it has one) and then its glyphs; `unit` turns its outline width into the
    // units of `right` and `up`.
    void AddLabel(const engine::TextLabel& label, const std::vector<GlyphQuad>& quads, Vec3 origin,
                  Vec3 right, Vec3 up, float unit);
    void AddLine(const engine::LineRenderer& line, const engine::Camera& camera);
    void FlushSprites(SpriteMode mode, const Mat4& viewProjection, GLuint texture = 0);
    // The texture of a sprite picture, loaded on first use; 0 when it cannot be had (reported once).
    GLuint SpriteTexture(const std::string& path);
    void DrawWorld(engine::Scene& scene, const engine::Camera& camera);
    void DrawUi(engine::Scene& scene, int width, int height);

    ShaderLibrary shaders;
    ShaderProgram sprite{"sprite", shaders::kSpriteVertex, shaders::kSpriteFragment};
    UiShapeBatch shapes{sprite};
    // Still needed once the atlas is uploaded: Layout and WhiteUv are asked on each frame that
    // draws text or plain quads.
    std::unique_ptr<Font> font;
    GLuint fontTexture = 0;
    GLuint spriteVao = 0;
    GLuint spriteVbo = 0;
    // Triangles waiting for the next FlushSprites, six vertices to a quad, drawn in the order they
    // were added.
    std::vector<SpriteVertex> sprites;
    // A std::map keeps its elements in place, so a pointer from MeshFor stays good while further
    // meshes are added.
    std::map<std::string, GpuMesh> meshes;
    // Names already warned about, so that a missing mesh does not fill the log on each frame.
    std::set<std::string> unknownMeshes;
    // A value of 0 records a picture that could not be loaded.
    std::map<std::string, GLuint> spriteTextures;
    RenderStats stats;
    // The size at the last Render, which ReadPixels reads back; 0 x 0 before the first.
    int width = 0;
    int height = 0;
};

// The folder callback carries its own copy of the options, so it can be called after the caller's
// object is gone.
Renderer::Impl::Impl(const Options& options, PreparedFont prepared)
    : shaders([options] { return ShaderFolders(options); }), font(std::move(prepared.font)) {
    // Looking both up now makes a broken set of shaders fail at the start instead of drawing
    // nothing later. DrawWorld also falls back on "lit" for meshes without a material.
    if (shaders.Find("lit") == nullptr || shaders.Find("unlit") == nullptr) {
        throw RenderError("the renderer's own mesh shaders do not compile (see the log)");
    }
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    UploadMipmapped(GL_RED, font->AtlasWidth(), font->AtlasHeight(), font->Atlas(), prepared.smallerLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // If the atlas repeated, filtering at its top edge would pull in the full-coverage strip at
    // the bottom.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    // The vertex array records the attributes together with the buffer they read. FlushSprites can
    // therefore refill the same buffer and need not describe it again.
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
}

Renderer::Impl::~Impl() {
    for (auto& [name, mesh] : meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteTextures(1, &fontTexture);
    for (auto& [path, texture] : spriteTextures) {
        // Failed pictures have an entry here but no texture.
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
}

// Returns the cached texture or loads it now. Loading leaves the new texture bound to
// GL_TEXTURE_2D, so FlushSprites binds what it needs before each draw.
GLuint Renderer::Impl::SpriteTexture(const std::string& path) {
    const auto it = spriteTextures.find(path);
    if (it != spriteTextures.end()) {
        return it->second;
    }
    std::string why;
    const std::optional<Image> picture = LoadSpritePicture(path, &why);
    GLuint texture = 0;
    if (!picture) {
        engine::Log::Warning("render: the sprite '" + path + "' cannot be shown (" + why +
                             "); images naming it show their colour only");
    } else {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        UploadMipmapped(GL_RGBA, picture->width, picture->height, picture->rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // A failure is stored as 0 too, so the file is tried and reported once; one repaired later is
    // not picked up while this renderer lives.
    spriteTextures.emplace(path, texture);
    return texture;
}

// Returns the uploaded mesh, building it on first use, or null for an unknown name. The pointer
// belongs to the cache.
GpuMesh* Renderer::Impl::MeshFor(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) {
        return &it->second;
    }
    if (!IsProceduralMesh(name)) {
        // insert reports true the first time a name goes in, which is when the warning is due.
        if (unknownMeshes.insert(name).second) {
            engine::Log::Warning("render: no mesh named '" + name + "'; renderers naming it draw nothing");
        }
        return nullptr;
    }
    const MeshData data = BuildProceduralMesh(name);
    GpuMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    for (const Vertex& v : data.vertices) {
        // Height is left out: the hex's corner at (0, -0.3, 1) counts as 1.
        mesh.radius = std::max(mesh.radius, glm::length(Vec2(v.position.x, v.position.z)));
    }
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The element buffer's binding is part of the vertex array, so it must be bound while mesh.vao
    // is, and DrawMesh then needs to bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    return &meshes.emplace(name, mesh).first->second;
}

// Draws one mesh with the blending, depth and culling state the caller has set. It changes the
// front-face setting, which DrawWorld puts back after its last mesh.
void Renderer::Impl::DrawMesh(const MeshItem& item, const Mat4& viewProjection) {
    GpuMesh* mesh = MeshFor(item.renderer->mesh);
    if (mesh == nullptr) {
        return;
    }
    const engine::Material* material = item.renderer->DrawMaterial();
    const Color color = material ? material->color : Color(1.0f);
    const ShaderProgram* program = item.shader->program.get();
    program->Use();
    program->Set("uModel", item.model);
    program->Set("uViewProjection", viewProjection);
    const glm::mat3 linear(item.model);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with
    // scale (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0), where the plain matrix would
    // tilt it the wrong way.
    program->Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    program->Set("uLightDirection", kLightDirection);
    program->Set("uAmbient", kAmbient);
    program->Set("uColor", color);
    // Columns 0 and 2 are the object's x and z axes in the world. The larger length is used, so
    // radius 1 under scale (2, 5, 3) gives 3; the y scale does not touch a radius measured from
    // the vertical axis.
    const float scale = std::max(glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[2])));
    program->Set("uMeshRadius", mesh->radius * scale);
    // Every parameter the shader reads is set on every draw: the program is shared, and a value left from the
    // previous material must never show.
    for (const MeshShader::Parameter& p : item.shader->parameters) {
        if (p.isColor) {
            program->Set(p.name.c_str(), material ? material->GetColor(p.name, color) : color);
        } else {
            program->Set(p.name.c_str(), material ? material->GetFloat(p.name, p.fallback) : p.fallback);
        }
    }
    // Mirrored objects turn their triangles around.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(mesh->vao);
    // The null pointer means offset 0 in the element buffer that the vertex array recorded.
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshes;
}

void Renderer::Impl::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Color color) {
    // a b c d go round the quad; a takes uvA, c takes uvC.
    const SpriteVertex va{a, uvA, color};
    // b and d mix the two corners: with uvA (0.1, 0.5) and uvC (0.2, 0.4), b gets (0.2, 0.5) and d
    // gets (0.1, 0.4).
    const SpriteVertex vb{b, Vec2(uvC.x, uvA.y), color};
    const SpriteVertex vc{c, uvC, color};
    const SpriteVertex vd{d, Vec2(uvA.x, uvC.y), color};
    // Two triangles that share the diagonal from a to c. Their winding is not looked after, so
    // culling has to be off when they are drawn.
    sprites.insert(sprites.end(), {va, vb, vc, va, vc, vd});
}

// All four corners sample one point of full coverage in the font atlas, so plain quads can go in
// the same batch as text.
void Renderer::Impl::AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    const Vec2 white = font->WhiteUv();
    AddQuad(a, b, c, d, white, white, color);
}

void Renderer::Impl::AddLabel(const engine::TextLabel& label, const std::vector<GlyphQuad>& quads,
                              Vec3 origin, Vec3 right, Vec3 up, float unit) {
    // A width of zero or a fully transparent outline skips the copies, which would otherwise make
    // the label nine times as many quads.
    const float rim = label.outlineWidth * unit;
    if (rim > 0.0f && label.outlineColor.w > 0.0f) {
        // Copies of the glyphs pushed out in eight directions make a rim as wide as asked all round.
        for (int i = 0; i < kOutlineCopies; ++i) {
            // Steps of 45 degrees: i = 1 moves the copy by about 0.71 of the rim along both
            // `right` and `up`.
            const float angle =
                2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(kOutlineCopies);
            AddText(quads, origin + (right * std::cos(angle) + up * std::sin(angle)) * rim, right, up,
                    label.outlineColor);
        }
    }
    // Added last so that the glyphs cover the copies; within a batch the later quad lies on top.
    AddText(quads, origin, right, up, label.color);
}

// Glyph coordinates are turned into positions along `right` and `up`: the camera's axes for labels
// in the world, which makes them face the viewer, and the pixel axes for the UI.
void Renderer::Impl::AddText(const std::vector<GlyphQuad>& quads, Vec3 origin, Vec3 right, Vec3 up,
                             Color color) {
    for (const GlyphQuad& g : quads) {
        const Vec3 a = origin + right * g.min.x + up * g.min.y;
        const Vec3 b = origin + right * g.max.x + up * g.min.y;
        const Vec3 c = origin + right * g.max.x + up * g.max.y;
        const Vec3 d = origin + right * g.min.x + up * g.max.y;
        AddQuad(a, b, c, d, g.uvMin, g.uvMax, color);
    }
}

void Renderer::Impl::AddLine(const engine::LineRenderer& line, const engine::Camera& camera) {
    const std::vector<Vec3>& p = line.positions;
    // Written as a negated comparison so that a width that is not a number is turned away as well.
    if (p.size() < 2 || !(line.width > 0.0f)) {
        return;
    }
    const engine::Transform* eye = camera.transform();
    // One sideways offset per point, across the line and across the view, so joints are shared.
    std::vector<Vec3> side(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        // From the previous point to the next, with the index held inside the list at the ends: of
        // three points the first uses p1 - p0, the middle p2 - p0 and the last p2 - p1.
        const Vec3 tangent = p[std::min(i + 1, p.size() - 1)] - p[i > 0 ? i - 1 : 0];
        // Under an orthographic camera the view direction is the same at each point; in
        // perspective it has to be taken from the point to the eye.
        const Vec3 toCamera = camera.orthographic ? -eye->Forward() : eye->Position() - p[i];
        Vec3 across = glm::cross(tangent, toCamera);
        const float length = glm::length(across);
        // A line pointing straight at the camera (or a repeated point) has no across: lie along the screen.
        across = length > 1e-6f ? across / length : eye->Right();
        // Half the width goes to each side, so a width of 0.2 reaches 0.1 either way.
        side[i] = across * (line.width * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // Neighbouring pieces use the same offset at the point they share, so the ribbon has no
        // gaps at bends.
        AddFlatQuad(p[i] - side[i], p[i + 1] - side[i + 1], p[i + 1] + side[i + 1], p[i] + side[i],
                    line.color);
    }
    ++stats.lines;
}

// Draws the waiting sprites in one call and empties the list. A texture of 0 stands for the font
// atlas.
void Renderer::Impl::FlushSprites(SpriteMode mode, const Mat4& viewProjection, GLuint texture) {
    if (sprites.empty()) {
        return;
    }
    sprite.Use();
    sprite.Set("uViewProjection", viewProjection);
    sprite.Set("uMode", static_cast<int>(mode));
    sprite.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : fontTexture);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Giving the buffer new storage each time lets the driver keep the old contents for draws
    // still under way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)),
                 sprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
    ++stats.drawCalls;
    // The vector keeps its capacity, so later batches can fill it without allocating afresh.
    sprites.clear();
}

namespace {

// The main camera if there is one, otherwise the active one with the lowest depth; on a tie the
// first found stays. Returns null when there is none, and Render then draws the UI over black.
const engine::Camera* PickCamera(engine::Scene& scene) {
    if (const engine::Camera* main = engine::Camera::Main(scene)) {
        return main;
    }
    const engine::Camera* best = nullptr;
    for (const engine::Camera* camera : scene.FindObjectsOfType<engine::Camera>()) {
        if (camera->IsActiveAndEnabled() && (best == nullptr || camera->depth < best->depth)) {
            best = camera;
        }
    }
    return best;
}

// Objects under a canvas belong to the UI pass.
bool IsCanvasRoot(const engine::GameObject* go) {
    return go->GetComponent<engine::Canvas>() != nullptr;
}

}  // namespace

// Sorts the scene into lists and draws them by kind: opaque meshes, see-through meshes from far to
// near, lines, particles, labels. From the see-through meshes on nothing writes depth, so opaque
// meshes can still hide these kinds, while among themselves the later one covers the earlier.
void Renderer::Impl::DrawWorld(engine::Scene& scene, const engine::Camera& camera) {
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    const engine::Transform* eye = camera.transform();
    const Vec3 cameraPosition = eye->Position();
    const Vec3 forward = eye->Forward();
    const Vec3 right = eye->Right();
    const Vec3 up = eye->Up();

    std::vector<MeshItem> opaque;
    std::vector<MeshItem> seeThrough;
    std::vector<const engine::LineRenderer*> lines;
    std::vector<const engine::ParticleEffect*> effects;
    std::vector<const engine::TextLabel*> labels;
    // The walk only collects. Each kind needs its own GL state and place in the order, whatever
    // the order of the objects in the scene.
    scene.Walk([&](engine::GameObject* go) {
        if (!go->ActiveSelf() || IsCanvasRoot(go)) {
            return false;
        }
        for (const auto& component : go->Components()) {
            if (!component->IsAlive() || !component->Enabled()) {
                continue;
            }
            engine::Component* c = component.get();
            if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(c)) {
                const engine::Material* material = mesh->DrawMaterial();
                const MeshShader* shader = shaders.Find(material ? material->shader : "lit");
                // Without a shader the mesh is left out, while the object's other components are
                // still collected.
                if (shader == nullptr) {
                    continue;
                }
                const Mat4& model = go->transform()->LocalToWorld();
                // Column 3 of the matrix is the object's origin. With the camera at z = -10
                // looking along +z, an origin at z = 5 has depth 15; a see-through mesh is sorted
                // by this one point, not by its triangles.
                MeshItem item{mesh, shader, model, glm::dot(Vec3(model[3]) - cameraPosition, forward)};
                (IsSeeThrough(*shader, material) ? seeThrough : opaque).push_back(item);
            } else if (auto* line = dynamic_cast<engine::LineRenderer*>(c)) {
                lines.push_back(line);
            } else if (auto* effect = dynamic_cast<engine::ParticleEffect*>(c)) {
                effects.push_back(effect);
            } else if (auto* label = dynamic_cast<engine::TextLabel*>(c)) {
                labels.push_back(label);
            }
        }
        return true;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // No sorting is needed here, since the depth test decides which surface shows.
    for (const MeshItem& item : opaque) {
        DrawMesh(item, viewProjection);
    }

    glEnable(GL_BLEND);
    // If see-through surfaces wrote depth, they would cut away whatever is drawn after them and
    // lies behind them.
    glDepthMask(GL_FALSE);
    // Being stable, the sort leaves meshes of equal depth in scene order, so they do not change
    // places between frames.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    for (const MeshItem& item : seeThrough) {
        DrawMesh(item, viewProjection);
    }
    // The last mesh may have been a mirrored one, so the usual winding is put back. Culling goes
    // off because ribbons and quads from AddQuad may wind either way.
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);

    for (const engine::LineRenderer* line : lines) {
        AddLine(*line, camera);
    }
    // Particles need another mode, so the lines have to be drawn before the first particle is
    // added.
    FlushSprites(kCoverage, viewProjection);

    for (const engine::ParticleEffect* effect : effects) {
        for (const engine::Particle& p : effect->Particles()) {
            const float remaining = p.Remaining();
            // A particle shrinks to half its size as it ages: with size 0.2 the half-width is 0.1
            // at remaining 1 and 0.05 at remaining 0. Its alpha falls all the way to zero
            // meanwhile.
            const float half = effect->size * (0.5f + 0.5f * remaining) * 0.5f;
            Color color = effect->color;
            color.w *= remaining;
            // The quad is spanned by the camera's right and up, so it faces the viewer. Its uv
            // runs from 0 to 1 across the quad and is no place in the atlas.
            AddQuad(p.position - right * half - up * half, p.position + right * half - up * half,
                    p.position + right * half + up * half, p.position - right * half + up * half, Vec2(0.0f),
                    Vec2(1.0f), color);
            ++stats.particles;
        }
    }
    FlushSprites(kRoundDot, viewProjection);

    for (const engine::TextLabel* label : labels) {
        if (label->text.empty()) {
            continue;
        }
        // Font size 10 at scale 1 is one world unit high. The outline below gets the same factor
        // of 0.1, so it keeps its proportion to the text.
        const float size = label->fontSize * 0.1f * label->transform()->LossyScale().y;
        // The box of size zero centres the block of text in height on the label's origin, and
        // AddLabel adds the position.
        const auto quads = font->Layout(label->text, size, label->alignment,
                                        engine::TextVerticalAlignment::Middle, Vec2(0.0f), Vec2(0.0f));
        AddLabel(*label, quads, label->transform()->Position(), right, up,
                 0.1f * label->transform()->LossyScale().y);
        ++stats.worldLabels;
    }
    FlushSprites(kCoverage, viewProjection);
    glDepthMask(GL_TRUE);
}

// Draws the canvases in order, each with its objects from back to front, without a depth test, so
// what is drawn later lies on top. At most one of the two batches holds anything at a time, since
// adding to one flushes the other first.
void Renderer::Impl::DrawUi(engine::Scene& scene, int viewWidth, int viewHeight) {
    // The frame laid the UI out already; again only where something changed since.
    engine::UpdateUiLayoutIfChanged(scene);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const Vec3 right(1.0f, 0.0f, 0.0f);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // One unit is one pixel, with the origin at the bottom left and y up, as ScreenRect and Layout
    // are used below. The quads all lie at z = 0, inside the range of -1 to 1.
    const Mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(viewWidth), 0.0f, static_cast<float>(viewHeight), -1.0f, 1.0f);
    // Shapes and the rest go in two batches; switching flushes the other, so the drawing order stays.
    const auto flushShapes = [&] { stats.drawCalls += shapes.Flush(pixels); };
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(scene)) {
        for (engine::GameObject* go : engine::UiObjectsInDrawOrder(*canvas)) {
            const auto* rect = go->GetComponent<engine::RectTransform>();
            if (rect == nullptr) {
                continue;
            }
            const engine::UiRect box = rect->ScreenRect();
            const auto* button = go->GetComponent<engine::Button>();
            // Dims the images on the button's own object; a label there, and images on other
            // objects, keep their colours.
            const bool dimmed = button != nullptr && !button->IsInteractable();
            for (const auto& component : go->Components()) {
                if (!component->IsAlive() || !component->Enabled()) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
                    const Color color = dimmed ? image->color * kDisabledTint : image->color;
                    // -1 means no built-in shape, either for an image without a sprite or for a
                    // name that UiShapeId does not know, which is then taken as a picture's path.
                    const int shape = image->sprite.empty() ? -1 : UiShapeId(image->sprite);
                    if (shape >= 0) {
                        // A shape drawn by the renderer (UiShapes.h), not a picture file.
                        FlushSprites(kCoverage, pixels);
                        shapes.Add(shape, box, color);
                        ++stats.uiImages;
                        continue;
                    }
                    flushShapes();
                    const Vec2 lo = box.min;
                    const Vec2 hi = box.Max();
                    // 0 covers both no sprite and a picture that failed to load; either way a
                    // plain rectangle in the image's colour is drawn.
                    const GLuint picture = image->sprite.empty() ? 0 : SpriteTexture(image->sprite);
                    if (picture != 0) {
                        // A picture has its own texture: what came before it is drawn first, so the
                        // back-to-front order holds. Its top row is at the rectangle's top.
                        FlushSprites(kCoverage, pixels);
                        // Picture rows are uploaded top first, so t is 0 at the top and the lower
                        // left corner takes (0, 1).
                        AddQuad(Vec3(lo.x, lo.y, 0.0f), Vec3(hi.x, lo.y, 0.0f), Vec3(hi.x, hi.y, 0.0f),
                                Vec3(lo.x, hi.y, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), color);
                        // Drawn at once, as the next quad may need another texture or mode.
                        FlushSprites(kPicture, pixels, picture);
                        ++stats.uiSprites;
                    } else {
                        AddFlatQuad(Vec3(lo.x, lo.y, 0.0f), Vec3(hi.x, lo.y, 0.0f), Vec3(hi.x, hi.y, 0.0f),
                                    Vec3(lo.x, hi.y, 0.0f), color);
                    }
                    ++stats.uiImages;
                } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(component.get())) {
                    if (label->text.empty()) {
                        continue;
                    }
                    // UI font sizes are already in pixels, so the factor of 0.1 used for labels in
                    // the world is absent here.
                    const float size = label->fontSize * label->transform()->LossyScale().y;
                    const auto quads = font->Layout(label->text, size, label->alignment,
                                                    label->verticalAlignment, box.min, box.size);
                    flushShapes();
                    // Layout was given the box in screen pixels, so the quads are in place already
                    // and the origin is zero.
                    AddLabel(*label, quads, Vec3(0.0f), right, up, label->transform()->LossyScale().y);
                    ++stats.uiLabels;
                }
            }
        }
    }
    // One of the two batches is empty by now, so the order of these flushes does not matter.
    flushShapes();
    FlushSprites(kCoverage, pixels);
    glEnable(GL_DEPTH_TEST);
}

// Loads the font on the calling thread; the overload below takes one that PrepareFont made
// beforehand.
Renderer::Renderer(const Options& options) : Renderer(options, PrepareFont(options.fontPath)) {}
Renderer::Renderer(const Options& options, PreparedFont font)
    : impl_(std::make_unique<Impl>(options, std::move(font))) {}
Renderer::Renderer() : Renderer(Options{}) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

// Draws one frame to the bound framebuffer, setting the state it relies on each time. It does not
// swap buffers.
void Renderer::Render(engine::Scene& scene) {
    Impl& r = *impl_;
    r.stats = RenderStats{};
    r.width = engine::Screen::Width();
    r.height = engine::Screen::Height();
    glViewport(0, 0, r.width, r.height);
    // Colour blends; the framebuffer's alpha stays opaque, so a browser canvas does not show through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A fragment at the same depth as the stored one passes, so of two surfaces in one plane the
    // later drawn shows.
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask; with it off the old depths would survive into this frame.
    glDepthMask(GL_TRUE);
    const engine::Camera* camera = PickCamera(scene);
    const Color background = camera ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    // The camera's background alpha is ignored, so the frame starts out opaque.
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera != nullptr) {
        r.DrawWorld(scene, *camera);
    }
    r.DrawUi(scene, r.width, r.height);
    // Keeps GL calls made after the frame from altering a vertex array of this renderer by
    // accident.
    glBindVertexArray(0);
}

// Reads the area of the last Render from the framebuffer as it is now, so call it before the
// buffers are swapped, after which their contents are undefined.
Image Renderer::ReadPixels() const {
    return ReadFramebuffer(impl_->width, impl_->height);
}

// The counts of the last Render; the reference stays the same and the next frame overwrites what
// it shows.
const RenderStats& Renderer::Stats() const {
    return impl_->stats;
}

const Font& Renderer::GetFont() const {
    return *impl_->font;
}

}  // namespace render
