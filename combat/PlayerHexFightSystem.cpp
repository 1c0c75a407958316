/*
 * Turns a drag across the board into units sent by the player, and lands those units. A press on a
 * player cell opens the drag one frame later, entering further cells extends the selection, and
 * releasing the button sends the units of the selected player cells to the cell entered last.
 * TimeToClick opens the drag state (two flags in game, selectedHexs and lines), and FinishDrag
 * closes it. Each update lands arrivals first and handles the drag afterwards.
 */
#include "combat/PlayerHexFightSystem.h"

#include <algorithm>
#include <cmath>

#include "board/HexClickListenerComponent.h"
#include "board/PeopleComponent.h"
#include "combat/FightUnits.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/loop/Routines.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"
#include "model/HapticSystem.h"

VANTOR_REGISTER_SYSTEM(PlayerHexFightSystem)

void PlayerHexFightSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("people", people);
    f.Field("line", line);
    f.Field("lineParent", lineParent);
    f.Field("lastIndex", lastIndex, engine::kRuntime);
}

void PlayerHexFightSystem::OnInit() {
    hexSystem = Vantor::Bootstrap::Instance()->GetSystem<HexSystem>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    winFailCheckSignal = &engine::Signals::Get<CheckWinFailSignal>();
    lines.clear();
    selectedHexs.clear();
    game->playerPeoples = {};
    subscriptions_.clear();
    for (const auto& cell : game->hexs) {
        HexComponent* hex = cell.Get();
        HexClickListenerComponent* listener = hex != nullptr ? hex->clickListener : nullptr;
        if (listener == nullptr) {
            continue;
        }
        // The listener is kept next to its two subscription handles, because OnDestroy needs both
        // to undo exactly what was subscribed here.
        CellSubscription subscription;
        subscription.listener = listener;
        subscription.down =
            listener->OnMouseDownEvent.Subscribe([this](HexComponent* h) { OnHexMouseDown(h); }, this);
        subscription.enter =
            listener->OnMouseEnterEvent.Subscribe([this](HexComponent* h) { OnHexMouseEnter(h); }, this);
        subscriptions_.push_back(subscription);
    }
}

void PlayerHexFightSystem::OnDestroy() {
    // The handlers capture this system, so they must be removed before it goes away. A listener
    // that no longer exists is skipped through its weak reference.
    for (const CellSubscription& subscription : subscriptions_) {
        if (HexClickListenerComponent* listener = subscription.listener.Get()) {
            listener->OnMouseDownEvent.Unsubscribe(subscription.down);
            listener->OnMouseEnterEvent.Unsubscribe(subscription.enter);
        }
    }
    subscriptions_.clear();
    for (const auto& drawn : lines) {
        if (engine::LineRenderer* l = drawn.Get()) {
            engine::Destroy(l->gameObject());
        }
    }
    lines.clear();
    selectedHexs.clear();
}

void PlayerHexFightSystem::OnHexMouseDown(HexComponent* hex) {
    if (hex == nullptr || player->tutorState <= ETutorState::waitingAttackChance || game->winFail ||
        hex->hexType != EHexType::player) {
        return;
    }
    // The press takes effect one frame later. The cell may be gone by then, so it is held weakly,
    // and TimeToClick tests its owner and the button again.
    const engine::WeakRef<HexComponent> pressed = hex;
    engine::StartRoutine(this, engine::Routine().WaitFrames(1).Then([this, pressed] {
        if (HexComponent* cell = pressed.Get()) {
            TimeToClick(cell);
        }
    }));
}

void PlayerHexFightSystem::TimeToClick(HexComponent* hex) {
    // A press released before the drag could begin (a quick tap) starts nothing: a drag begun after its
    // release would have no release left to end it and would keep the pointer from everything else.
    if (hex->hexType != EHexType::player || !game->activeNavigate || !engine::Input::GetMouseButton(0)) {
        return;
    }
    selectedHexs.push_back(hex);
    // Clearing activeNavigate also blocks a second drag, since TimeToClick requires it to be set.
    // FinishDrag sets it again.
    game->activeNavigate = false;
    game->fightDragAndDrop = true;
    if (hex->selected != nullptr) {
        hex->selected->SetActive(true);
    }
    CreateNewLine(hex);
}

