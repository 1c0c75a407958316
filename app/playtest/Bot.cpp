#include "app/playtest/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/playtest/Session.h"
#include "app/playtest/StateHash.h"
#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/TextLabel.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "model/EHexType.h"
#include "model/ETutorState.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

namespace {

constexpr const char* kStartButton = "/Canvas/StartScreen/StartGameButton";
constexpr const char* kBuyPanel = "/Canvas/BuyHex";
constexpr const char* kBuyButton = "/Canvas/BuyHex/HexButton";
constexpr const char* kWinScreen = "/ResultCanvas/WinScreen";
constexpr const char* kFailScreen = "/ResultCanvas/FailScreen";
constexpr const char* kNextButton = "/ResultCanvas/WinScreen/NextButton";
constexpr const char* kMoneyText = "/Canvas/Top/MoneyPanel/MoneyText";
constexpr const char* kUpgradePanel = "/Canvas/UpgradeWindow";
constexpr const char* kUpgradeButtons[] = {
    "/Canvas/UpgradeWindow/StartUnits", "/Canvas/UpgradeWindow/UnitSpeed", "/Canvas/UpgradeWindow/GemSpeed"};
// Frames between two looks at the board.
constexpr int kThinkEvery = 12;
constexpr int kFramesPerCell = 4;
// A cell with fewer units stays out of a combined attack (it would be left empty for next to nothing).
constexpr int kAssaultStock = 4;
// How long the units of an attack take to reach a cell a few cells away.
constexpr int kUnderWayFrames = 300;

bool IsOpponent(EHexType t) {
    return t == EHexType::enemy || t == EHexType::enemy_1 || t == EHexType::enemy_2;
}

class Player {
  public:
    Player(Session& session, const BotOptions& options) : s_(session), options_(options) {}

    LevelResult PlayLevel(int level) {
        LevelResult result;
        result.level = level;
        framesThisLevel_ = 0;
        const float started = s_.GameTime();
        const double limit = options_.maxSeconds;
        auto timeUp = [&] { return s_.GameTime() - started >= limit; };

        // The start screen: one tap, then the camera's glide into play.
        while (!Shown(kStartButton) && !timeUp() && !Decided()) {
            Frame();
        }
        if (Shown(kStartButton) && options_.upgrades) {
            BuyUpgrades();
        }
        if (Shown(kStartButton)) {
            Tap(*s_.UiOnScreen(kStartButton));
        }
        while (!GameStarted() && !timeUp()) {
            Frame();
        }
        while (!Decided() && !timeUp()) {
            if (framesThisLevel_ % kThinkEvery == 0 && !options_.idle) {
                Think();
            } else {
                Frame();
            }
        }
        // The result screens come up a moment after the decision.
        for (int i = 0; i < 240 && Decided() && !Shown(kWinScreen) && !Shown(kFailScreen); ++i) {
            Frame();
        }
        result.result = Shown(kWinScreen) ? "won" : Shown(kFailScreen) || Decided() ? "lost" : "timeout";
        result.seconds = s_.GameTime() - started;
        result.frames = framesThisLevel_;
        result.peakUnits = peakUnits_;
        result.hash = StateHash(s_.Scene(), s_.FrameCount(), s_.GameTime());
        peakUnits_ = 0;
        refused_.clear();
        nextBuyFrame_ = 0;
        heldBackTarget_ = -1;
        heldBackUntil_ = 0;
        zoomedOut_ = false;
        sent_.clear();
        return result;
    }

    // Through the result screen's button into the next level; false when the button never came.
    bool NextLevel() {
        for (int i = 0; i < 600 && !Shown(kNextButton); ++i) {
            Frame();
        }
        if (!Shown(kNextButton)) {
            return false;
        }
        Tap(*s_.UiOnScreen(kNextButton));
        // The scene loads again: a new attempt, not yet decided.
        for (int i = 0; i < 60 && (Decided() || s_.Game() == nullptr); ++i) {
            Frame();
        }
        return !Decided();
    }

