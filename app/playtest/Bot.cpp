#include "app/playtest/Bot.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/playtest/Session.h"
#include "app/playtest/StateHash.h"
#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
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
// Frames between two looks at the board.
constexpr int kThinkEvery = 12;
constexpr int kFramesPerCell = 4;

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
        if (Shown(kStartButton)) {
            Tap(*s_.UiOnScreen(kStartButton));
        }
        while (!GameStarted() && !timeUp()) {
            Frame();
        }
        while (!Decided() && !timeUp()) {
            if (framesThisLevel_ % kThinkEvery == 0) {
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
        const std::vector<Cell> board = Board();
        auto at = [&](int i) -> const Cell& { return board[static_cast<std::size_t>(i)]; };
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
};

ETutorState TutorialAt(int level) {
    return level <= 3 ? ETutorState::waitingLevel_3 : ETutorState::endTutorial;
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
    if (options.firstLevel > 1) {
        PlayerData progress;
        progress.level = options.firstLevel - 1;
        progress.levelUI = options.firstLevel;
        progress.firstStart = false;
        progress.tutorState = TutorialAt(options.firstLevel);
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