void PlayerHexFightSystem::OnHexMouseEnter(HexComponent* hex) {
    // Purchased cells are ignored altogether, so passing over one leaves the selection and the
    // target as they were. The test for an empty selection protects the back() call below.
    if (hex == nullptr || player->tutorState < ETutorState::attack || game->winFail ||
        !game->fightDragAndDrop || selectedHexs.empty() || hex->hexType == EHexType::purchased) {
        return;
    }
    const engine::WeakRef<HexComponent> entered = hex;
    if (std::find(selectedHexs.begin(), selectedHexs.end(), entered) == selectedHexs.end()) {
        HexComponent* last = selectedHexs.back().Get();
        // A cell that is not the player's can be a target but not a stop on the way, so it leaves
        // the selection when the drag moves on. Dragging from own A over hostile X to own B ends
        // with A and B; going on to hostile Y gives A, B and Y.
        if (last == nullptr || last->hexType != EHexType::player) {
            if (last != nullptr && last->selected != nullptr) {
                last->selected->SetActive(false);
            }
            selectedHexs.pop_back();
        }
        selectedHexs.push_back(entered);
        if (hex->selected != nullptr) {
            hex->selected->SetActive(true);
        }
        // Lines start only at cells that can send units, so a hostile cell gets a highlight but no
        // line.
        if (hex->hexType == EHexType::player) {
            CreateNewLine(hex);
        }
    }
    // Updated even when the cell was selected before, so the target is the cell entered last and
    // not the one added last. Going from A to B and back to A makes A the target, and B sends to
    // it.
    lastIndex = hex->index;
}

void PlayerHexFightSystem::CreateNewLine(HexComponent* hex) {
    if (line == nullptr) {
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*line, lineParent);
    auto* renderer = copy->GetComponent<engine::LineRenderer>();
    if (renderer == nullptr) {
        // A template without a LineRenderer leaves no copy behind, and the drag goes on without
        // this line.
        engine::Destroy(copy);
        return;
    }
    const engine::Vec3 at = hex->transform()->Position();
    renderer->transform()->SetPosition(engine::Vec3(at.x, kLineHeight, at.z));
    // Point 0 stays on the cell, point 1 follows the pointer and point 2 lies one unit further on.
    // UpdateLines moves the last two and skips a line with fewer than three points.
    renderer->SetPositionCount(3);
    for (int i = 0; i < 3; ++i) {
        renderer->SetPosition(i, engine::Vec3(at.x, kLineHeight, at.z));
    }
    renderer->SetEnabled(true);
    // All three points on the cell: within the show distance, so hidden until the pointer moves away.
    copy->SetActive(false);
    lines.push_back(renderer);
}

// Compares owners, not cells: the result is true as soon as a player cell borders any cell of the
// same type as `hex`. A target deep inside an opponent's area therefore qualifies once the player
// touches that opponent anywhere.
bool PlayerHexFightSystem::CheckPath(const HexComponent* hex) const {
    for (const auto& cell : game->hexs) {
        const HexComponent* own = cell.Get();
        if (own == nullptr || own->hexType != EHexType::player) {
            continue;
        }
        for (const auto& next : own->neighboringHexs) {
            const HexComponent* neighbour = next.Get();
            if (neighbour != nullptr && neighbour->hexType == hex->hexType) {
                return true;
            }
        }
    }
    return false;
}

void PlayerHexFightSystem::CreateAndMovePeoples(HexComponent* startHex, HexComponent* endHex) {
    if (people != nullptr) {
        fight::SendAll(*people, *startHex, *endHex, EHexType::player, game->playerPeoples);
    } else {
        startHex->currentPeopleCount = 0;
        fight::ShowCount(*startHex);
    }
    // Read again for each sending cell, so a drag with several sources dispatches more than once
    // only while the step is still attack.
    if (player->tutorState == ETutorState::attack) {
        tutorSignal->Dispatch();
    }
}

void PlayerHexFightSystem::OnUpdate() {
    if (player->tutorState == ETutorState::installHex) {
        return;
    }
    // Runs before the release is handled, so units sent in this frame get their first arrival test
    // in the next update.
    ResolveArrivals();
    if (!game->fightDragAndDrop) {
        return;
    }
    UpdateLines();
    if (engine::Input::GetMouseButtonUp(0)) {
        FinishDrag();
    }
}

bool PlayerHexFightSystem::PointerOnBoard(engine::Vec3& point) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Vec2 pointer = engine::Input::MousePosition();
    // Where the pointer's ray meets the plane of the lines, so the line ends under the finger however the
    // camera is tilted; a ray along the plane falls back to the point at the camera's height in depth.
    const engine::Ray ray = camera->ScreenPointToRay(pointer);
    if (std::fabs(ray.direction.y) > 1e-6f) {
        // A ray that starts 9 above the plane with direction.y -0.5 gives -9 / -0.5 = 18 along the
        // ray. A negative result means the plane lies behind the start of the ray, and the
        // fallback below is used as well.
        const float along = (kLineHeight - ray.origin.y) / ray.direction.y;
        if (along >= 0.0f) {
            point = ray.GetPoint(along);
            return true;
        }
    }
    const float depth = camera->transform()->Position().y;
    point = camera->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, depth));
    return true;
}

