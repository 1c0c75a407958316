/*
 * Executes commands on arrival and undoes them from the front of the queue.
 */
#include "framework/CommandProcessor.h"

#include <utility>

namespace Vantor {

CommandProcessor::CommandProcessor(int /*maxCount*/) {}

void CommandProcessor::Process(std::shared_ptr<ICommand> command) {
    // Taken before the move, which leaves `command` empty.
    ICommand& queued = *command;
    commands_.push_back(std::move(command));
    queued.Execute();
}

void CommandProcessor::Undo() {
    if (commands_.empty()) {
        return;
    }
    std::shared_ptr<ICommand> oldest = std::move(commands_.front());
    commands_.pop_front();
    oldest->Undo();
}

}  // namespace Vantor