  private:
    void Frame() {
        s_.Frame();
        ++framesThisLevel_;
        if (framesThisLevel_ % kThinkEvery == 0) {
            peakUnits_ = std::max(peakUnits_,
                                  static_cast<int>(s_.Scene().FindObjectsOfType<PeopleComponent>().size()));
        }
    }

    // The upgrade panel of the start screen, as a person uses it: once it has come to rest, tap the cheapest
    // button that is not covered (no money, top level) and can be pressed, read off its cost label; again
    // until none is left or a tap buys nothing.
    void BuyUpgrades() {
        if (!Shown(kUpgradePanel)) {
            return;
        }
        std::optional<engine::Vec2> last;
        for (int i = 0, still = 0; i < 180 && still < 6; ++i) {
            const std::optional<engine::Vec2> at = s_.UiOnScreen(kUpgradeButtons[0]);
            still = at && last && *at == *last ? still + 1 : 0;
            last = at;
            Frame();
        }
        for (int taps = 0; taps < 32; ++taps) {
            const char* cheapest = nullptr;
            double cheapestCost = std::numeric_limits<double>::max();
            for (const char* path : kUpgradeButtons) {
                const std::string base(path);
                const engine::GameObject* object = s_.Scene().Find(base);
                const engine::Button* button =
                    object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
                if (button == nullptr || !button->IsInteractable() ||
                    Shown((base + "/NoMoneyCover").c_str()) || Shown((base + "/MaxCover").c_str())) {
                    continue;
                }
                const std::optional<double> cost = LabelNumber(base + "/Price/Cost");
                if (cost && *cost < cheapestCost) {
                    cheapestCost = *cost;
                    cheapest = path;
                }
            }
            if (cheapest == nullptr) {
                return;
            }
            const std::string before = LabelText(kMoneyText);
            const std::string levelBefore = LabelText(std::string(cheapest) + "/Level");
            Tap(*s_.UiOnScreen(cheapest));
            Frame();
            if (LabelText(kMoneyText) == before &&
                LabelText(std::string(cheapest) + "/Level") == levelBefore) {
                return;  // nothing bought: do not tap on and on
            }
        }
    }

    std::string LabelText(const std::string& path) {
        const engine::GameObject* object = s_.Scene().Find(path);
        const engine::TextLabel* label =
            object != nullptr ? object->GetComponent<engine::TextLabel>() : nullptr;
        return label != nullptr ? label->GetText() : std::string();
    }
    std::optional<double> LabelNumber(const std::string& path) {
        const std::string text = LabelText(path);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) {
            return std::nullopt;
        }
        return value;
    }

