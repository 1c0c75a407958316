#pragma once
// A build (scene load, template copy) whose attach or Awake pass threw. The build was rolled back before this
// is thrown: nothing it made is left in the scene. Names the object and class that failed.
#include <stdexcept>
#include <string>

namespace engine {

class BuildError : public std::runtime_error {
  public:
    BuildError(std::string objectPath, std::string className, const std::string& hook,
               const std::string& what)
        : std::runtime_error(hook + " of " + className + " on " + objectPath + " failed: " + what),
          objectPath_(std::move(objectPath)),
          className_(std::move(className)) {}

    // The same failure with where it happened in front ("scene ... did not load: ").
    BuildError(const BuildError& cause, const std::string& context)
        : std::runtime_error(context + cause.what()),
          objectPath_(cause.objectPath_),
          className_(cause.className_) {}

    const std::string& ObjectPath() const { return objectPath_; }
    const std::string& ClassName() const { return className_; }

  private:
    std::string objectPath_;
    std::string className_;
};

}  // namespace engine
