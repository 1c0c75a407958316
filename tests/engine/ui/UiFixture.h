#pragma once
// Shared by the UI tests: a scene with a screen size that is put back afterwards, element builders and
// one-frame pointer input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputAccumulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace hexhold_test {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWidth_ = engine::Screen::Width();
        savedHeight_ = engine::Screen::Height();
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        engine::Screen::SetSize(savedWidth_, savedHeight_);
        engine::Screen::SetSafeArea(engine::SafeAreaInsets{});
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        engine::GameObject* go = scene.CreateGameObject(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }

    // An element under `parent` with fixed anchors at the parent's centre unless told otherwise.
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vec2 size,
                                    engine::Vec2 anchored = engine::Vec2(0.0f)) {
        engine::GameObject* go = scene.CreateGameObject(name, parent->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(anchored);
        return rect;
    }

    // A button with an image, centred on `anchored` (canvas units from the parent's centre).
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 size,
                               engine::Vec2 anchored = engine::Vec2(0.0f)) {
        engine::RectTransform* rect = MakeRect(name, parent, size, anchored);
        rect->gameObject()->AddComponent<engine::Image>();
        return rect->gameObject()->AddComponent<engine::Button>();
    }

    // One frame of pointer input.
    const engine::InputState& Frame(std::initializer_list<engine::InputEvent> events) {
        for (const auto& e : events) {
            input_.Add(e);
        }
        return input_.BuildFrame();
    }
    void Down(engine::Vec2 at) { ui.Process(scene, Frame({engine::InputEvent::PointerDown(at)})); }
    void Up(engine::Vec2 at) { ui.Process(scene, Frame({engine::InputEvent::PointerUp(at)})); }
    void Move(engine::Vec2 at) { ui.Process(scene, Frame({engine::InputEvent::PointerMove(at)})); }
    void Tap(engine::Vec2 at) {
        ui.Process(scene, Frame({engine::InputEvent::PointerDown(at), engine::InputEvent::PointerUp(at)}));
    }

    engine::Scene scene;
    engine::UiEventSystem ui;

  private:
    engine::InputAccumulator input_;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

}  // namespace hexhold_test
