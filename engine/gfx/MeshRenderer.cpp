/*
 * Describes the renderer's asset fields and manages its private material copy, which is cloned on
 * demand.
 */
#include "engine/gfx/MeshRenderer.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer)
ENGINE_REGISTER(SkinnedMeshRenderer)

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("mesh", mesh);
    fields.Field("sharedMaterial", sharedMaterial);
}

Material* MeshRenderer::MakeOwnMaterial() {
    ownMaterial_ = sharedMaterial != nullptr ? sharedMaterial->Clone() : std::make_unique<Material>();
    return ownMaterial_.get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    sharedMaterial = material;
    // Pointers from an earlier GetMaterial() dangle after this, even when the same asset is set
    // again.
    ownMaterial_.reset();
}

}  // namespace engine
