#pragma once
// Engine-internal: a sequence's timeline. Items (tweens and callbacks) sit at start times, kept in time order
// (equal times in the order they were added). A step that passes item starts or ends plays up to each of them
// in turn, so a long step calls back and reads start values in the same order as many short ones would.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
  public:
    void Append(const std::shared_ptr<TweenCore>& tween);
    void Join(const std::shared_ptr<TweenCore>& tween);
    void Insert(double time, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double time, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback);
    void AppendInterval(double seconds);

    double LoopDuration() const override;
    bool Targets(std::uint64_t id) const override;
    bool TargetsAlive() const override;
    void Rewind() override;
    void Release() override;

  protected:
    void Render(long long loop, double localTime) override;
    void FinishLoop(long long loop) override;
    bool HasLoopWork() const override { return true; }
    void OnKilled() override;

  private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool done = false;
    };
    // Only a sequence that has not begun, and is not itself inside another, takes new items.
    bool Open() const { return IsActive() && !HasStarted() && !IsNested(); }
    bool Accepts(const std::shared_ptr<TweenCore>& tween) const;
    void Place(Item item);
    void PlayTo(double localTime);

    std::vector<Item> items_;
    double intervalEnd_ = 0.0;
    double lastTweenStart_ = 0.0;
    // The moment of the current loop played last; below zero before the loop's first step.
    double played_ = -1.0;
};

}  // namespace engine::detail
