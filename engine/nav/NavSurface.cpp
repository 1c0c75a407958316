/*
 * Gathers the scene's active source polygons into a soup, builds a mesh from them and publishes it
 * to the NavWorld. Attaching lists the surface there first, since the world records build order
 * only for listed surfaces. Buffers and the previous mesh are kept between builds for reuse.
 */
#include "engine/nav/NavSurface.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER(NavSurface)

void NavSurface::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("weldTolerance", weldTolerance);
    fields.Field("gridCellSize", gridCellSize);
    fields.Field("collectChildrenOnly", collectChildrenOnly);
}

bool NavSurface::Build() {
    Scene* scene = GetScene();
    if (scene == nullptr || !IsAlive()) {
        return false;
    }
    NavWorld& world = NavWorld::For(*scene);
    const std::vector<NavMeshSource*>& sources =
        world.ActiveSources(collectChildrenOnly ? gameObject() : nullptr);
    soup_.Clear();
    std::vector<std::uint32_t>& origin = origin_;
    origin.clear();
    for (std::uint32_t i = 0; i < sources.size(); ++i) {
        if (sources[i]->AppendWorldPolygon(soup_)) {
            // Skipped sources shift the numbering: if source 1 of 0, 1, 2 fails, origin is {0, 2},
            // so a rejected input 1 names source 2.
            origin.push_back(i);
        } else {
            Log::Warning("NavSurface '" + gameObject()->Path() + "': the source on '" +
                         sources[i]->gameObject()->Path() + "' describes no polygon and was left out");
        }
    }
    NavBuildSettings settings;
    settings.weldTolerance = weldTolerance;
    settings.gridCellSize = gridCellSize;
    // A count of 1 means only this surface holds the spare; overwriting it otherwise would change
    // a mesh still in use.
    std::shared_ptr<NavMesh> mesh =
        spare_ && spare_.use_count() == 1 ? std::move(spare_) : std::make_shared<NavMesh>();
    report_ = builder_.Build(soup_, settings, *mesh);
    for (const auto& [input, reason] : report_.rejected) {
        Log::Warning("NavSurface '" + gameObject()->Path() + "': the polygon of '" +
                     sources[origin[input]]->gameObject()->Path() + "' was left out (" +
                     NavRejectionName(reason) + ")");
    }
    spare_ = std::move(mesh_);
    mesh_ = std::move(mesh);
    // Runs for an empty mesh too, replacing the world's previous one.
    world.SurfaceBuilt(this, mesh_);
    return !mesh_->Empty();
}

void NavSurface::OnAttach() {
    NavWorld::For(*GetScene()).AddSurface(this);
}

void NavSurface::OnDetach() {
    if (NavWorld* world = NavWorld::Find(*GetScene())) {
        // May destroy the world, so nothing may use it afterwards.
        world->RemoveSurface(this);
    }
}

}  // namespace engine
