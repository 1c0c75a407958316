/*
 * Keeps the walkable surface built, with start-up and the rebuild signal both going through
 * BuildNavMesh.
 */
#include "board/NavMeshSystem.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/signals/Signals.h"

VANTOR_REGISTER_SYSTEM(NavMeshSystem)

void NavMeshSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("nav", nav, engine::kRuntime);
}

void NavMeshSystem::OnInit() {
    // Fetched before the first build, because BuildNavMesh does nothing while nav is null.
    nav = GetComponent<engine::NavSurface>();
    buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
    buildNavMeshSignal->AddListener(this, &NavMeshSystem::BuildNavMesh);
    BuildNavMesh();
}

void NavMeshSystem::OnDestroy() {
    engine::Signals::Get<BuildNavMeshSignal>().RemoveListener(this, &NavMeshSystem::BuildNavMesh);
}

void NavMeshSystem::BuildNavMesh() {
    if (nav != nullptr) {
        nav->Build();
    }
}
