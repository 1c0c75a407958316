#pragma once
// The game's signals. Each is a type of its own, fetched from the hub (engine::Signals::Get<AddGemSignal>()),
// and lives for the whole run, across scene loads: a system adds its listeners in OnInit and removes them
// when it is destroyed.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/signals/Signal.h"
#include "engine/signals/Signals.h"

// Defined by the economy module.
class UpgradeButtonComponent;

// The player's gems change by `count` (positive gained, negative spent, 0 to refresh the display).
class AddGemSignal : public engine::Signal<std::int32_t> {};
// Rebuild the navigation surface.
class BuildNavMeshSignal : public engine::Signal<> {};
// A cell changed hands: see whether the level is decided.
class CheckWinFailSignal : public engine::Signal<> {};
// An upgrade button was used: recompute the cells' starting data.
class OnUpgradePlayerSignal : public engine::Signal<> {};
// The goal of the current tutorial step was reached.
class TutorSignal : public engine::Signal<> {};
// Money changes by `value`; with `animate` a coin flies from the world point `spawnPoint` to the display.
class RefreshMoneySignal : public engine::Signal<float, engine::Vec3, bool> {};
// This upgrade button was clicked.
class UpgradeButtonSignal : public engine::Signal<UpgradeButtonComponent*> {};
