#pragma once
// The shipped content, an in-memory preference store, captured log lines, and a runtime to load the
// demonstration scenes headless and press their buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "framework/Store.h"

namespace engine {
class Button;
}

namespace snippets_test {

class SnippetsFixture : public ::testing::Test {
  protected:
    SnippetsFixture();
    ~SnippetsFixture() override;

    // A runtime on the shipped content with `scene` loaded and one frame run (so Start has run).
    engine::Runtime& Open(const std::string& scene);
    // A press and a release on the centre of the button at `path` ("/Canvas/CraftButton"), one frame each.
    void Tap(const std::string& path);
    engine::Button* ButtonAt(const std::string& path);
    // Ends the scene: every object is destroyed (OnDestroy runs).
    void Close();

    std::vector<std::string> Logged(engine::LogLevel level) const;

    engine::MemoryStore store;
    std::unique_ptr<engine::Runtime> runtime;

  private:
    Vantor::Tools::Store::Scope storeScope_{store};
    engine::Log::Sink previousSink_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
};

}  // namespace snippets_test
