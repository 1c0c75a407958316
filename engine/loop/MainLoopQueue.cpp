#include "engine/loop/MainLoopQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
MainLoopQueue* g_queue = nullptr;
}

void MainLoopQueue::RunPending() {
    std::vector<std::function<void()>> work;
    work.swap(pending_);
    for (auto& task : work) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-loop task failed: ") + e.what());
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
