#pragma once
// Work handed back to the main loop: run once, in posting order, at the queue step of the next frame loop
// pass. Work posted while the queue runs waits for the next frame, so a task that re-posts itself cannot
// spin. A task that throws is reported (to `report` when given, else to the log) and the rest still run.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class MainLoopQueue {
  public:
    void Post(std::function<void()> work) { pending_.push_back(std::move(work)); }
    void RunPending(const std::function<void(const std::string&)>& report = {});
    std::size_t PendingCount() const { return pending_.size(); }

    // The running loop's queue (null when no loop runs).
    static MainLoopQueue* Current();
    static void Bind(MainLoopQueue* queue);

  private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
