#pragma once
// Builds the walkable surface of its scene from the NavMeshSource components that are active at build time,
// taken in hierarchy order (so the same level always gives the same polygon numbering). The agents of the
// scene walk on the surface built last; a rebuild during play re-plans walking agents to their
// destinations. Building twice in a row gives the same mesh.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavSurface : public Component {
    ENGINE_OBJECT(NavSurface, Component)

  public:
    // World units; corners of neighbouring sources closer than this are joined.
    float weldTolerance = 0.01f;
    // World units; 0 picks about one polygon per cell of the lookup grid.
    float gridCellSize = 0.0f;
    // Only sources on this object and below it, instead of the whole scene.
    bool collectChildrenOnly = false;

    void Describe(Fields& fields) override;

    // Collects the sources and replaces the walkable data. Returns true when the surface has at least one
    // polygon. Sources whose polygon cannot be used (not convex, no area) are left out with a warning in the
    // log.
    bool Build();

    // The last built mesh (null before the first build); shared with the scene's agents.
    std::shared_ptr<const NavMesh> Mesh() const { return mesh_; }
    const NavBuildReport& LastReport() const { return report_; }

    void OnAttach() override;
    void OnDetach() override;

  private:
    std::shared_ptr<NavMesh> mesh_;
    // The mesh before the current one: reused for the next build once nobody holds it any more.
    std::shared_ptr<NavMesh> spare_;
    NavBuildReport report_;
    NavPolygonSoup soup_;
    // Which source each input polygon of soup_ came from, for the warnings.
    std::vector<std::uint32_t> origin_;
    NavMeshBuilder builder_;
};

}  // namespace engine
