#pragma once
// The nine callbacks through which the game states drive a game system. None takes arguments or returns a
// value.
namespace Vantor {

class IGameSystem {
  public:
    virtual ~IGameSystem() = default;

    virtual void OnGameStart() = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnInit() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnLateUpdate() = 0;
    virtual void OnFixedUpdate() = 0;
    virtual void OnCustomTick() = 0;
    virtual void OnStateExit() = 0;
    virtual void OnGameEnd() = 0;

  protected:
    IGameSystem() = default;
    IGameSystem(const IGameSystem&) = default;
    IGameSystem& operator=(const IGameSystem&) = default;
};

}  // namespace Vantor
