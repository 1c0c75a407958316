#pragma once
// An action that can be carried out and taken back.
namespace Vantor {

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;

  protected:
    ICommand() = default;
    ICommand(const ICommand&) = default;
    ICommand& operator=(const ICommand&) = default;
};

}  // namespace Vantor
