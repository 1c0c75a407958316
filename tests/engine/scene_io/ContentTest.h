/*
 * Sets up and tears down the shared engine state around each scene_io test and offers lookups that
 * turn a missing object, component or exception into a test failure. The lookups do not stop the
 * test: they record the failure and return null or an empty value. The order inside SetUp and
 * TearDown matters, because scenes, cached assets and the content root depend on one another.
 */
#pragma once
// The fixture of the scene_io tests: the content root is tests/fixtures/scene_io, the asset database starts
// empty, and each test gets its own active scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/SceneManager.h"

namespace scene_io_test {

class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the root is set: changing the content root while assets are loaded
        // throws.
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot(HEXHOLD_FIXTURES_DIR "/scene_io");
        engine::SceneManager::CancelPendingLoad();
        scene_ = std::make_unique<engine::Scene>();
        engine::Scene::SetActive(scene_.get());
        HookLog().clear();
    }
    void TearDown() override {
        // The scene goes first because its components may point at cached assets, which UnloadAll
        // then drops.
        scene_.reset();
        engine::Assets::UnloadAll();
    }

    engine::Scene& scene() { return *scene_; }

    // Returns null after recording the failure, so callers that go on must check the pointer, as
    // Get does.
    engine::GameObject* Find(const char* path) const {
        engine::GameObject* go = scene_->Find(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        return go;
    }

    template <class T>
    T* Get(const char* path) const {
        engine::GameObject* go = Find(path);
        T* component = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path << " has no " << T::StaticType().name;
        return component;
    }

    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& root : scene_->Roots()) {
            // Roots can still list objects that are no longer alive; those are left out of the
            // names.
            if (root->IsAlive()) {
                names.push_back(root->Name());
            }
        }
        return names;
    }

    std::unique_ptr<engine::Scene> scene_;
};

// Runs `load` and returns the ContentError it must throw.
template <class F>
engine::ContentError ExpectContentError(F&& load) {
    // Returns a copy, since the caught error ends with its handler. An exception of another type
    // is not caught here and reaches the test runner.
    try {
        load();
    } catch (const engine::ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "no ContentError was thrown";
    return engine::ContentError("", "", "");
}

// An AssertionResult instead of a bool lets EXPECT_TRUE print both the text and the part it lacks.
inline ::testing::AssertionResult Mentions(const std::string& text, const std::string& part) {
    if (text.find(part) != std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << '"' << text << "\" does not mention \"" << part << '"';
}

}  // namespace scene_io_test