    bool Shown(const char* path) {
        const engine::GameObject* object = s_.Scene().Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    bool GameStarted() {
        const GameData* game = s_.Game();
        return game != nullptr && game->gameStart;
    }
    bool Decided() {
        const GameData* game = s_.Game();
        return game != nullptr && game->winFail;
    }

    void Tap(engine::Vec2 at) {
        s_.Send(engine::InputEvent::TouchBegin(0, at));
        Frame();
        s_.Send(engine::InputEvent::TouchEnd(0, at));
        Frame();
    }

    // A finger from `from` to the cell, in even steps, then lifted; the cell's point is taken every frame.
    void DragTo(engine::Vec2 from, int cell, int steps) {
        s_.Send(engine::InputEvent::TouchBegin(0, from));
        Frame();
        Frame();
        engine::Vec2 at = from;
        for (int k = 1; k <= steps; ++k) {
            const std::optional<engine::Vec2> to = s_.CellOnScreen(cell);
            if (!to) {
                break;
            }
            at = from + (*to - from) * (static_cast<float>(k) / static_cast<float>(steps));
            s_.Send(engine::InputEvent::TouchMove(0, at));
            Frame();
        }
        s_.Send(engine::InputEvent::TouchEnd(0, at));
        Frame();
    }

    void DragCells(int from, int to) {
        const std::optional<engine::Vec2> start = s_.CellOnScreen(from);
        if (start) {
            DragTo(*start, to, kFramesPerCell * 2);
        }
    }

    // A finger on the first cell, through each next one (neighbours in turn), lifted on the last.
    void DragPath(const std::vector<int>& path) {
        std::optional<engine::Vec2> at = s_.CellOnScreen(path.front());
        if (!at) {
            return;
        }
        s_.Send(engine::InputEvent::TouchBegin(0, *at));
        Frame();
        Frame();
        for (std::size_t c = 1; c < path.size(); ++c) {
            for (int k = 1; k <= kFramesPerCell * 2; ++k) {
                const std::optional<engine::Vec2> a = s_.CellOnScreen(path[c - 1]);
                const std::optional<engine::Vec2> b = s_.CellOnScreen(path[c]);
                if (!a || !b) {
                    break;
                }
                at = *a + (*b - *a) * (static_cast<float>(k) / static_cast<float>(kFramesPerCell * 2));
                s_.Send(engine::InputEvent::TouchMove(0, *at));
                Frame();
            }
        }
        s_.Send(engine::InputEvent::TouchEnd(0, *at));
        Frame();
    }

    // A one-finger pan across empty board, or two fingers spread or closed.
    void Pan() {
        const engine::Vec2 a(540.0f, 700.0f);
        const engine::Vec2 b(540.0f, 1100.0f);
        s_.Send(engine::InputEvent::TouchBegin(0, a));
        Frame();
        for (int k = 1; k <= 12; ++k) {
            s_.Send(engine::InputEvent::TouchMove(0, a + (b - a) * (static_cast<float>(k) / 12.0f)));
            Frame();
        }
        s_.Send(engine::InputEvent::TouchEnd(0, b));
        Frame();
    }
    void Pinch(float from, float to) {
        const engine::Vec2 centre(540.0f, 960.0f);
        auto place = [&](float d, bool begin) {
            const engine::Vec2 half(d * 0.5f, 0.0f);
            s_.Send(begin ? engine::InputEvent::TouchBegin(1, centre - half)
                          : engine::InputEvent::TouchMove(1, centre - half));
            s_.Send(begin ? engine::InputEvent::TouchBegin(2, centre + half)
                          : engine::InputEvent::TouchMove(2, centre + half));
        };
        place(from, true);
        Frame();
        for (int k = 1; k <= 12; ++k) {
            place(from + (to - from) * static_cast<float>(k) / 12.0f, false);
            Frame();
        }
        const engine::Vec2 half(to * 0.5f, 0.0f);
        s_.Send(engine::InputEvent::TouchEnd(1, centre - half));
        s_.Send(engine::InputEvent::TouchEnd(2, centre + half));
        Frame();
    }

    struct Cell {
        int index = 0;
        EHexType owner = EHexType::inactive;
        int count = 0;
        std::vector<int> neighbours;
    };

    std::vector<Cell> Board() {
        std::vector<Cell> cells;
        GameData* game = s_.Game();
        if (game == nullptr) {
            return cells;
        }
        for (std::size_t i = 0; i < game->hexs.size(); ++i) {
            Cell cell;
            cell.index = static_cast<int>(i);
            if (const HexComponent* hex = game->hexs[i].Get()) {
                cell.owner = hex->hexType;
                cell.count = hex->currentPeopleCount;
                for (const auto& n : hex->neighboringHexs) {
                    if (const HexComponent* other = n.Get()) {
                        cell.neighbours.push_back(other->index);
                    }
                }
            }
            cells.push_back(std::move(cell));
        }
        return cells;
    }

    void Think() {
        const PlayerData* player = s_.Player();
        const ETutorState step = player != nullptr ? player->tutorState : ETutorState::endTutorial;
        if (step == ETutorState::navigationMove) {
            Pan();
            return;
        }
        if (step == ETutorState::naviationZoomIn) {
            Pinch(200.0f, 600.0f);
            return;
        }
        if (step == ETutorState::naviationZoomOut) {
            Pinch(600.0f, 200.0f);
            return;
        }
        // With the lessons over, the whole board in view: every cell can be reached by a drag.
        if (step == ETutorState::endTutorial && !zoomedOut_) {
            zoomedOut_ = true;
            for (int i = 0; i < 3; ++i) {
                Pinch(700.0f, 100.0f);
            }
            return;
        }
        const std::vector<Cell> board = Board();
        auto at = [&](int i) -> const Cell& { return board[static_cast<std::size_t>(i)]; };
        // Past the first lessons, gems that pile up go into land before anything else: every cell breeds
        // units and gems, and the opponents take free land for nothing.
        if (step >= ETutorState::waitingLevel_3 && knownCost_ > 0 && s_.Game()->gemCount >= 2 * knownCost_ &&
            Shown(kBuyPanel) && Buy(board)) {
            return;
        }
        // One drag through every well-stocked cell joined to the front, onto the weakest opponent cell they
        // together outnumber well.
        if (step >= ETutorState::waitingLevel_3 && Assault(board)) {
            return;
        }
        // Attack the weakest neighbouring opponent cell that a cell outnumbers.
        int bestFrom = -1;
        int bestTo = -1;
        int bestMargin = 0;
        for (const Cell& own : board) {
            if (own.owner != EHexType::player) {
                continue;
            }
            for (int n : own.neighbours) {
                const Cell& other = at(n);
                const int margin = own.count - other.count;
                if (IsOpponent(other.owner) && margin > 1 && margin > bestMargin) {
                    bestMargin = margin;
                    bestFrom = own.index;
                    bestTo = n;
                }
            }
        }
        if (bestFrom >= 0) {
            BringIntoView({bestFrom, bestTo}, board);
            DragCells(bestFrom, bestTo);
            return;
        }
        // Two cells together: one beside the opponent cell and one beside it, when their sum outnumbers it.
        for (const Cell& target : board) {
            if (!IsOpponent(target.owner)) {
                continue;
            }
            for (int n : target.neighbours) {
                const Cell& near = at(n);
                if (near.owner != EHexType::player) {
                    continue;
                }
                for (int m : near.neighbours) {
                    const Cell& back = at(m);
                    if (back.owner == EHexType::player && m != target.index &&
                        back.count + near.count > target.count + 1 && back.count >= 2) {
                        BringIntoView({m, n, target.index}, board);
                        DragPath({m, n, target.index});
                        return;
                    }
                }
            }
        }
        if (Shown(kBuyPanel) && Buy(board)) {
            return;
        }
        // Gather: a cell with no opponent beside it sends its units to a neighbour that has one.
        auto front = [&](const Cell& c) {
            return std::any_of(c.neighbours.begin(), c.neighbours.end(),
                               [&](int n) { return IsOpponent(at(n).owner); });
        };
        for (const Cell& own : board) {
            if (own.owner != EHexType::player || own.count < 4 || front(own)) {
                continue;
            }
            for (int n : own.neighbours) {
                if (at(n).owner == EHexType::player && front(at(n))) {
                    DragCells(own.index, n);
                    return;
                }
            }
        }
        Frame();
    }

    // The own cells holding at least kAssaultStock units that are joined (through such cells) to `front`,
    // nearest first, until they hold `need` units together: a walk from `front` through each of them and back
    // along the way it came, ending on `front`, and the units it gathers. A person drags over a few cells
    // near the target, not the whole army, which would leave the rest of the front bare and pile far more
    // units on the target than it takes.
    static std::pair<std::vector<int>, int> GatherWalk(const std::vector<Cell>& board, int front, int need) {
        auto stocked = [&](int i) {
            const Cell& c = board[static_cast<std::size_t>(i)];
            return c.owner == EHexType::player && c.count >= kAssaultStock;
        };
        // Breadth first in neighbour order, so the choice is the same for the same board.
        std::vector<int> parent(board.size(), -2);
        std::vector<int> order{front};
        parent[static_cast<std::size_t>(front)] = -1;
        int total = board[static_cast<std::size_t>(front)].count;
        for (std::size_t k = 0; k < order.size() && total < need; ++k) {
            for (int n : board[static_cast<std::size_t>(order[k])].neighbours) {
                if (parent[static_cast<std::size_t>(n)] == -2 && stocked(n)) {
                    parent[static_cast<std::size_t>(n)] = order[k];
                    order.push_back(n);
                    total += board[static_cast<std::size_t>(n)].count;
                    if (total >= need) {
                        break;
                    }
                }
            }
        }
        // Depth first over the chosen cells' tree.
        std::vector<int> walk;
        std::vector<std::pair<int, std::size_t>> stack{{front, 0}};
        walk.push_back(front);
        while (!stack.empty()) {
            auto& [cell, next] = stack.back();
            const std::vector<int>& around = board[static_cast<std::size_t>(cell)].neighbours;
            if (next < around.size()) {
                const int n = around[next++];
                if (parent[static_cast<std::size_t>(n)] == cell) {
                    walk.push_back(n);
                    stack.emplace_back(n, 0);
                }
                continue;
            }
            stack.pop_back();
            if (!stack.empty()) {
                walk.push_back(stack.back().first);
            }
        }
        return {walk, total};
    }

    // Pans (one finger on a spot away from the own cells, so it is not taken for an attack) until every one
    // of the cells is on the part of the screen the bars leave free. Panning is open only from the
    // tutorial's pan lesson on; before it, or at the edge of the pan area, the view simply does not move.
    void BringIntoView(const std::vector<int>& cells, const std::vector<Cell>& board) {
        const float width = static_cast<float>(engine::Screen::Width());
        const float height = static_cast<float>(engine::Screen::Height());
        const float left = 90.0f;
        const float right = width - 90.0f;
        const float bottom = height * 0.2f;
        const float top = height * 0.8f;
        for (int attempt = 0; attempt < 4; ++attempt) {
            float minX = std::numeric_limits<float>::max();
            float minY = minX;
            float maxX = -minX;
            float maxY = -minX;
            for (int c : cells) {
                const std::optional<engine::Vec2> at = s_.CellOnScreen(c);
                if (!at) {
                    return;
                }
                minX = std::min(minX, at->x);
                maxX = std::max(maxX, at->x);
                minY = std::min(minY, at->y);
                maxY = std::max(maxY, at->y);
            }
            if (minX >= left && maxX <= right && minY >= bottom && maxY <= top) {
                return;
            }
            const engine::Vec2 shift((left + right - minX - maxX) * 0.5f,
                                     (bottom + top - minY - maxY) * 0.5f);
            auto clampToScreen = [&](engine::Vec2 p) {
                return engine::Vec2(std::clamp(p.x, left, right), std::clamp(p.y, bottom, top));
            };
            const engine::Vec2 centre(width * 0.5f, height * 0.5f);
            // A press on an own cell would start an attack, so the finger goes down on a spot that no own
            // cell covers, the nearest one to where it lets the finger travel the whole way. Cells shrink
            // as the view zooms out: the spot keeps clear by what a cell spans on the screen now.
            const float spacing = CellSpacingOnScreen(board);
            const float clearance = std::max(24.0f, spacing * 0.75f);
            const engine::Vec2 ideal = clampToScreen(centre - shift * 0.5f);
            std::optional<engine::Vec2> press;
            float pressDistance = std::numeric_limits<float>::max();
            const float step = std::max(20.0f, spacing * 0.5f);
            for (int gx = -8; gx <= 8; ++gx) {
                for (int gy = -8; gy <= 8; ++gy) {
                    const engine::Vec2 at = clampToScreen(ideal + engine::Vec2(gx * step, gy * step));
                    const float d = std::abs(at.x - ideal.x) + std::abs(at.y - ideal.y);
                    if (d >= pressDistance) {
                        continue;
                    }
                    bool clear = true;
                    for (const Cell& cell : board) {
                        if (cell.owner != EHexType::player) {
                            continue;
                        }
                        const std::optional<engine::Vec2> p = s_.CellOnScreen(cell.index);
                        if (p && std::abs(p->x - at.x) < clearance && std::abs(p->y - at.y) < clearance) {
                            clear = false;
                            break;
                        }
                    }
                    if (clear) {
                        press = at;
                        pressDistance = d;
                    }
                }
            }
            if (!press) {
                return;
            }
            const engine::Vec2 end = clampToScreen(*press + shift);
            const std::optional<engine::Vec2> before = s_.CellOnScreen(cells.front());
            s_.Send(engine::InputEvent::TouchBegin(0, *press));
            Frame();
            for (int k = 1; k <= 12; ++k) {
                s_.Send(engine::InputEvent::TouchMove(
                    0, *press + (end - *press) * (static_cast<float>(k) / 12.0f)));
                Frame();
            }
            s_.Send(engine::InputEvent::TouchEnd(0, end));
            Frame();
            const std::optional<engine::Vec2> after = s_.CellOnScreen(cells.front());
            if (!before || !after ||
                (std::abs(after->x - before->x) < 1.0f && std::abs(after->y - before->y) < 1.0f)) {
                return;  // the view does not move (not yet open, or at its edge)
            }
        }
    }

    // Pixels between the centres of two neighbouring cells as the camera shows them now.
    float CellSpacingOnScreen(const std::vector<Cell>& board) {
        for (const Cell& cell : board) {
            if (cell.neighbours.empty()) {
                continue;
            }
            const std::optional<engine::Vec2> a = s_.CellOnScreen(cell.index);
            const std::optional<engine::Vec2> b = s_.CellOnScreen(cell.neighbours.front());
            if (a && b) {
                return std::max(std::abs(a->x - b->x), std::abs(a->y - b->y));
            }
        }
        return 110.0f;
    }

    bool Assault(const std::vector<Cell>& board) {
        std::vector<int> best;
        int bestTarget = -1;
        int bestTargetCount = std::numeric_limits<int>::max();
        for (const Cell& target : board) {
            if (!IsOpponent(target.owner) || target.count >= bestTargetCount ||
                (target.index == heldBackTarget_ && framesThisLevel_ < heldBackUntil_) ||
                UnderWay(target.index)) {
                continue;
            }
            // Units arrive one by one and the cell keeps producing: want a clear margin.
            const int need = target.count + target.count / 2 + 4;
            for (int n : target.neighbours) {
                const Cell& front = board[static_cast<std::size_t>(n)];
                if (front.owner != EHexType::player || front.count < kAssaultStock) {
                    continue;
                }
                auto [walk, total] = GatherWalk(board, n, need);
                if (total >= need) {
                    best = std::move(walk);
                    bestTarget = target.index;
                    bestTargetCount = target.count;
                    break;
                }
            }
        }
        if (bestTarget < 0) {
            return false;
        }
        best.push_back(bestTarget);
        BringIntoView(best, board);
        const int front = best.front();
        const int before = board[static_cast<std::size_t>(front)].count;
        DragPath(best);
        // Nothing left the front (the drag did not take, e.g. the target is off the screen): try others for
        // a while rather than the same drag again and again.
        const std::vector<Cell> after = Board();
        if (static_cast<std::size_t>(front) < after.size() &&
            after[static_cast<std::size_t>(front)].count >= before) {
            heldBackTarget_ = bestTarget;
            heldBackUntil_ = framesThisLevel_ + 600;
        } else {
            sent_.push_back({bestTarget, framesThisLevel_ + kUnderWayFrames});
        }
        return true;
    }

    // An attack was sent at the cell a moment ago: its units are still on their way, so the next drag goes
    // elsewhere.
    bool UnderWay(int cell) {
        sent_.erase(
            std::remove_if(sent_.begin(), sent_.end(),
                           [&](const std::pair<int, int>& s) { return s.second <= framesThisLevel_; }),
            sent_.end());
        return std::any_of(sent_.begin(), sent_.end(),
                           [&](const std::pair<int, int>& s) { return s.first == cell; });
    }

    // The free slot beside a player cell that borders the weakest opponent cell (any free slot beside a
    // player cell when none borders an opponent).
    bool Buy(const std::vector<Cell>& board) {
        auto at = [&](int i) -> const Cell& { return board[static_cast<std::size_t>(i)]; };
        int best = -1;
        int bestScore = std::numeric_limits<int>::max();
        for (const Cell& slot : board) {
            if (slot.owner != EHexType::purchased ||
                std::find(refused_.begin(), refused_.end(), slot.index) != refused_.end()) {
                continue;
            }
            bool besidePlayer = false;
            int weakest = 1000;
            for (int n : slot.neighbours) {
                besidePlayer = besidePlayer || at(n).owner == EHexType::player;
                if (IsOpponent(at(n).owner)) {
                    weakest = std::min(weakest, at(n).count);
                }
            }
            if (besidePlayer && weakest < bestScore) {
                bestScore = weakest;
                best = slot.index;
            }
        }
        const std::optional<engine::Vec2> button = s_.UiOnScreen(kBuyButton);
        if (best < 0 || !button) {
            return false;
        }
        const int gems = s_.Game()->gemCount;
        if (gems <= 0 || gems < knownCost_ || framesThisLevel_ < nextBuyFrame_) {
            return false;
        }
        DragTo(*button, best, 10);
        const int after = s_.Game() != nullptr ? s_.Game()->gemCount : gems;
        if (after < gems) {
            knownCost_ = gems - after;
        } else if (knownCost_ > 0) {
            // Affordable and still not taken (the drop missed, or the rules hold it back): other slots next.
            refused_.push_back(best);
        } else {
            // What a cell costs is not known yet: wait a while rather than try again at once.
            nextBuyFrame_ = framesThisLevel_ + 120;
        }
        return true;
    }

    Session& s_;
    const BotOptions& options_;
    int framesThisLevel_ = 0;
    int peakUnits_ = 0;
    std::vector<int> refused_;
    int knownCost_ = 0;
    int nextBuyFrame_ = 0;
    int heldBackTarget_ = -1;
    int heldBackUntil_ = 0;
    bool zoomedOut_ = false;
    // Targets of the attacks on their way, with the frame until which they count as under way.
    std::vector<std::pair<int, int>> sent_;
};

ETutorState TutorialAt(int level) {
    return level <= 3 ? ETutorState::waitingLevel_3 : ETutorState::endTutorial;
}

// What winning every level before `level` pays, read from the shipped level templates (0 for a missing one).
float RewardsBefore(int level, const std::string& contentRoot) {
    const std::filesystem::path root =
        contentRoot.empty() ? std::filesystem::path(HEXHOLD_CONTENT_DIR) : std::filesystem::path(contentRoot);
    float money = 0.0f;
    for (int before = 1; before < level; ++before) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", before);
        std::ifstream in(root / "levels" / name);
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (level.is_discarded() || !level.contains("components")) {
            continue;
        }
        for (const auto& component : level["components"]) {
            if (component.value("type", "") == "LevelComponent" && component.contains("reward") &&
                component["reward"].is_number()) {
                money += component["reward"].get<float>();
            }
        }
    }
    return money;
}

}  // namespace

