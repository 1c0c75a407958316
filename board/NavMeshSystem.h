#pragma once
// Builds the walkable surface the units walk on, once, when its game state starts (after the level has been
// placed: the cells are the ground), and again whenever BuildNavMeshSignal is dispatched. The surface is
// the NavSurface on the system's own object.
#include "engine/nav/NavSurface.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class NavMeshSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(NavMeshSystem, Vantor::GameSystem)

  public:
    engine::NavSurface* nav = nullptr;
    // Taken from the signal hub in OnInit.
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;

    // Finds the surface, listens for rebuild requests, builds.
    void OnInit() override;
    void OnDestroy() override;
    // Rebuilds the surface from the ground of the scene as it is now; walking agents keep their destinations.
    void BuildNavMesh();

    void Describe(engine::Fields& f) override;
};
