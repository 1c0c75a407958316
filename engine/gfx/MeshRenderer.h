#pragma once
// Draws one of the renderer's procedural meshes (by name, see render/MeshLibrary.h) with a material.
// `sharedMaterial` is the asset several renderers may point at. GetMaterial() gives this renderer a copy of
// its own on first use, so setting a parameter through it never changes another renderer; from then on the
// copy is what is drawn. A renderer without any material is drawn plain white and lit. The own copy is not a
// designer field: a copy of the object (Instantiate) shares the asset and makes its own copy when asked.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"

namespace engine {

class MeshRenderer : public Component {
    ENGINE_OBJECT(MeshRenderer, Component)

  public:
    MeshRenderer();
    ~MeshRenderer() override;

    std::string mesh = "cube";
    Material* sharedMaterial = nullptr;

    // This renderer's own material, copied from sharedMaterial (or a default) on first call.
    Material* GetMaterial() { return ownMaterial_ ? ownMaterial_.get() : MakeOwnMaterial(); }
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // Points the renderer at another asset and drops its own copy, so the new asset is drawn.
    void SetSharedMaterial(Material* material);
    // What a frame draws with: the own copy, else the shared asset; null when there is neither.
    const Material* DrawMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial; }

    void Describe(Fields& fields) override;

  private:
    Material* MakeOwnMaterial();
    std::unique_ptr<Material> ownMaterial_;
};

// The animated figures' renderer. Skinning is not drawn: it is a MeshRenderer under its own name, so game
// code can find the figure's renderer by class.
class SkinnedMeshRenderer final : public MeshRenderer {
    ENGINE_OBJECT(SkinnedMeshRenderer, MeshRenderer)
};

}  // namespace engine