std::string LevelResult::JsonLine() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", this->seconds);
    return "{\"level\":" + std::to_string(level) + ",\"result\":\"" + result + "\",\"seconds\":" + seconds +
           ",\"frames\":" + std::to_string(frames) + ",\"peakUnits\":" + std::to_string(peakUnits) +
           ",\"hash\":\"" + hash + "\"}";
}

std::vector<LevelResult> PlayLevels(const BotOptions& options,
                                    const std::function<void(const LevelResult&)>& onLevel) {
    Session::Options sessionOptions;
    sessionOptions.seed = options.seed;
    sessionOptions.contentRoot = options.contentRoot;
    Session session(sessionOptions);
    if (options.firstLevel > 1 || options.idle) {
        PlayerData progress;
        progress.level = options.firstLevel - 1;
        progress.levelUI = options.firstLevel;
        progress.firstStart = false;
        progress.money = RewardsBefore(options.firstLevel, options.contentRoot);
        progress.tutorState = options.idle ? ETutorState::endTutorial : TutorialAt(options.firstLevel);
        Vantor::SaveExtension::Save(progress, Vantor::PlayerDataInstaller::saveKey, session.Store());
        session.Store().ResetSaves();
    }
    session.Start();
    Player player(session, options);
    std::vector<LevelResult> results;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        LevelResult result = player.PlayLevel(level);
        results.push_back(result);
        if (onLevel) {
            onLevel(result);
        }
        if (result.result != "won" || level == options.lastLevel || !player.NextLevel()) {
            break;
        }
    }
    return results;
}

}  // namespace playtest
