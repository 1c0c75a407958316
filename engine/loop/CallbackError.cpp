/*
 * Words the reports for failed callbacks, naming the call, the component's class and its object's
 * path where they are known.
 */
#include "engine/loop/CallbackError.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// Class name and path are copied as text now, so the report does not need the component later.
CallbackError::CallbackError(std::string callback, const Component& failed, const std::string& message)
    : std::runtime_error(message),
      callback_(std::move(callback)),
      className_(failed.GetType().name),
      objectPath_(failed.gameObject() != nullptr ? failed.gameObject()->Path() : std::string("?")) {}

std::string CallbackError::Describe() const {
    return callback_ + " of " + className_ + " on " + objectPath_ + " failed: " + what();
}

std::string DescribeFailure(const std::string& where) {
    try {
        // Rethrows the exception being handled to sort it by type; with none, this ends in
        // std::terminate. CallbackError is also a std::exception, so its handler must come first.
        throw;
    } catch (const CallbackError& e) {
        return e.Describe() + " (called from " + where + ")";
    } catch (const std::exception& e) {
        return where + " failed: " + e.what();
    } catch (...) {
        return where + " failed with an exception that is not a std::exception";
    }
}

std::string DescribeCall(const std::string& call, const Component* component) {
    if (component == nullptr) {
        return call;
    }
    const GameObject* owner = component->gameObject();
    return call + " of " + component->GetType().name + " on " + (owner != nullptr ? owner->Path() : "?");
}

}  // namespace engine
