#pragma once
// Runs commands and keeps them in a first-in-first-out queue; Undo takes back the oldest one.
#include <cstddef>
#include <deque>
#include <memory>

#include "framework/ICommand.h"

namespace Vantor {

class CommandProcessor {
  public:
    // `maxCount` is the expected number of commands; the queue is not limited to it.
    explicit CommandProcessor(int maxCount = 0);

    // Queues the command, then executes it.
    void Process(std::shared_ptr<ICommand> command);
    // Removes the oldest command and undoes it; nothing when the queue is empty.
    void Undo();

    std::size_t Count() const { return commands_.size(); }

  private:
    std::deque<std::shared_ptr<ICommand>> commands_;
};

}  // namespace Vantor