void PlayerHexFightSystem::UpdateLines() {
    engine::Vec3 p;
    if (!PointerOnBoard(p)) {
        return;
    }
    // Only x and z of the point are kept, so the lines stay level whichever way the point was
    // found.
    const engine::Vec3 middle(p.x, kLineHeight, p.z);
    for (const auto& drawn : lines) {
        engine::LineRenderer* l = drawn.Get();
        if (l == nullptr || l->PositionCount() < 3) {
            continue;
        }
        const engine::Vec3 start = l->GetPosition(0);
        l->SetPosition(1, middle);
        // The offset is cut to length 1 to place the end one unit past the pointer. From (0, 0) to
        // (3, 4) in x and z the length is 5, the step is (0.6, 0.8) and the end is (3.6, 4.8).
        // Near zero length the step is zero, which avoids a division by zero.
        engine::Vec3 d = middle - start;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = length > 0.00001f ? d / length : engine::Vec3(0.0f);
        l->SetPosition(2, middle + d);
        // The points are in world space; the line's own object stands at the end, so what hangs below it
        // (the tip of the line) marks the end.
        l->transform()->SetPosition(middle + d);
        // Set anew in each update of the drag, so a line disappears again when the pointer comes
        // back close to its cell.
        l->gameObject()->SetActive(length >= kLineShowDistance);
    }
}

void PlayerHexFightSystem::FinishDrag() {
    game->activeNavigate = true;
    game->fightDragAndDrop = false;
    for (const auto& drawn : lines) {
        if (engine::LineRenderer* l = drawn.Get()) {
            engine::Destroy(l->gameObject());
        }
    }
    // The weak references are resolved once here. Cells that are gone drop out, and the rest lose
    // their highlight whether or not anything is sent.
    std::vector<HexComponent*> cells;
    for (const auto& selected : selectedHexs) {
        if (HexComponent* hex = selected.Get()) {
            if (hex->selected != nullptr) {
                hex->selected->SetActive(false);
            }
            cells.push_back(hex);
        }
    }
    const auto count = static_cast<std::int32_t>(game->hexs.size());
    // A second cell can join only through OnHexMouseEnter, which also sets lastIndex, so the size
    // test keeps a value left from an earlier drag from being used. The range test guards the
    // lookup in the board list.
    if (cells.size() >= 2 && lastIndex >= 0 && lastIndex < count) {
        if (HexComponent* target = game->hexs[static_cast<std::size_t>(lastIndex)].Get()) {
            const bool ownTarget = target->hexType == EHexType::player;
            // An own cell can be reinforced from anywhere on the board; any other target has to
            // pass CheckPath.
            if (ownTarget || CheckPath(target)) {
                for (HexComponent* cell : cells) {
                    // The owner is tested again because a cell may have been captured during the
                    // drag. This also leaves out a hostile cell at the end of the selection, and a
                    // target that is itself selected does not send to itself.
                    if (cell->hexType == EHexType::player && cell != target) {
                        CreateAndMovePeoples(cell, target);
                    }
                }
            }
        }
    }
    selectedHexs = {};
    lines = {};
}

void PlayerHexFightSystem::ResolveArrivals() {
    fight::ResolveArrivals(game->playerPeoples,
                           [this](PeopleComponent& unit, HexComponent& endHex) { Arrive(unit, endHex); });
}

void PlayerHexFightSystem::Arrive(PeopleComponent& unit, HexComponent& endHex) {
    // The units in this list are created with the player's side, so the cell's owner alone decides
    // between reinforcing and attacking.
    if (endHex.hexType == EHexType::player) {
        ++endHex.currentPeopleCount;
    } else {
        --endHex.currentPeopleCount;
        // A hostile cell of 2 falls to the second unit and starts at 0, and the units behind it
        // then add to it. A cell at 0 falls to the first unit, and the reset below removes the -1.
        if (endHex.currentPeopleCount < 1) {
            HapticSystem::Haptic(player->hapticState, EHapticType::attackHex);
            endHex.hexType = EHexType::player;
            endHex.currentPeopleCount = 0;
            if (endHex.unlockFX != nullptr) {
                endHex.unlockFX->Play();
            }
            HexComponent* from = unit.startHex.Get();
            endHex.SetHexColor(config->OwnerColor(EHexType::player, game->colorBlindPalette),
                               from != nullptr ? from->transform() : nullptr);
            endHex.SetModel();
            // Dispatched once the cell has its new owner, count and model, so a listener called
            // here does not see a half-finished capture.
            winFailCheckSignal->Dispatch();
            if (HexSystem* production = hexSystem.Get()) {
                production->RefreshHexData(&endHex);
            }
        }
    }
    fight::ShowCount(endHex);
}
