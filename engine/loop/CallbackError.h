#pragma once
// A failure inside a callback that one component made on behalf of the frame loop into another (a game
// state calling its systems' OnUpdate from the bootstrap's Update, say). Whoever made that call throws it
// from its catch handler, so the frame loop reports the component that failed instead of the one that
// called it. what() is the original message; the original exception is nested (std::rethrow_if_nested).
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

class Component;

class CallbackError : public std::runtime_error, public std::nested_exception {
  public:
    // `callback` names the call ("OnUpdate"); the component gives its class and object path.
    CallbackError(std::string callback, const Component& failed, const std::string& message);

    const std::string& Callback() const { return callback_; }
    const std::string& ClassName() const { return className_; }
    const std::string& ObjectPath() const { return objectPath_; }
    // "OnUpdate of HexSystem on /Systems/HexSystem failed: <message>".
    std::string Describe() const;

  private:
    std::string callback_;
    std::string className_;
    std::string objectPath_;
};

// For a catch (...) handler: "<where> failed: <message>", or the failed component's own report when the
// exception being handled is a CallbackError ("... (called from <where>)").
std::string DescribeFailure(const std::string& where);
// "Update of HexSystem on /Systems/HexSystem"; the bare call when there is no component.
std::string DescribeCall(const std::string& call, const Component* component);

}  // namespace engine
