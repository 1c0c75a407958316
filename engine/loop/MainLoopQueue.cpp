/*
 * Runs posted tasks in batches and holds the global pointer through which other code reaches the
 * bound queue.
 */
#include "engine/loop/MainLoopQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/CallbackError.h"

namespace engine {

namespace {
MainLoopQueue* g_queue = nullptr;
}

void MainLoopQueue::RunPending(const std::function<void(const std::string&)>& report) {
    std::vector<std::function<void()>> work;
    // Swapping empties pending_ before any task runs, so a Post from inside a task cannot
    // invalidate the loop below.
    work.swap(pending_);
    for (auto& task : work) {
        try {
            task();
        } catch (...) {
            const std::string message = DescribeFailure("main-loop task");
            if (report) {
                report(message);
            } else {
                Log::Error(message);
            }
        }
    }
}

MainLoopQueue* MainLoopQueue::Current() {
    return g_queue;
}
void MainLoopQueue::Bind(MainLoopQueue* queue) {
    g_queue = queue;
}

}  // namespace engine
